#pragma once

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"

// Printing again what the history shows: the marked items of the selected comanda (one ticket
// per item, with its add-ons, on the item's own printer), the marked items of the selected
// order (one ticket with them all, on the printer of its first line), and the selected order's
// delivery receipt. A reprint goes through the same doors to the printers as the print cycles
// (the print alert included) but never marks anything in the store nor reports to the service.
// Database errors reach the caller; the mark filter is off again either way.
namespace kelmora::dispatch {

struct ResultadoReimpressao {
  int tickets = 0;    // tickets handed to a printer
  int impressos = 0;  // of those, the ones that went out
  bool Completo() const { return tickets > 0 && impressos == tickets; }
};

// "Reimprimir" on the printed comandas or orders: the marked rows of the kind's history items.
ResultadoReimpressao Reimprimir(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo);
// "Comprovante / Recibo": the receipt of the current order of RMDPedidoImpressao on the receipt
// printer of the settings; nothing is printed when the history is empty. True when it went out.
bool ReimprimirRecibo(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
