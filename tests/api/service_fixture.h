/*
 * Builds a complete service context for tests, wired to a simulator in the same process and to a
 * clock, credential store, log and console the test can set or inspect. A test may queue an answer
 * with Responder, runs a client from ctx, then reads the recorded requests and the members.
 * EtapasGravadas is separate and notes which follow-up steps were called.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/contexto_do_servico.h"
#include "api/etapas_do_ciclo.h"
#include "support/captured_activity_log.h"
#include "support/captured_console.h"
#include "support/credenciais_em_memoria.h"
#include "support/fixed_internet.h"
#include "support/simulator_fixture.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// Records the steps that follow a download.
class EtapasGravadas final : public api::EtapasDoCiclo {
 public:
  void GravarBancoLocal() override { chamadas.push_back("GravarBancoLocal"); }
  void BuscarDadosImpressao() override { chamadas.push_back("BuscarDadosImpressao"); }
  void RegistraImpressoProdutoSemGrupo() override {
    chamadas.push_back("RegistraImpressoProdutoSemGrupo");
  }
  void ReconfirmarComandaProduto() override { chamadas.push_back("ReconfirmarComandaProduto"); }
  void GravarPedidosBancoLocal() override { chamadas.push_back("GravarPedidosBancoLocal"); }
  void BuscarDadosPedidosImpressao() override { chamadas.push_back("BuscarDadosPedidosImpressao"); }
  void RegistraImpressoPedidoProdutoSemGrupo() override {
    chamadas.push_back("RegistraImpressoPedidoProdutoSemGrupo");
  }
  void ReconfirmarPedidoProduto() override { chamadas.push_back("ReconfirmarPedidoProduto"); }
  // Each override appends its own name, so this list shows both the order and the number of calls.
  std::vector<std::string> chamadas;
};

// A service context against the simulator in this process, with everything it reports kept.
class ServicoDeTeste {
 public:
  explicit ServicoDeTeste(api::JsonValue cenario = CenarioBasico())
      : sim(true, std::move(cenario)),
        ctx{sim->UrlBase(),
            api::HttpConfiguracao{sim.ArquivoCA()},
            paginas,
            credenciais,
            relogio,
            platform::RegionalFormats{},
            log,
            console,
            internet} {}

  // The next answer to paths starting with `caminho` is `corpo` (status 200).
  void Responder(std::string caminho, std::string corpo, int status = 200) {
    simulador::Falha falha;
    falha.caminho = std::move(caminho);
    falha.status = status;
    falha.corpo = std::move(corpo);
    // One use, after which the simulator answers normally again; a test that needs two bad answers
    // calls Responder twice.
    falha.vezes = 1;
    sim->AdicionarFalha(falha);
  }
  // s-> reaches the simulator, s. this class: s->Requisicoes() gives the requests to any path,
  // s.Requisicoes(caminho) those to one.
  simulador::SimuladorServico* operator->() { return sim.operator->(); }
  // The recorded requests to exactly `caminho`.
  std::vector<simulador::RequisicaoRegistrada> Requisicoes(const std::string& caminho) {
    std::vector<simulador::RequisicaoRegistrada> achadas;
    for (auto& r : sim->Requisicoes()) {
      // The whole path must match here, unlike the prefix match in Responder.
      if (r.caminho == caminho) achadas.push_back(r);
    }
    return achadas;
  }

  // Members are built in declaration order, so sim and the others passed to ctx must stay above
  // it.
  SimuladorNoProcesso sim;
  platform::CodePageConverter paginas;
  CredenciaisEmMemoria credenciais;
  ManualClock relogio;
  CapturedActivityLog log;
  CapturedConsole console;
  InternetFixa internet;
  api::ContextoDoServico ctx;
};

}  // namespace kelmora::testing
