/*
 * Carries out the operator's actions on the one EstadoDoControlador, handing the work to the
 * dispatch and api functions. Most actions run inside Protegido, given a step name and the value
 * to return when the work throws; the others call straight through. The usual order is to load a
 * history, select a row, flip marks and then reprint. The history object is built anew for each
 * call, so the selection passes from one action to the next through the shared state.
 */
#include "app/engine/acoes_do_operador.h"

#include "api/buscar_dados_empresa.h"
#include "app/engine/protegido.h"
#include "dispatch/historico_de_impressao.h"
#include "dispatch/limpar_tabelas.h"

namespace kelmora::app {

bool AcoesDoOperador::CarregarHistorico(const dispatch::TipoDeTicket& tipo) {
  return Protegido(estado_.Impressao(), tipo.passoHistorico, false, [&] {
    // Buscar's outcome is not looked at: true means only that it did not throw.
    dispatch::HistoricoDeImpressao(estado_.Impressao(), tipo).Buscar();
    return true;
  });
}

bool AcoesDoOperador::SelecionarNoHistorico(const dispatch::TipoDeTicket& tipo, std::size_t linha) {
  return Protegido(estado_.Impressao(), tipo.passoHistorico, false, [&] {
    // False may come from Selecionar itself or, as the fallback, from an error that Protegido
    // caught.
    return dispatch::HistoricoDeImpressao(estado_.Impressao(), tipo).Selecionar(linha);
  });
}

bool AcoesDoOperador::AlternarMarca(const dispatch::TipoDeTicket& tipo, std::size_t linha) {
  return dispatch::HistoricoDeImpressao(estado_.Impressao(), tipo).AlternarMarca(linha);
}

dispatch::ResultadoReimpressao AcoesDoOperador::Reimprimir(const dispatch::TipoDeTicket& tipo) {
  return Protegido(estado_.Impressao(), "Botao Reimprimir", dispatch::ResultadoReimpressao{},
                   [&] { return dispatch::Reimprimir(estado_.Impressao(), tipo); });
}

bool AcoesDoOperador::ReimprimirRecibo() {
  return Protegido(estado_.Impressao(), "Comprovante Recibo", false,
                   [this] { return dispatch::ReimprimirRecibo(estado_.Impressao()); });
}

VisualizacaoDaReimpressao AcoesDoOperador::VisualizarReimpressao(const dispatch::TipoDeTicket& tipo,
                                                                 bool recibo) {
  // The app:: prefix is needed: inside the class the plain name finds this method, which hides the
  // free function.
  return app::VisualizarReimpressao(estado_, tipo, recibo);
}

std::vector<dispatch::ItemPendente> AcoesDoOperador::ListarPendentes(
    const dispatch::TipoDeTicket& tipo) {
  return dispatch::ListarPendentes(estado_.Impressao(), tipo);
}

std::optional<dispatch::ResultadoPendentes> AcoesDoOperador::IgnorarPendentes(
    const dispatch::TipoDeTicket& tipo) {
  // Polling goes off before the items are settled. Protegido turns an exception into the empty
  // optional, so control still reaches Ligar below, which is called whatever the polling state was
  // before.
  estado_.consulta.Desligar();
  auto resultado = Protegido(
      estado_.Impressao(), "RegistraImpressoProdutoPendentes",
      std::optional<dispatch::ResultadoPendentes>(), [&] {
        // Wrapped so that the result has the fallback's type: a value means the run ended, even
        // with nothing pending, and an empty optional means an error.
        return std::optional(dispatch::RegistraImpressoProdutoPendentes(estado_.Impressao(), tipo));
      });
  // Also after an error: a failed report must not leave the shop without polling.
  estado_.consulta.Ligar();
  return resultado;
}

bool AcoesDoOperador::LimparTabelas() {
  return dispatch::LimparTabelas(estado_.Impressao());
}

dispatch::ResultadoTeste AcoesDoOperador::TestarImpressora(std::string_view porta,
                                                           std::optional<std::string> modelo) {
  return Protegido(estado_.Impressao(), "ImprimirTeste", dispatch::ResultadoTeste{}, [&] {
    // The test is whether a model was given, not what it says: an empty string still goes to the
    // overload that takes a model.
    return modelo ? dispatch::ImprimirTeste(estado_.Impressao(), porta, *modelo)
                  : dispatch::ImprimirTeste(estado_.Impressao(), porta);
  });
}

bool AcoesDoOperador::BuscarGrupos() {
  return Protegido(estado_.Impressao(), "BuscarDadosGrupo", false, [this] {
    // Fills the shared RMDGrupo, the set whose current row SelecionarGrupo then moves.
    api::BuscarDadosGrupo(estado_.Servico(), estado_.sets.RMDGrupo);
    return true;
  });
}

bool AcoesDoOperador::SelecionarGrupo(std::size_t linha) {
  store::RecordSet& grupos = estado_.sets.RMDGrupo;
  // Rows count from 0: with 3 groups, 0 to 2 are accepted and 3 is refused. An empty set refuses
  // any row, and a refusal leaves the current row where it was.
  if (linha >= grupos.Quantidade()) return false;
  grupos.MoverPara(linha);
  return true;
}

dispatch::ResultadoTeste AcoesDoOperador::TestarImpressoraDoGrupo() {
  // Takes no row: the group to test has to be chosen beforehand through SelecionarGrupo.
  return Protegido(estado_.Impressao(), "ImprimirTeste", dispatch::ResultadoTeste{},
                   [this] { return dispatch::ImprimirTesteGrupo(estado_.Impressao()); });
}

}  // namespace kelmora::app
