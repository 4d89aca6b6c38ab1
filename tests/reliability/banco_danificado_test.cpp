#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "app/engine/recuperar_banco.h"
#include "app/road_fixture.h"
#include "cenario_cozinha_bar.h"
#include "harness/child_process.h"
#include "loja_fixture.h"
#include "platform/regional_formats.h"
#include "store/conferencia_apos_restauracao.h"
#include "store/copia_de_seguranca.h"
#include "store/substituir_banco_danificado.h"
#include "support/danificar_banco.h"

namespace kelmora::app {
namespace {

using testing::Dano;
using testing::Estrada;
using testing::Loja;

// A comanda of one kitchen item named after its code ("Prato 21."), so each item can be found
// on paper.
api::JsonValue Comanda(int codigo, int item, const std::string& cozinha) {
  return *api::LerJson(R"([{"CodigoComanda": )" + std::to_string(codigo) + R"(, "Numero": )" +
                       std::to_string(codigo) +
                       R"(, "ListaComandaProduto": [{"CodigoComandaProduto": )" +
                       std::to_string(item) + R"(, "Nome": "Prato )" + std::to_string(item) +
                       R"(.", "Quantidade": 1, "Grupo": )" +
                       api::EscreverJson(testing::Grupo(1, "Cozinha", cozinha, "Epson")) + "}]}]");
}

int Vezes(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (std::size_t p = 0; (p = texto.find(trecho, p)) != std::string::npos; p += trecho.size())
    ++n;
  return n;
}

// How often each item went out on the printer's paper, over all its jobs.
int NoPapel(const testing::ImpressoraVirtual& impressora, int item) {
  int vezes = 0;
  for (const std::string& trabalho : testing::Trabalhos(impressora))
    vezes += Vezes(trabalho, "Prato " + std::to_string(item) + ".");
  return vezes;
}

// The damaged copies the recovery kept beside the store.
std::vector<std::filesystem::path> Guardados(const platform::DataRoot& raiz) {
  std::vector<std::filesystem::path> guardados;
  for (const auto& arquivo : testing::ArquivosSob(raiz.PastaPrograma())) {
    if (arquivo.filename().string().rfind("Banco-danificado-", 0) == 0) {
      guardados.push_back(arquivo);
    }
  }
  return guardados;
}

bool SoDoDono(const std::filesystem::path& arquivo) {
  using std::filesystem::perms;
  return (std::filesystem::status(arquivo).permissions() & perms::all) ==
         (perms::owner_read | perms::owner_write);
}

class BancoDanificadoNaPartida : public ::testing::TestWithParam<Dano> {};

// The program stopped, the file damaged, the program started again: it keeps the damaged copy,
// restores the backup it made at its previous start, says so, and prints on.
TEST_P(BancoDanificadoNaPartida, RestoresTheBackupTellsTheOperatorAndPrintsOnlyWhatIsNew) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  const auto antes = testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(antes.status, 0) << antes.saida;
  const auto copias = store::CopiasGuardadas(store::PastaDeCopias(raiz));
  ASSERT_EQ(copias.size(), 1u) << antes.saida;
  EXPECT_TRUE(SoDoDono(copias[0].arquivo));
  const std::string data = platform::RegionalFormats().DataHora(copias[0].data);

  testing::Danificar(raiz.ArquivoBanco(), GetParam());
  const auto tamanhoDanificado = std::filesystem::file_size(raiz.ArquivoBanco());
  loja.sim->Estado().AdicionarComandas(Comanda(2, 21, loja.cozinha.PortaTcp()));
  const auto depois = testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(depois.status, 0) << depois.saida;

  const auto guardados = Guardados(raiz);
  ASSERT_EQ(guardados.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(guardados[0]), tamanhoDanificado);
  EXPECT_TRUE(SoDoDono(guardados[0]));
  EXPECT_EQ(Vezes(depois.saida, "[ALERTA] Alerta Banco de Dados KelmoraPDV"), 1) << depois.saida;
  EXPECT_NE(depois.saida.find("A cópia danificada foi guardada em " + guardados[0].string()),
            std::string::npos)
      << depois.saida;
  EXPECT_NE(depois.saida.find("Restaurada a cópia de segurança de " + data + " (" +
                              copias[0].arquivo.string() + ")."),
            std::string::npos)
      << depois.saida;
  EXPECT_NE(depois.saida.find("[status] Banco de dados local danificado: restaurada a cópia de "
                              "segurança de " +
                              data),
            std::string::npos)
      << depois.saida;
  EXPECT_EQ(depois.saida.find("não está configurado"), std::string::npos);
  const std::string log = loja.LogDeAtividades();
  EXPECT_NE(log.find("FPrincipalCI.RecuperarBanco - Banco danificado : "), std::string::npos)
      << log;
  EXPECT_NE(log.find(" restaurada : " + copias[0].arquivo.string() + " de " + data),
            std::string::npos)
      << log;

  Loja::AguardarConexoesFechadas(loja.cozinha);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
  EXPECT_EQ(NoPapel(loja.cozinha, 21), 1);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), (std::set<int>{11, 21}));
  // The restored store was backed up in its turn.
  EXPECT_EQ(store::CopiasGuardadas(store::PastaDeCopias(raiz)).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Danos, BancoDanificadoNaPartida,
                         ::testing::Values(Dano::Cabecalho, Dano::PaginaDoMeio, Dano::Truncado),
                         [](const auto& caso) { return testing::NomeDoDano(caso.param); });

