#pragma once

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"

// The print cycle of comandas and of orders, one code path for both: one kitchen ticket per
// comanda (order) and per printer, or per product group and its printer, for the stored items
// not printed yet, marked and confirmed once it went out; items without any printer are
// marked and confirmed without a ticket. The order cycle prints the new orders' delivery
// receipts first.
namespace kelmora::dispatch {

class CicloDeImpressao {
 public:
  CicloDeImpressao(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo)
      : ctx_(ctx), tipo_(tipo) {}

  // The tickets of every entity with unprinted items that have a printer.
  void ImprimirTicketsPendentes();
  // Marks and confirms the unprinted items that have no printer at all.
  void RegistrarItensSemImpressora();
  // Marks the rows of `itens` as printed and tells the service they went out, without a
  // ticket: one report for all of them, or one per item for the kinds that report per item.
  // Returns how many reports the service refused.
  int MarcarEConfirmarSemTicket(store::RecordSet& itens);
  // Marks every line of RMDPedido as printed, in one transaction; an error is logged, shown
  // on the screen log and rolls the marking back.
  void MarcarImpressos();

  const ContextoDeImpressao& ctx_;
  const TipoDeTicket& tipo_;
};

// The comanda print cycle of every tick, after the comanda download.
void BuscarDadosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoProdutoSemGrupo(const ContextoDeImpressao& ctx);

// The order print cycle of every tick, after each order download pass: the receipts of the
// new orders in the configured copies (and their acceptance when the shop accepts
// automatically), then the kitchen tickets.
void BuscarDadosPedidosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
