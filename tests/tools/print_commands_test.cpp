/*
 * Runs the real program as a separate process and checks what a caller sees: its exit status and
 * its standard output. The fixture puts the example ticket and a data folder in a temporary
 * directory, and a virtual printer is the device for the print and status commands. The bad
 * command lines need no printer, as they are refused with status 2.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "harness/child_process.h"
#include "harness/virtual_printer_process.h"
#include "support/temp_dir.h"
#include "support/ticket_cozinha_de_exemplo.h"

namespace kelmora::testing {
namespace {

class PrintCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ticket_ = (dir_.Caminho() / "ImpressaoPedido.txt").string();
    // The unnamed stream closes at the end of the statement, so the ticket is whole on disk before
    // a program opens it.
    std::ofstream(ticket_, std::ios::binary) << TicketCozinhaDeExemplo();
    dados_ = (dir_.Caminho() / "dados").string();
  }

  Execucao Programa(const std::vector<std::string>& argumentos) {
    std::vector<std::string> comando = {KELMORA_PROGRAM};
    comando.insert(comando.end(), argumentos.begin(), argumentos.end());
    // Each call is a new process, so nothing but the data folder carries over from one command to
    // the next.
    return Executar(comando);
  }

  TempDir dir_;
  std::string ticket_;
  std::string dados_;
};

TEST_F(PrintCommands, ImprimirWritesTheThreeResultFields) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  const Execucao ok = Programa({"imprimir", "--data-dir", dados_, "--porta", impressora.PortaTcp(),
                                "--modelo", "EscPosEpson", ticket_});
  EXPECT_EQ(ok.status, 0);
  // A success still prints all three fields, the two messages empty, so a reader can count on the
  // same three lines.
  EXPECT_EQ(ok.saida, "vSaiuImpressao=true\nvMensageRetornoErro=\nvMensageRetornoLerStatus=\n");
  EXPECT_TRUE(
      std::filesystem::exists(std::filesystem::path(dados_) / "temp" / "logImpressora.txt"));
  // The first job must be in before the state changes, or running out of paper could catch it
  // halfway.
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);

  impressora.Comando("estado sem-papel");
  // Here --data-dir stands before the command and the model is given by number, so the other
  // accepted way of writing the line is covered too.
  const Execucao semPapel = Programa({"--data-dir", dados_, "imprimir", "--porta",
                                      impressora.PortaTcp(), "--modelo", "1", ticket_});
  EXPECT_EQ(semPapel.status, 1);
  EXPECT_EQ(semPapel.saida,
            "vSaiuImpressao=false\nvMensageRetornoErro=Impressora Sem Papel\n"
            "vMensageRetornoLerStatus=Erro na leitura da Impressora/Porta de comunicação. "
            "Verifique!\n");
}

TEST_F(PrintCommands, StatusNamesTheFlagsFound) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  const std::vector<std::string> argumentos = {
      "status", "--data-dir", dados_, "--porta", impressora.PortaTcp(), "--modelo", "EscPosEpson"};
  const Execucao pronta = Programa(argumentos);
  EXPECT_EQ(pronta.status, 0);
  // A printer with nothing to report gives no output, not a line saying so.
  EXPECT_EQ(pronta.saida, "");
  impressora.Comando("estado sem-papel");
  const Execucao semPapel = Programa(argumentos);
  // The exit status tells whether the printer could be asked, not whether it is ready: out of
  // paper is an answer and gives 0, a refused connection gives 1. The one state "sem-papel" raises
  // three flags.
  EXPECT_EQ(semPapel.status, 0);
  EXPECT_EQ(semPapel.saida, "stPoucoPapel\nstSemPapel\nstOffLine\n");
  impressora.Comando("estado recusando");
  EXPECT_EQ(Programa(argumentos).status, 1);
}

TEST_F(PrintCommands, BadCommandLines) {
  // In turn: no model, an unknown model, no file to print, and one argument too many. The 2 sets a
  // wrong command line apart from the 1 of a print that failed.
  EXPECT_EQ(Programa({"imprimir", "--porta", "NULL", ticket_}).status, 2);
  EXPECT_EQ(Programa({"imprimir", "--porta", "NULL", "--modelo", "Zebra", ticket_}).status, 2);
  EXPECT_EQ(Programa({"imprimir", "--porta", "NULL", "--modelo", "1"}).status, 2);
  EXPECT_EQ(Programa({"status", "--porta", "NULL", "--modelo", "1", "extra"}).status, 2);
}

}  // namespace
}  // namespace kelmora::testing