// The backups the engine makes in its pauses, made here on the test's thread.
void FazerCopias(Controlador& c) {
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (c.Copias().TemTrabalho() && std::chrono::steady_clock::now() < limite) {
    // A backup that failed waits a minute or more for its retry: not here.
    if (c.Copias().Espera() > std::chrono::seconds(1)) break;
    std::this_thread::sleep_for(c.Copias().Espera());
    c.Copias().Trabalhar();
  }
}

class BancoDanificadoEntreCiclos : public ::testing::TestWithParam<Dano> {};

// The file damaged under a running controller, between two ticks: the next tick finds it (the
// header and the lost end before it prints anything, the damaged page when a statement reads
// it), and the controller goes on with the backup in its place.
TEST_P(BancoDanificadoEntreCiclos, TheNextTickRestoresTheBackupAndPrintsOnlyWhatIsNew) {
  Estrada e(testing::CenarioCozinhaEBar);
  e.Configurar(e.Configuracao());
  Controlador& c = e.Controlador();
  FazerCopias(c);
  const auto copias = store::CopiasGuardadas(store::PastaDeCopias(e.raiz));
  ASSERT_EQ(copias.size(), 1u) << ::testing::PrintToString(e.log.Mensagens("CopiaDeSeguranca"));
  c.Consulta().ExecutarCiclo();
  ASSERT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  ASSERT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));

  testing::Danificar(e.raiz.ArquivoBanco(), GetParam());
  e->Estado().AdicionarComandas(Comanda(2, 21, e.cozinha.PortaTcp()));
  for (int tick = 0; tick < 2; ++tick) {
    c.Consulta().ExecutarCiclo();
    EXPECT_TRUE(c.Interruptor().Ligado());
  }

  const auto guardados = Guardados(e.raiz);
  ASSERT_EQ(guardados.size(), 1u);
  ASSERT_EQ(e.console.alertas.size(), 1u) << e.console.alertas.back().texto;
  const auto& alerta = e.console.alertas[0];
  EXPECT_EQ(alerta.titulo, "Alerta Banco de Dados KelmoraPDV");
  EXPECT_NE(alerta.texto.find("A cópia danificada foi guardada em " + guardados[0].string()),
            std::string::npos)
      << alerta.texto;
  EXPECT_NE(alerta.texto.find("Restaurada a cópia de segurança de 14/12/2026 16:03:18 (" +
                              copias[0].arquivo.string() + ")"),
            std::string::npos)
      << alerta.texto;
  const std::string status =
      "Banco de dados local danificado: restaurada a cópia de segurança de 14/12/2026 16:03:18; a "
      "cópia danificada está em " +
      guardados[0].string() + ".";
  EXPECT_NE(std::find(e.console.status.begin(), e.console.status.end(), status),
            e.console.status.end());
  const auto linhas = e.log.Mensagens(kPassoRecuperarBanco);
  ASSERT_FALSE(linhas.empty());
  EXPECT_EQ(linhas.front().rfind("Banco danificado : ", 0), 0u) << linhas.front();
  EXPECT_NE(std::find(linhas.begin(), linhas.end(),
                      "Cópia de segurança restaurada : " + copias[0].arquivo.string() +
                          " de 14/12/2026 16:03:18"),
            linhas.end())
      << ::testing::PrintToString(linhas);

  Loja::AguardarConexoesFechadas(e.cozinha);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 2);
  int pizzas = 0;  // item 11 of the scenario
  for (const std::string& trabalho : testing::Trabalhos(e.cozinha))
    pizzas += Vezes(trabalho, "Pizza");
  EXPECT_EQ(pizzas, 1);
  EXPECT_EQ(NoPapel(e.cozinha, 21), 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11, 21}));
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501}));
}

