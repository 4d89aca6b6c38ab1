#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "app/engine/motor.h"
#include "store/conexao_sqlite.h"
#include "support/ambiente_de_teste.h"
#include "support/danificar_banco.h"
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
  // The status line tells when the first cycle comes, one interval from now.
  EXPECT_TRUE(console.status.back().starts_with("Aguardando próxima consulta ("))
      << console.status.back();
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

// The window hidden while a view that pauses polling is shown: printing never stays paused out
// of sight. The pending comandas come back and polling is on; a hidden window over a polling
// view, or before the first configuration, changes nothing.
TEST_F(ControllerTest, HidingTheWindowResumesPollingAPausingViewLeftOff) {
  {
    // Before the first configuration the settings view stays and polling stays off.
    auto primeiro = Iniciado();
    primeiro->JanelaEscondida();
    EXPECT_FALSE(primeiro->Interruptor().Ligado());
    EXPECT_TRUE(log.Mensagens("ApplicationEvents1Minimize").empty());
    primeiro->Configuracoes().Salvar(Valida(45));
  }
  auto c = Novo(sim->UrlBase());
  c->Consulta().AbrirSistema();
  for (const app::Vista pausa :
       {app::Vista::ComandasImpressas, app::Vista::PedidosImpressos, app::Vista::Configuracao}) {
    c->MostrarVista(pausa);
    ASSERT_FALSE(c->Interruptor().Ligado());
    log.linhas.clear();
    c->JanelaEscondida();
    EXPECT_TRUE(c->Interruptor().Ligado());
    EXPECT_EQ(c->Estado().vistaMostrada, app::Vista::ComandasPendentes);
    EXPECT_EQ(log.Mensagens("ApplicationEvents1Minimize").size(), 1u);
    EXPECT_TRUE(console.status.back().starts_with("Aguardando próxima consulta ("))
        << console.status.back();
  }
  // Already polling: nothing to resume, nothing logged.
  log.linhas.clear();
  c->JanelaEscondida();
  EXPECT_TRUE(log.Mensagens("ApplicationEvents1Minimize").empty());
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

// The work the engine does in its pauses, done here on the test's thread until nothing more is
// due now (a failed backup's next try waits on the test's clock, which stands still).
void PausasDoMotor(Controlador& c) {
  const auto limite = std::chrono::steady_clock::now() + 30s;
  while (c.Copias().TemTrabalho() && c.Copias().Espera() < 1s &&
         std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(c.Copias().Espera());
    c.Copias().Trabalhar();
  }
}

// A backup that fails (here the backups' folder cannot be made) is tried again a minute later,
// then after a pause that doubles while it keeps failing, and not before; once it works, the
// next failure waits a minute again.
TEST_F(ControllerTest, AFailedBackupIsTriedAgainAfterAPause) {
  Iniciado()->Configuracoes().Salvar(Valida());
  const std::filesystem::path pasta = store::PastaDeCopias(raiz);
  std::ofstream(pasta) << "no lugar da pasta";
  const auto falhas = [this] {
    std::size_t n = 0;
    for (const std::string& linha : log.Mensagens(kPassoCopiaDeSeguranca))
      n += linha.rfind("Except : ", 0) == 0 ? 1 : 0;
    return n;
  };

  auto c = Iniciado();  // a backup is due once the start-up loading ran
  PausasDoMotor(*c);
  ASSERT_EQ(falhas(), 1u) << ::testing::PrintToString(log.Mensagens(kPassoCopiaDeSeguranca));
  EXPECT_TRUE(c->Copias().TemTrabalho());
  EXPECT_EQ(c->Copias().Espera(), 60s);
  relogio.Definir({2026, 12, 14, 16, 4, 17, 42});
  EXPECT_EQ(c->Copias().Espera(), 1s);
  c->Copias().Trabalhar();
  EXPECT_EQ(falhas(), 1u);

  relogio.Definir({2026, 12, 14, 16, 4, 18, 42});
  PausasDoMotor(*c);
  ASSERT_EQ(falhas(), 2u);
  EXPECT_EQ(c->Copias().Espera(), 120s);

  std::filesystem::remove(pasta);
  relogio.Definir({2026, 12, 14, 16, 6, 18, 42});
  PausasDoMotor(*c);
  EXPECT_EQ(falhas(), 2u);
  EXPECT_EQ(store::CopiasGuardadas(pasta).size(), 1u);
  EXPECT_FALSE(c->Copias().TemTrabalho());

  std::filesystem::remove_all(pasta);
  std::ofstream(pasta) << "no lugar da pasta";
  c->Estado().copiaPedida = true;
  PausasDoMotor(*c);
  EXPECT_EQ(falhas(), 3u);
  EXPECT_EQ(c->Copias().Espera(), 60s);
  // A clock set back meanwhile does not hold the next try off for good.
  relogio.Definir({2026, 12, 14, 15, 0, 0, 0});
  EXPECT_EQ(c->Copias().Espera(), 0s);
}

// The store's index of pending items fell behind its table: the backup's check finds it, the
// copy is mended, the store is mended between ticks on the main connection, and the activity
// log says what the check found. The items the index had lost are found through it again.
TEST_F(ControllerTest, ABackupThatRebuildsIndexesRebuildsTheStoresToo) {
  Iniciado()->Configuracoes().Salvar(Valida());
  std::vector<std::string> itens;
  for (int item = 1; item <= 3; ++item) {
    itens.push_back(
        "insert into COMANDAPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO) values (7, 1, " +
        std::to_string(item) + ")");
  }
  testing::DesatualizarIndice(raiz.ArquivoBanco(), "IDX_COMANDAPRODUTO_PENDENTE", itens);
  const std::string pendentes =
      "select count(*) from COMANDAPRODUTO indexed by IDX_COMANDAPRODUTO_PENDENTE where "
      "coalesce(IMPRESSO,0)=0 and CODIGOCOMANDA=7 and NUMERO=1";

  auto c = Iniciado();
  store::ConexaoSqlite& banco = *c->Estado().banco.ConexaoAberta();
  ASSERT_EQ(store::ComoInteiro(store::ComandoSql(banco, pendentes).PrimeiroValor()), 0);
  PausasDoMotor(*c);
  const auto copias = store::CopiasGuardadas(store::PastaDeCopias(raiz));
  ASSERT_EQ(copias.size(), 1u);
  const std::string indice = "IDX_COMANDAPRODUTO_PENDENTE";
  EXPECT_EQ(log.Mensagens(kPassoCopiaDeSeguranca),
            (std::vector<std::string>{
                "Índices danificados reconstruídos (REINDEX) na cópia e no banco local : " +
                    indice + " ; integrity_check : row 1 missing from index " + indice +
                    "; row 2 missing from index " + indice + "; row 3 missing from index " +
                    indice + "; wrong # of entries in index " + indice,
                "Cópia de segurança gravada : " + copias[0].arquivo.string()}));
  EXPECT_EQ(store::ComoInteiro(store::ComandoSql(banco, pendentes).PrimeiroValor()), 3);
  EXPECT_TRUE(banco.ProblemasDeIntegridade(100).empty());
  EXPECT_FALSE(c->Copias().TemTrabalho());
}

}  // namespace
}  // namespace kelmora::app
