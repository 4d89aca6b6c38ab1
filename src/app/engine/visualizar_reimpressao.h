#pragma once

#include <string>
#include <vector>

#include "dispatch/tipo_de_ticket.h"
#include "printing/captura_de_portas.h"

// What "Reimprimir" on the selected history row, or "Comprovante / Recibo" on the selected
// order, would send to the printers, without sending it: the reprint runs as it does for the
// operator, on the same record sets and the same ticket forms, with its ports capturing the
// bytes, its alerts and screen lines collected instead of shown, its activity log lines left
// out, and its work files and printer log in the temp folder's "visualizacao" (the real
// printer log never shows a preview). Nothing is printed, marked in the store or reported to
// the service.
namespace kelmora::app {

class EstadoDoControlador;

struct VisualizacaoDaReimpressao {
  // One per ticket, in printing order: its caption ("Comanda 7: Pizza", "Pedido 500", "Recibo
  // do pedido 500"), port text, printer model and bytes.
  std::vector<printing::TrabalhoCapturado> tickets;
  // The alerts the reprint would raise (an unknown model, a port refused), one text each.
  std::vector<std::string> avisos;
  // What stopped the preview (a database error), for the operator; empty when it ran.
  std::string erro;
};

// `recibo`: the selected order's receipt; otherwise the marked items of the selected comanda
// or order of `tipo`'s history. Errors come back in `erro` (and are logged).
VisualizacaoDaReimpressao VisualizarReimpressao(EstadoDoControlador& estado,
                                                const dispatch::TipoDeTicket& tipo, bool recibo);

}  // namespace kelmora::app