INSTANTIATE_TEST_SUITE_P(Danos, BancoDanificadoEntreCiclos,
                         ::testing::Values(Dano::Cabecalho, Dano::PaginaDoMeio, Dano::Truncado),
                         [](const auto& caso) { return testing::NomeDoDano(caso.param); });

// Standard output and standard error of a run, together.
testing::Execucao ComErros(const std::vector<std::string>& argumentos,
                           const std::string& antes = "") {
  std::string linha = antes;
  for (const std::string& a : argumentos)
    linha += " '" + a + "'";
  return testing::Executar({"/bin/sh", "-c", linha + " 2>&1"});
}

// Damage with no backup at all (configured, never polled): a new store and the clear message,
// not "not configured"; configurar then works, also straight on a damaged file.
TEST(BancoDanificadoSemCopia, MakesANewStoreSaysTheSettingsAreNeededAgainAndConfigurarWorks) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  testing::Danificar(raiz.ArquivoBanco(), Dano::Cabecalho);

  const auto semCopia = ComErros(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  EXPECT_EQ(semCopia.status, 3) << semCopia.saida;
  EXPECT_EQ(semCopia.saida.find("não está configurado"), std::string::npos) << semCopia.saida;
  EXPECT_NE(semCopia.saida.find("estava danificado e não havia cópia de segurança boa em " +
                                store::PastaDeCopias(raiz).string()),
            std::string::npos)
      << semCopia.saida;
  EXPECT_NE(semCopia.saida.find("configurar --data-dir " + loja.dados.string()), std::string::npos);
  EXPECT_NE(semCopia.saida.find("Informe de novo as configurações"), std::string::npos);
  EXPECT_EQ(Guardados(raiz).size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(raiz.ArquivoBanco()));

  // configurar on a damaged file replaces it and saves.
  testing::Danificar(raiz.ArquivoBanco(), Dano::Cabecalho);
  const auto configurado = loja.Configurar();
  ASSERT_EQ(configurado.status, 0) << configurado.saida;
  EXPECT_NE(configurado.saida.find("[ALERTA] Alerta Banco de Dados KelmoraPDV"), std::string::npos)
      << configurado.saida;
  EXPECT_EQ(Guardados(raiz).size(), 2u);

  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  const auto execucao = testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(execucao.status, 0) << execucao.saida;
  Loja::AguardarConexoesFechadas(loja.cozinha);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), (std::set<int>{11}));
}

// An operator's subcommand finds the damage too, and restores the backup before it acts.
TEST(BancoDanificadoNoSubcomando, RestoresTheBackupBeforeItActs) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  ASSERT_EQ(testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);
  testing::Danificar(raiz.ArquivoBanco(), Dano::Truncado);

  std::vector<std::string> argumentos = {KELMORA_PROGRAM, "comandas-impressas"};
  for (const std::string& a : loja.Comum())
    argumentos.push_back(a);
  const auto lista = ComErros(argumentos);
  EXPECT_EQ(lista.status, 0) << lista.saida;
  EXPECT_NE(lista.saida.find("[ALERTA] Alerta Banco de Dados KelmoraPDV"), std::string::npos)
      << lista.saida;
  EXPECT_NE(lista.saida.find("Restaurada a cópia de segurança de "), std::string::npos);
  EXPECT_EQ(Guardados(raiz).size(), 1u);
}

