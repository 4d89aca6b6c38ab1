/*
 * Runs the built program in its two modes, configurar and --headless, and judges it by exit
 * status, captured text and what reaches a virtual printer. Each test has its own temporary folder
 * and a service simulator whose one comanda is addressed to that printer's TCP port, so that a
 * poll has something to print. Configurar must succeed before --headless will poll, and the two
 * runs share nothing but the data folder and the service address.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "harness/child_process.h"
#include "harness/virtual_printer_process.h"
#include "support/simulator_fixture.h"
#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

using testing::Executar;
using testing::ImpressoraVirtual;
using testing::ProcessoFilho;

// The program as a shop runs it: configurar, then --headless, against the simulator and a
// virtual kitchen printer.
class ProgramaHeadless : public ::testing::Test {
 public:
  ProgramaHeadless() : cozinha(dir.Caminho() / "cozinha", {"--protocolo", "epson"}) {
    api::JsonValue cenario = testing::CenarioBasico();
    // The printer's port is known only once `cozinha` exists, so the simulator is built here in
    // the body, after the scenario has been completed with that port.
    cenario.Definir("comandas",
                    *api::LerJson(R"([{"CodigoComanda": 1, "Numero": 7,
      "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
        "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": ")" +
                                  cozinha.PortaTcp() + R"(", "Modelo": "Epson"}}}]}])"));
    sim = std::make_unique<testing::SimuladorNoProcesso>(true, cenario);
  }

  std::vector<std::string> Comum() const {
    return {"--data-dir",      dados.string(), "--api-url",
            (*sim)->UrlBase(), "--ca-file",    sim->ArquivoCA()};
  }
  // The password goes in through the pipe and the rest as single-quoted arguments, so a user of
  // three spaces arrives intact. A value with a single quote in it would break the shell line.
  testing::Execucao Configurar(const std::string& senha, const std::string& usuario = "loja") {
    std::string linha = std::string("echo '") + senha + "' | '" + KELMORA_PROGRAM +
                        "' configurar --usuario '" + usuario +
                        "' --email LOJA@kelmora.test --senha-stdin --impressao I";
    for (const std::string& a : Comum())
      linha += " '" + a + "'";
    return Executar({"/bin/sh", "-c", linha + " 2>&1"});
  }
  // Standard error alone.
  static testing::Execucao SoErros(const std::vector<std::string>& argumentos) {
    std::string linha;
    for (const std::string& a : argumentos)
      linha += " '" + a + "'";
    // The order of the redirections matters: standard error is first pointed at the captured
    // output, and only then is standard output discarded. Swapped, both would be lost.
    return Executar({"/bin/sh", "-c", linha + " 2>&1 >/dev/null"});
  }
  static int Vezes(const std::string& texto, const std::string& trecho) {
    int n = 0;
    // Matches do not overlap, since the search resumes after the whole match: "aa" is found once
    // in "aaa". `trecho` must not be empty, or `p` would never advance.
    for (std::size_t p = 0; (p = texto.find(trecho, p)) != std::string::npos; p += trecho.size())
      ++n;
    return n;
  }
  std::vector<std::string> Headless(std::initializer_list<std::string> extra) const {
    std::vector<std::string> argumentos = {KELMORA_PROGRAM, "--headless"};
    for (const std::string& a : Comum())
      argumentos.push_back(a);
    argumentos.insert(argumentos.end(), extra);
    return argumentos;
  }

  testing::TempDir dir;
  // Declared after `dir`, which it is computed from; members are initialized in declaration order.
  std::filesystem::path dados = dir.Caminho() / "dados";
  ImpressoraVirtual cozinha;
  std::unique_ptr<testing::SimuladorNoProcesso> sim;
};

TEST_F(ProgramaHeadless, ConfigureThenPollPrintsAndConfirms) {
  // Unconfigured: it says once, on standard error, how to configure, fails, and leaves the
  // folder as it was (nothing created).
  const auto semConfiguracao = SoErros(Headless({"--ticks", "1"}));
  EXPECT_EQ(semConfiguracao.status, 3);
  EXPECT_EQ(Vezes(semConfiguracao.saida, "não está configurado"), 1) << semConfiguracao.saida;
  EXPECT_NE(semConfiguracao.saida.find(" configurar --data-dir " + dados.string()),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dados));

  // A missing login field: said once.
  const auto recusado = Configurar("s3gr3do", "   ");
  EXPECT_EQ(recusado.status, 2);
  EXPECT_EQ(Vezes(recusado.saida, "Campo Obrigatório : Informe o Usuário do KelmoraPDV."), 1)
      << recusado.saida;

  const auto configurado = Configurar("s3gr3do");
  ASSERT_EQ(configurado.status, 0) << configurado.saida;
  EXPECT_NE(configurado.saida.find("[empresa] Cantina da Nona"), std::string::npos);

  // The interval takes fractions of a second; none below a millisecond.
  EXPECT_EQ(Executar(Headless({"--ticks", "1", "--intervalo", "0.0001"})).status, 2);
  // Two cycles 50 ms apart, after which the program ends by itself.
  const auto execucao = Executar(Headless({"--ticks", "2", "--intervalo", "0.05"}));
  EXPECT_EQ(execucao.status, 0) << execucao.saida;
  EXPECT_NE(execucao.saida.find("Encerrando após 2 ciclo(s)"), std::string::npos);
  EXPECT_NE(execucao.saida.find("Release 21.1110A PRODUÇÃO "), std::string::npos);
  EXPECT_NE(execucao.saida.find("AtualizarComandaProduto : true"), std::string::npos)
      << execucao.saida;
  // The printer is a process of its own, so the test waits for the job; the reply has to begin
  // with "ok".
  EXPECT_EQ(cozinha.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
}

TEST_F(ProgramaHeadless, OneControllerPerDataFolder) {
  ASSERT_EQ(Configurar("s3gr3do").status, 0);
  // No --ticks and an hour between cycles: this one stays open for the whole test.
  ProcessoFilho primeiro(Headless({"--intervalo", "3600"}));
  // Without this wait the second program could get to the data folder first, and the wrong one
  // would be refused.
  ASSERT_TRUE(primeiro.AguardarLinha("Controlador Impressão", std::chrono::seconds(30)));

  const auto segundo = Executar(Headless({"--ticks", "1", "--intervalo", "1"}));
  EXPECT_EQ(segundo.status, 1);
  EXPECT_NE(segundo.saida.find("Este programa já está aberto."), std::string::npos);

  // An empty file is enough; the same command that was refused above now runs while `primeiro` is
  // still open.
  std::ofstream(dados / "MultiplasInstancias.txt");
  EXPECT_EQ(Executar(Headless({"--ticks", "1", "--intervalo", "1"})).status, 0);

  // SIGTERM ends it cleanly between steps.
  EXPECT_EQ(primeiro.Encerrar(), 0);
}

}  // namespace
}  // namespace kelmora::app
