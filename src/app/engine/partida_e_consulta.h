#pragma once

#include <string_view>

#include "api/etapas_do_ciclo.h"
#include "app/engine/estado_do_controlador.h"

// Start-up and polling: the opening of the system, the first check of the stored settings, and
// the polling cycle that downloads, stores, prints and confirms the comandas and then the
// orders. It is also what runs after each download (the store merge and the print cycle of
// the kind).
namespace kelmora::app {

class PartidaEConsulta final : private api::EtapasDoCiclo {
 public:
  explicit PartidaEConsulta(EstadoDoControlador& estado) : estado_(estado) {}

  // The opening of the system (the window's creation): caption, service address, contexts,
  // and, when the database file exists, the start-up loading of a configured store.
  void AbrirSistema();
  // The first check of the stored settings (the window's first activation; later ones do
  // nothing): connects, creating the file on a first start, then either the start-up loading
  // or, with no settings yet, the settings view with polling off.
  void VerificarDadosIniciais();
  // Both, in order: what the engine runs before its first cycle.
  void Iniciar() {
    AbrirSistema();
    VerificarDadosIniciais();
  }
  // For a one-shot action without polling (the subcommands): the contexts and the main
  // connection, and the stored settings loaded when there are any. Returns whether they were.
  // `configurar` asks for the full quick check: a store it saves into must be sound.
  bool AbrirSemConsultar(store::Verificacao verificacao = store::Verificacao::Abertura);

  // One polling cycle: the company when still unknown, the comandas, then the orders (also
  // when the comandas failed); polling is off while it runs and on again after it.
  void ExecutarCiclo();
  // "Atualizar": both halves now, with polling off while they run.
  void AtualizarAgora();
  // An error that escaped a step the engine ran: logged and shown, and polling goes on, so
  // that one unexpected failure never stops printing for good.
  void ErroInesperado(std::string_view passo, std::string_view mensagem);

 private:
  // The start-up loading of a configured store.
  void CarregamentoInicial(const store::RecordSet& linha);
  // The first cycles after a restore: each kind's download read whole settles which of the
  // items the restored copy holds as pending the service no longer lists (they printed and were
  // confirmed since the copy, or are gone): those are marked without printing. Until a kind is
  // settled its printing waits, so that nothing of it prints twice.
  void ConferirAposRestauracao();
  bool ConferenciaPendente(std::string_view lista) const;

  void GravarBancoLocal() override;
  void BuscarDadosImpressao() override;
  void RegistraImpressoProdutoSemGrupo() override;
  void ReconfirmarComandaProduto() override;
  void GravarPedidosBancoLocal() override;
  void BuscarDadosPedidosImpressao() override;
  void RegistraImpressoPedidoProdutoSemGrupo() override;
  void ReconfirmarPedidoProduto() override;

  EstadoDoControlador& estado_;
};

}  // namespace kelmora::app