// A backup made at a start holds as pending what was pending then; what printed and was confirmed
// after it must not print again when that backup is restored: the service no longer lists it.
TEST(RestauracaoDepoisDeImprimir, ItemsPrintedAndConfirmedSinceTheBackupDoNotPrintAgain) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  for (int c = 1; c <= 4; ++c)
    loja.sim->Estado().AdicionarComandas(Comanda(c, 10 + c, loja.cozinha.PortaTcp()));
  // The kitchen printer off: the four items are stored, pending.
  ASSERT_EQ(loja.cozinha.Comando("estado recusando").rfind("ok", 0), 0u);
  ASSERT_EQ(testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);
  // On again: this start's backup holds them pending; the tick prints and confirms them.
  ASSERT_EQ(loja.cozinha.Comando("estado online").rfind("ok", 0), 0u);
  const auto imprime = testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(imprime.status, 0) << imprime.saida;
  Loja::AguardarConexoesFechadas(loja.cozinha);
  ASSERT_EQ(loja.Codigos("itensComandaConfirmados"), (std::set<int>{11, 12, 13, 14}));
  ASSERT_EQ(Estrada::Trabalhos(loja.cozinha), 4);

  testing::Danificar(raiz.ArquivoBanco(), Dano::Cabecalho);
  loja.sim->Estado().AdicionarComandas(Comanda(5, 15, loja.cozinha.PortaTcp()));
  const auto depois = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(depois.status, 0) << depois.saida;
  Loja::AguardarConexoesFechadas(loja.cozinha);

  EXPECT_NE(depois.saida.find("Restaurada a cópia de segurança de "), std::string::npos)
      << depois.saida;
  EXPECT_NE(depois.saida.find("Só podem sair mais uma vez os itens impressos e ainda não "
                              "confirmados ao KelmoraPDV quando o banco foi danificado."),
            std::string::npos)
      << depois.saida;
  for (int item = 11; item <= 14; ++item)
    EXPECT_EQ(NoPapel(loja.cozinha, item), 1) << item;
  EXPECT_EQ(NoPapel(loja.cozinha, 15), 1);
  EXPECT_EQ(Estrada::Trabalhos(loja.cozinha), 5);
  EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 1);
  EXPECT_NE(depois.saida.find("ConferirAposRestauracao : comandas conferidas com o KelmoraPDV "
                              "depois da restauração: 4 item(ns) marcado(s) sem imprimir"),
            std::string::npos)
      << depois.saida;
  EXPECT_FALSE(
      std::filesystem::exists(raiz.PastaPrograma() / store::kArquivoConferenciaAposRestauracao));
}

// A small file system of the test's own (tmpfs), mounted where it asks and unmounted when the
// test ends: root only.
class SistemaDeArquivosPequeno {
 public:
  SistemaDeArquivosPequeno(const std::filesystem::path& pasta, const char* tamanho)
      : pasta_(pasta) {
    std::filesystem::create_directories(pasta_);
    montado_ = geteuid() == 0 && mount("tmpfs", pasta_.c_str(), "tmpfs", 0,
                                       (std::string("size=") + tamanho).c_str()) == 0;
  }
  ~SistemaDeArquivosPequeno() {
    if (montado_) umount2(pasta_.c_str(), MNT_DETACH);
  }
  SistemaDeArquivosPequeno(const SistemaDeArquivosPequeno&) = delete;
  SistemaDeArquivosPequeno& operator=(const SistemaDeArquivosPequeno&) = delete;
  bool Montado() const { return montado_; }
  // Fills what is left with a file of its own.
  void Encher() {
    std::ofstream enchimento(pasta_ / "enchimento", std::ios::binary);
    const std::string bloco(4096, 'x');
    while (enchimento.write(bloco.data(), static_cast<std::streamsize>(bloco.size()))) {
    }
  }
  void Esvaziar() { std::filesystem::remove(pasta_ / "enchimento"); }

 private:
  std::filesystem::path pasta_;
  bool montado_ = false;
};

