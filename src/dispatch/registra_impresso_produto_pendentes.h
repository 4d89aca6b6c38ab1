#pragma once

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"

// "Ignorar Pendentes": every stored comanda (order) item not printed yet, with a printer or
// without, is marked as printed and reported to the service as printed, and nothing is
// printed. For when the kitchen already has the dishes (a printer was fixed after the operator
// wrote them down) or the pending work is stale. Order receipts still due are left to the next
// order cycle. The polling pause around it is the caller's; a failure the marking and
// reporting steps do not handle themselves reaches the caller.
namespace kelmora::dispatch {

struct ResultadoPendentes {
  int itens = 0;          // pending items found
  int naoMarcados = 0;    // of all stored items, those still unprinted afterwards
  int relatosFalhos = 0;  // reports the service did not accept
  bool Completo() const { return naoMarcados == 0 && relatosFalhos == 0; }
};

// The pending items of the kind, marked at once and reported as the kind reports items
// settled without a ticket (comandas in one report, orders one report per item, each under its
// own order code).
ResultadoPendentes RegistraImpressoProdutoPendentes(const ContextoDeImpressao& ctx,
                                                    const TipoDeTicket& tipo);

}  // namespace kelmora::dispatch
