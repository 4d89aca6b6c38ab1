// The operator's actions on the history, the pending work, the tables and the printers.
#include "api/company_download.h"
#include "app/engine/controlador.h"
#include "dispatch/historico.h"
#include "dispatch/limpeza.h"

namespace kelmora::app {

namespace {

// Status text of the two history views, which both stop the timer.
constexpr const char* kEmPausa = "Em Pausa para reimpressão manual.";

// Runs an action whose errors would otherwise escape: they go to both logs under the action's
// step, and `falha` is the result.
template <typename Resultado, typename Acao>
Resultado Protegido(const dispatch::ContextoDeImpressao& ctx, const char* passo, Resultado falha,
                    Acao acao) {
  // `Resultado` is deduced from `falha`, so the value passed there also fixes the return type, and
  // the action's result must convert to it. Exceptions not derived from std::exception still pass
  // through.
  try {
    return acao();
  } catch (const std::exception& e) {
    ctx.Log(passo, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string(passo) + " : " + e.what());
    return falha;
  }
}

}  // namespace

void Controlador::imgImprimirClick() {
  CliqueLogado("imgImprimirClick", "Comandas Impressos");
  dep_.console.AtualizarStatus(kEmPausa);
  // Polling stops before the history is loaded, so no tick starts while the operator works on it.
  // A failed load is logged and leaves the pause in force.
  DesligarTimerRefresh();
  BuscarComandaImpressao();
}

void Controlador::imgPedidosClick() {
  CliqueLogado("imgImprimirClick", "Pedidos Pendentes");
}

void Controlador::Image1Click() {
  CliqueLogado("imgImprimirClick", "Pedidos Impressos");
  dep_.console.AtualizarStatus(kEmPausa);
  DesligarTimerRefresh();
  BuscarPedidosImpressao();
}

bool Controlador::BuscarComandaImpressao() {
  // The dispatch call's outcome is not a value, so the lambda supplies true; false therefore means
  // that an exception was caught.
  return Protegido(*impressao_, "BuscarComandaImpressao", false, [this] {
    dispatch::BuscarComandaImpressao(*impressao_);
    return true;
  });
}

bool Controlador::BuscarPedidosImpressao() {
  return Protegido(*impressao_, "BuscarPedidosImpressao", false, [this] {
    dispatch::BuscarPedidosImpressao(*impressao_);
    return true;
  });
}

bool Controlador::SelecionarComandaImpressao(std::size_t linha) {
  // False can come from the selection itself or from a caught exception; the latter also leaves a
  // line in the logs.
  return Protegido(*impressao_, "BuscarComandaImpressao", false,
                   [&] { return dispatch::SelecionarComandaImpressao(*impressao_, linha); });
}

bool Controlador::SelecionarPedidoImpressao(std::size_t linha) {
  return Protegido(*impressao_, "BuscarPedidosImpressao", false,
                   [&] { return dispatch::SelecionarPedidoImpressao(*impressao_, linha); });
}

bool Controlador::AlternarMarcaComanda(std::size_t linha) {
  // Flips the mark in the shared record set. This runs outside Protegido, so an exception would
  // reach the caller.
  return dispatch::AlternarMarca(sets_.RMDComandaProdutoImpressao, linha);
}

bool Controlador::AlternarMarcaPedido(std::size_t linha) {
  return dispatch::AlternarMarca(sets_.RMDPedidoProdutoImpressao, linha);
}

dispatch::ResultadoReimpressao Controlador::ReimprimirComanda() {
  // After an error the caller gets a default-constructed result, the same type as a completed
  // reprint.
  return Protegido(*impressao_, "Botao Reimprimir", dispatch::ResultadoReimpressao{},
                   [this] { return dispatch::ReimprimirComanda(*impressao_); });
}

dispatch::ResultadoReimpressao Controlador::ReimprimirPedido() {
  return Protegido(*impressao_, "Botao Reimprimir", dispatch::ResultadoReimpressao{},
                   [this] { return dispatch::ReimprimirPedido(*impressao_); });
}

bool Controlador::ReimprimirRecibo() {
  return Protegido(*impressao_, "Comprovante Recibo", false,
                   [this] { return dispatch::ReimprimirRecibo(*impressao_); });
}

std::optional<dispatch::ResultadoPendentes> Controlador::RegistraImpressoProdutoPendentes() {
  // Polling is held while the pending items are registered, so that no tick starts on the same
  // records in between.
  DesligarTimerRefresh();
  // An empty optional means the action threw. A run that completes gives a filled one, whatever it
  // found, so the caller can tell the two apart.
  auto resultado = Protegido(
      *impressao_, "RegistraImpressoProdutoPendentes",
      std::optional<dispatch::ResultadoPendentes>(),
      [this] { return std::optional(dispatch::RegistraImpressoProdutoPendentes(*impressao_)); });
  // Also after an error: a failed report must not leave the shop without polling.
  LigarTimerRefresh();
  return resultado;
}

std::optional<dispatch::ResultadoPendentes> Controlador::RegistraImpressoPedidoProdutoPendentes() {
  // The order counterpart keeps the same pause. Protegido catches the error before the switch-on
  // below, so polling comes back after a failure too.
  DesligarTimerRefresh();
  auto resultado = Protegido(
      *impressao_, "RegistraImpressoProdutoPendentes",
      std::optional<dispatch::ResultadoPendentes>(), [this] {
        return std::optional(dispatch::RegistraImpressoPedidoProdutoPendentes(*impressao_));
      });
  LigarTimerRefresh();
  return resultado;
}

bool Controlador::BitBtn6Click() {
  // Not wrapped in Protegido: an exception from the clearing goes to the caller, not to a false
  // result.
  return dispatch::LimparTabelas(*impressao_);
}

dispatch::ResultadoTeste Controlador::ImprimirTeste(std::string_view porta) {
  // `porta` is captured by reference, which holds because Protegido runs the action before it
  // returns.
  return Protegido(*impressao_, "ImprimirTeste", dispatch::ResultadoTeste{},
                   [&] { return dispatch::ImprimirTeste(*impressao_, porta); });
}

bool Controlador::BuscarDadosGrupo() {
  return Protegido(*impressao_, "BuscarDadosGrupo", false, [this] {
    // Fills the group set that SelecionarGrupo checks its row against, so it has to run before a
    // group can be picked.
    api::BuscarDadosGrupo(*servico_, sets_.RMDGrupo);
    return true;
  });
}

bool Controlador::SelecionarGrupo(std::size_t linha) {
  // Rows count from zero: with 3 groups, 0 to 2 are accepted and 3 is refused. An empty set
  // refuses every row, and the current record then stays where it was.
  if (linha >= sets_.RMDGrupo.Quantidade()) return false;
  sets_.RMDGrupo.MoverPara(linha);
  return true;
}

dispatch::ResultadoTeste Controlador::ImprimirTesteGrupo() {
  // Takes no row of its own; the group is chosen beforehand with SelecionarGrupo, which moves the
  // current record of the shared set.
  return Protegido(*impressao_, "ImprimirTeste", dispatch::ResultadoTeste{},
                   [this] { return dispatch::ImprimirTesteGrupo(*impressao_); });
}

}  // namespace kelmora::app