// Damage found while the disk is full: the restore cannot copy the backup, so nothing changes
// (the damaged file stays, every backup and the settings with it) and the operator is told; the
// next start with room restores and prints on.
TEST(RestauracaoComDiscoCheio, ChangesNothingSaysSoAndRestoresOnceThereIsRoom) {
  Loja loja;
  SistemaDeArquivosPequeno pequeno(loja.dir.Caminho() / "pequeno", "8m");
  if (!pequeno.Montado()) GTEST_SKIP() << "mounting a tmpfs needs root";
  loja.dados = loja.dir.Caminho() / "pequeno" / "dados";
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  ASSERT_EQ(testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);
  const auto copias = store::CopiasGuardadas(store::PastaDeCopias(raiz));
  ASSERT_EQ(copias.size(), 1u);

  testing::Danificar(raiz.ArquivoBanco(), Dano::Cabecalho);
  const auto tamanhoDanificado = std::filesystem::file_size(raiz.ArquivoBanco());
  pequeno.Encher();
  const auto cheio = ComErros(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  EXPECT_NE(cheio.status, 0) << cheio.saida;
  EXPECT_NE(cheio.status, 3) << "a full disk is not a store without settings: " << cheio.saida;
  EXPECT_NE(cheio.saida.find("disco cheio"), std::string::npos) << cheio.saida;
  EXPECT_EQ(cheio.saida.find("não está configurado"), std::string::npos) << cheio.saida;
  EXPECT_TRUE(Guardados(raiz).empty());
  EXPECT_EQ(std::filesystem::file_size(raiz.ArquivoBanco()), tamanhoDanificado);
  EXPECT_EQ(store::CopiasGuardadas(store::PastaDeCopias(raiz)).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(store::PassagemDaRestauracao(raiz)));

  pequeno.Esvaziar();
  loja.sim->Estado().AdicionarComandas(Comanda(2, 21, loja.cozinha.PortaTcp()));
  const auto comEspaco = ComErros(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(comEspaco.status, 0) << comEspaco.saida;
  EXPECT_NE(comEspaco.saida.find("Restaurada a cópia de segurança de "), std::string::npos);
  EXPECT_EQ(Guardados(raiz).size(), 1u);
  Loja::AguardarConexoesFechadas(loja.cozinha);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
  EXPECT_EQ(NoPapel(loja.cozinha, 21), 1);
}

// A stop between the restore's renames leaves the restored copy beside a missing store: the
// next start puts it in place and goes on with its settings.
TEST(RestauracaoInterrompida, TheNextStartTakesUpTheRestoredCopy) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  ASSERT_EQ(testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);
  const auto copias = store::CopiasGuardadas(store::PastaDeCopias(raiz));
  ASSERT_EQ(copias.size(), 1u);
  // Where the restore stood when it stopped: the copy under its passing name, the conference
  // noted, the damaged file moved aside, no store.
  std::filesystem::copy_file(copias[0].arquivo, store::PassagemDaRestauracao(raiz));
  store::AnotarConferenciaAposRestauracao(raiz);
  std::filesystem::rename(raiz.ArquivoBanco(),
                          raiz.PastaPrograma() / "Banco-danificado-20261214-160318.sqlite");

  loja.sim->Estado().AdicionarComandas(Comanda(2, 21, loja.cozinha.PortaTcp()));
  const auto depois = ComErros(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(depois.status, 0) << depois.saida;
  EXPECT_EQ(depois.saida.find("não está configurado"), std::string::npos) << depois.saida;
  EXPECT_FALSE(std::filesystem::exists(store::PassagemDaRestauracao(raiz)));
  // The activity log is ANSI text: its ASCII part.
  EXPECT_NE(loja.LogDeAtividades().find("interrompida conclu"), std::string::npos);
  Loja::AguardarConexoesFechadas(loja.cozinha);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
  EXPECT_EQ(NoPapel(loja.cozinha, 21), 1);
}

// configurar finds the store damaged while a controller runs on it: the running controller is
// the one that restores (it holds the data root's lock); configurar says so and changes nothing,
// and the controller goes on storing and printing.
TEST(BancoDanificadoComControladorRodando, ConfigurarLeavesTheRestoreToTheController) {
  Loja loja;
  const platform::DataRoot raiz = platform::DataRoot::Resolver(loja.dados);
  ASSERT_EQ(loja.Configurar().status, 0);
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  // Ticks far enough apart for configurar to run between two of them: the damage comes once the
  // first tick is over (its last status line, then a moment for what follows it).
  testing::ProcessoFilho controlador(loja.Headless({"--intervalo", "6"}));
  ASSERT_TRUE(
      controlador.AguardarLinha("[status] Nenhum Pedido para Impress", std::chrono::seconds(30)));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ASSERT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 1);

  testing::Danificar(raiz.ArquivoBanco(), Dano::Cabecalho);
  const auto configurado = loja.Configurar();
  EXPECT_NE(configurado.status, 0) << configurado.saida;
  EXPECT_NE(configurado.saida.find("o controlador em execução nesta pasta vai recuperá-lo"),
            std::string::npos)
      << configurado.saida;
  EXPECT_TRUE(Guardados(raiz).empty());

  // The controller restores at its next tick (six seconds apart) and prints what arrives after.
  loja.sim->Estado().AdicionarComandas(Comanda(2, 21, loja.cozinha.PortaTcp()));
  ASSERT_EQ(loja.cozinha.Comando("aguardar trabalhos 2 30000").rfind("ok", 0), 0u);
  Loja::AguardarConexoesFechadas(loja.cozinha);
  // The report follows the print within the tick; a stop before it would leave it to the next
  // start, by design. The deadline only bounds a broken run.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!loja.Codigos("itensComandaConfirmados").contains(21) &&
         std::chrono::steady_clock::now() < limite) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(controlador.Encerrar(), 0);
  EXPECT_EQ(Guardados(raiz).size(), 1u);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
  EXPECT_EQ(NoPapel(loja.cozinha, 21), 1);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), (std::set<int>{11, 21}));
}

