#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/engine/estado_do_controlador.h"
#include "app/engine/visualizar_reimpressao.h"
#include "dispatch/imprimir_teste.h"
#include "dispatch/listar_pendentes.h"
#include "dispatch/registra_impresso_produto_pendentes.h"
#include "dispatch/reimprimir.h"
#include "dispatch/tipo_de_ticket.h"

// The operator's actions on the history, the pending work, the tables and the printers. Each
// catches what its steps let escape (logged under the action's step and shown on the screen
// log) and returns its failure result then. `tipo` is dispatch::kTicketComanda or
// dispatch::kTicketPedido.
namespace kelmora::app {

class AcoesDoOperador {
 public:
  explicit AcoesDoOperador(EstadoDoControlador& estado) : estado_(estado) {}

  // The printed history of comandas or orders, its first row selected (false on a database
  // error); selecting a row reloads its items, every one marked; the operator flips marks.
  // False when there is no such row.
  bool CarregarHistorico(const dispatch::TipoDeTicket& tipo);
  bool SelecionarNoHistorico(const dispatch::TipoDeTicket& tipo, std::size_t linha);
  bool AlternarMarca(const dispatch::TipoDeTicket& tipo, std::size_t linha);

  // "Reimprimir": the marked items of the selected comanda or order, printed again, never
  // marked nor reported. "Comprovante / Recibo": the selected order's receipt again.
  dispatch::ResultadoReimpressao Reimprimir(const dispatch::TipoDeTicket& tipo);
  bool ReimprimirRecibo();
  // What either of the two would send, captured per ticket instead of printed (nothing marked,
  // reported or shown): `recibo` for "Comprovante / Recibo", otherwise "Reimprimir".
  VisualizacaoDaReimpressao VisualizarReimpressao(const dispatch::TipoDeTicket& tipo, bool recibo);

  // The pending comanda (order) items, the very ones IgnorarPendentes would settle now. Only a
  // read for the operator's list: it logs nothing and changes nothing, and a database error
  // reaches the caller.
  std::vector<dispatch::ItemPendente> ListarPendentes(const dispatch::TipoDeTicket& tipo);

  // "Ignorar Pendentes": every pending comanda (order) item marked and reported, nothing
  // printed, with polling off while it runs and on again after it (also after an error, which
  // gives nothing back).
  std::optional<dispatch::ResultadoPendentes> IgnorarPendentes(const dispatch::TipoDeTicket& tipo);

  // "Limpar Tabelas", once the operator said Yes to dispatch::kPerguntaLimparTabelas. True when
  // the tables were emptied.
  bool LimparTabelas();

  // The printer test page on port `porta` with the settings' receipt printer model, or with
  // `modelo` (the one selected on the settings view, perhaps not saved yet).
  dispatch::ResultadoTeste TestarImpressora(std::string_view porta,
                                            std::optional<std::string> modelo = std::nullopt);
  // The groups and their printers from the service into RMDGrupo (false when the service gave
  // no usable answer), the group to test, and the test page on its printer.
  bool BuscarGrupos();
  bool SelecionarGrupo(std::size_t linha);
  dispatch::ResultadoTeste TestarImpressoraDoGrupo();

 private:
  EstadoDoControlador& estado_;
};

}  // namespace kelmora::app
