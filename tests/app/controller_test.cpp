#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "app/engine/motor.h"
#include "support/ambiente_de_teste.h"
#include "support/simulator_fixture.h"

namespace kelmora::app {
namespace {

using namespace std::chrono_literals;

// A data root and the simulator; controllers made on them as separate program runs would be.
class ControllerTest : public ::testing::Test, public testing::AmbienteDeTeste {
 public:
  std::unique_ptr<Controlador> Novo(std::optional<std::string> url,
                                    std::optional<int> intervalo = {}) {
    return NovoControlador(OpcoesDoControlador{std::move(url), sim.ArquivoCA(), intervalo});
  }
  std::unique_ptr<Controlador> Iniciado(std::optional<int> intervalo = {}) {
    auto c = Novo(sim->UrlBase(), intervalo);
    c->Consulta().AbrirSistema();
    c->Consulta().VerificarDadosIniciais();
    return c;
  }
  store::Configuracao Valida(int tempo = 30) const {
    store::Configuracao c;
    c.Usuario = "loja";
    c.Senha = "s3gr3do";
    c.Email = "loja@kelmora.test";
    c.TempoConsulta = tempo;
    return c;
  }

  testing::SimuladorNoProcesso sim;
};

TEST_F(ControllerTest, FirstStartCreatesTheStoreAndWaitsForTheSettings) {
  auto c = Iniciado();
  EXPECT_TRUE(std::filesystem::exists(raiz.ArquivoBanco()));
  EXPECT_TRUE(std::filesystem::is_directory(raiz.Temp()));
  EXPECT_EQ(c->Caption(), "Controlador Impressão KelmoraPDV Release 21.1110A PRODUÇÃO ");
  EXPECT_EQ(console.configuracoesMostradas, 1);
  EXPECT_FALSE(c->Interruptor().Ligado());
  EXPECT_FALSE(c->Estado().timerMinimiza);
  EXPECT_TRUE(c->Estado().primeiraConfiguracao);
  EXPECT_EQ(log.Mensagens("FormCreate"),
            (std::vector<std::string>{"Abrindo o Sistema - Release 21.1110A"}));
  EXPECT_EQ(
      log.Mensagens("FormActivate"),
      (std::vector<std::string>{"Verificando Dados Iniciais", "Verificando Dados Iniciais - Fim"}));

  // Saving puts the interval and polling into effect at once and greets the new shop.
  const auto resultado = c->Configuracoes().Salvar(Valida(45));
  ASSERT_TRUE(resultado.salvo);
  EXPECT_TRUE(c->Interruptor().Ligado());
  EXPECT_EQ(c->Interruptor().Intervalo(), 45000ms);
  EXPECT_TRUE(c->Estado().timerMinimiza);
  ASSERT_FALSE(console.mensagens.empty());
  EXPECT_EQ(console.mensagens.back().texto, "Cantina da Nona configurada com sucesso.");
}

TEST_F(ControllerTest, ConfiguredStoreStartsPollingDuringCreation) {
  Iniciado()->Configuracoes().Salvar(Valida(45));
  log.linhas.clear();
  console.status.clear();

  auto c = Novo(sim->UrlBase());
  c->Consulta().AbrirSistema();
  EXPECT_TRUE(c->Interruptor().Ligado());
  EXPECT_EQ(c->Interruptor().Intervalo(), 45000ms);
  EXPECT_FALSE(c->Estado().primeiraConfiguracao);
  EXPECT_EQ(console.status.back(), "Buscando Comandas...");
  EXPECT_EQ(c->Estado().sets.RMDEmpresa.Quantidade(), 1u);
  c->Consulta().VerificarDadosIniciais();
  EXPECT_TRUE(log.Mensagens("FormActivate").empty());
  EXPECT_EQ(log.Mensagens("VerificaSeTudoConfigurado"),
            (std::vector<std::string>{"Se Configurado ja inicia busca de comanda"}));

  // --intervalo replaces the stored interval for the run.
  auto rapido = Novo(sim->UrlBase(), 2);
  rapido->Consulta().AbrirSistema();
  EXPECT_EQ(rapido->Interruptor().Intervalo(), 2000ms);
}

TEST_F(ControllerTest, StoreWithoutSettingsRowTakesTheFirstConfigurationPath) {
  Iniciado();
  console.configuracoesMostradas = 0;
  auto c = Iniciado();
  EXPECT_EQ(console.configuracoesMostradas, 1);
  EXPECT_FALSE(c->Interruptor().Ligado());
  EXPECT_FALSE(c->Estado().primeiraConfiguracao);
}

TEST_F(ControllerTest, TestMarkerSelectsTheTestServiceAndItsLogin) {
  std::filesystem::create_directories(raiz.PastaPrograma());
  std::ofstream(raiz.PastaPrograma() / "Homologacao.txt");
  std::ofstream(raiz.PastaPrograma() / "Implantacao.json")
      << R"({"enderecoHomologacao": ")" << sim->UrlBase()
      << R"(", "usuarioTeste": "loja", "senhaTeste": "s3gr3do", "emailTeste": "loja@kelmora.test"})";
  auto c = Novo(std::nullopt);
  c->Consulta().AbrirSistema();
  c->Consulta().VerificarDadosIniciais();
  EXPECT_EQ(c->Caption(), "Controlador Impressão KelmoraPDV Release 21.1110A HOMOLOGAÇÃO ");
  EXPECT_EQ(c->Estado().enderecoApi, sim->UrlBase());
  EXPECT_EQ(c->Configuracoes().Atuais().Usuario, "loja");
  EXPECT_EQ(c->Configuracoes().Atuais().Senha, "s3gr3do");
  // The pre-filled test login works against the test service.
  EXPECT_TRUE(c->Configuracoes().Salvar(c->Configuracoes().Atuais()).salvo);
  EXPECT_EQ(c->Estado().sets.RMDEmpresa.Texto("Nome"), "Cantina da Nona");
}

TEST_F(ControllerTest, EngineRunsTicksOneIntervalApartAndCommandsBetweenThem) {
  Iniciado()->Configuracoes().Salvar(Valida());
  Motor motor(Dependencias(), OpcoesDoControlador{sim->UrlBase(), sim.ArquivoCA(), 1});
  std::mutex mutex;
  std::vector<std::chrono::steady_clock::time_point> fins;
  std::promise<void> doisTicks;
  motor.AoFimDoTick([&](int n) {
    std::lock_guard trava(mutex);
    fins.push_back(std::chrono::steady_clock::now());
    if (n == 2) doisTicks.set_value();
  });
  motor.Iniciar();
  // A command waits for the start-up and runs on the engine thread.
  EXPECT_TRUE(motor.Executar([](Controlador& c) { return c.Interruptor().Ligado(); }).get());
  ASSERT_EQ(doisTicks.get_future().wait_for(60s), std::future_status::ready);
  motor.Parar();
  std::lock_guard trava(mutex);
  // The next tick comes a whole interval after the end of the previous one.
  EXPECT_GE(fins[1] - fins[0], 1s);
}

}  // namespace
}  // namespace kelmora::app