// Another program put another file in the store's place (a copy moved back by a technician): the
// running controller opens the file that stands there before its next tick, instead of failing
// every write on the one it had open.
TEST(BancoTrocadoPorOutroPrograma, TheControllerOpensTheNewFileAndGoesOn) {
  Estrada e(testing::CenarioCozinhaEBar);
  e.Configurar(e.Configuracao());
  Controlador& c = e.Controlador();
  c.Consulta().ExecutarCiclo();
  ASSERT_EQ(Estrada::Trabalhos(e.cozinha), 1);

  const std::filesystem::path banco = e.raiz.ArquivoBanco();
  const std::filesystem::path copia = banco.string() + ".copia";
  std::filesystem::copy_file(banco, copia);
  std::filesystem::rename(copia, banco);
  e->Estado().AdicionarComandas(Comanda(2, 21, e.cozinha.PortaTcp()));
  c.Consulta().ExecutarCiclo();

  Loja::AguardarConexoesFechadas(e.cozinha);
  EXPECT_EQ(NoPapel(e.cozinha, 21), 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11, 21}));
  for (const auto& alerta : e.console.alertas)
    EXPECT_EQ(alerta.titulo, "") << alerta.texto;
}

// A store that refuses the tick's writes (the disk full): the operator is told, nothing new is
// printed unmarked, and a program that stops then says it failed.
TEST(GravacoesRecusadas, TheTickAlertsAndTheProgramEndsWithAFailure) {
  Loja loja;
  SistemaDeArquivosPequeno pequeno(loja.dir.Caminho() / "pequeno", "8m");
  if (!pequeno.Montado()) GTEST_SKIP() << "mounting a tmpfs needs root";
  loja.dados = loja.dir.Caminho() / "pequeno" / "dados";
  ASSERT_EQ(loja.Configurar().status, 0);
  ASSERT_EQ(testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);

  pequeno.Encher();
  loja.sim->Estado().AdicionarComandas(Comanda(1, 11, loja.cozinha.PortaTcp()));
  const auto cheio = ComErros(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  EXPECT_EQ(cheio.status, 1) << cheio.saida;
  EXPECT_NE(cheio.saida.find("[ALERTA] Alerta Banco de Dados KelmoraPDV\n    O banco de dados "
                             "local não aceita gravações: "),
            std::string::npos)
      << cheio.saida;
  EXPECT_NE(cheio.saida.find("recusando gravações"), std::string::npos) << cheio.saida;
  EXPECT_EQ(Estrada::Trabalhos(loja.cozinha), 0);

  pequeno.Esvaziar();
  const auto comEspaco = ComErros(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  EXPECT_EQ(comEspaco.status, 0) << comEspaco.saida;
  Loja::AguardarConexoesFechadas(loja.cozinha);
  EXPECT_EQ(NoPapel(loja.cozinha, 11), 1);
}

}  // namespace
}  // namespace kelmora::app
