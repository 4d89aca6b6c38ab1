/*
 * Runs whole print jobs, mostly against a virtual printer process, and compares the bytes that
 * arrived with those the job should send. A test puts the printer in a state, calls the fixture's
 * Imprimir with a port and a model, checks the result fields, and then reads the printer's record
 * by connection or job number. The printer is a separate process, so a test waits with Aguardar
 * before reading that record. An upper-case "TCP:" port splits the job over several connections,
 * while "tcp:" keeps a single one.
 */
#include <gtest/gtest.h>

#include "print_job_fixture.h"
#include "support/hex.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;

std::size_t Contar(const std::string& texto, const std::string& parte) {
  std::size_t n = 0;
  // Moving on by one character counts overlapping matches as well: "aa" occurs twice in "aaa".
  for (std::size_t i = texto.find(parte); i != std::string::npos; i = texto.find(parte, i + 1))
    ++n;
  return n;
}

bool TerminaCom(const std::string& texto, const std::string& fim) {
  // The size test must come first: with a text shorter than fim the subtraction would wrap around
  // and compare would throw.
  return texto.size() >= fim.size() &&
         texto.compare(texto.size() - fim.size(), fim.size(), fim) == 0;
}

class PrintJob : public PrintJobFixture {};

TEST_F(PrintJob, EpsonOnANetworkPortUsesFourConnections) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  const Resultado r = Imprimir(impressora.PortaTcp(), M::ppEscPosEpson);
  // ASSERT rather than EXPECT: after a failed job the connections below would not come, and the
  // wait for them would be pointless.
  ASSERT_TRUE(r.saiu) << r.erro;
  EXPECT_EQ(r.erro, "");
  EXPECT_EQ(r.status, "");
  ASSERT_EQ(impressora.Aguardar("conexoes", 4).rfind("ok", 0), 0u);
  // Status and information, status again, the ticket, then initialisation and beep (closing
  // the third connection cleared Inicializada).
  EXPECT_EQ(
      ParaHex(impressora.Conexao(1)),
      ParaHex(Hex("10 04 01 10 04 02 10 04 04 1D 49 42 1D 49 41 1D 49 43 1D 49 44 1D 49 32")));
  EXPECT_EQ(ParaHex(impressora.Conexao(2)), ParaHex(Hex("10 04 01 10 04 02 10 04 04")));
  // The expected bytes come from the renderer itself, so this checks that the ticket crosses the
  // network unchanged. The text compared further down is spelled out by hand and checks the
  // rendering.
  EXPECT_EQ(ParaHex(impressora.Conexao(3)), ParaHex(Renderizado(M::ppEscPosEpson)));
  EXPECT_EQ(ParaHex(impressora.Conexao(4)),
            ParaHex(Hex("1B 32 1B 74 02 1B 28 41 05 00 61 64 01 32 32")));
  // The three lines holding a single space are fed before the cut; the ticket file has only the
  // empty line ahead of them.
  EXPECT_EQ(impressora.Trabalho(1),
            "<e><n>       --COMANDA--       </n></e>\n"
            "<e><n>      Comanda : 007      </n></e>\n"
            "<e><n> 2 Coca-Cola</n></e>\n"
            "        + Acrescimo Borda recheada\n"
            "\n \n \n \n"
            "------------------ corte parcial ------------------\n");
}

TEST_F(PrintJob, LowerCaseTcpKeepsOneConnectionForTheWholeJob) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  const Resultado r =
      Imprimir("tcp:127.0.0.1:" + std::to_string(impressora.Porta()), M::ppEscPosEpson);
  ASSERT_TRUE(r.saiu) << r.erro;
  ASSERT_EQ(impressora.Aguardar("conexoes", 1).rfind("ok", 0), 0u);
  // The ticket initialised the printer on this same connection: the beep goes alone.
  EXPECT_EQ(ParaHex(impressora.Conexao(1)),
            ParaHex(Hex("10 04 01 10 04 02 10 04 04 1D 49 42 1D 49 41 1D 49 43 1D 49 44 1D 49 32"
                        "10 04 01 10 04 02 10 04 04") +
                    Renderizado(M::ppEscPosEpson) + Hex("1B 28 41 05 00 61 64 01 32 32")));
  // The space after the 1 keeps counts such as 10 or 12 from matching.
  EXPECT_EQ(Contar(impressora.Comando("info"), "conexoes=1 "), 1u);
}

TEST_F(PrintJob, BematechGetsNoBeepAndCutsWithoutFeedLines) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp", {"--protocolo", "bematech"});
  const Resultado r = Imprimir(impressora.PortaTcp(), M::ppEscBematech);
  ASSERT_TRUE(r.saiu) << r.erro;
  EXPECT_EQ(r.status, "");
  ASSERT_EQ(impressora.Aguardar("conexoes", 3).rfind("ok", 0), 0u);
  // This model is asked for its status only, with no information queries, so the first two
  // connections are identical.
  EXPECT_EQ(ParaHex(impressora.Conexao(1)), ParaHex(Hex("1D F8 31")));
  EXPECT_EQ(ParaHex(impressora.Conexao(2)), ParaHex(Hex("1D F8 31")));
  const std::string ticket = impressora.Conexao(3);
  EXPECT_EQ(ParaHex(ticket), ParaHex(Renderizado(M::ppEscBematech)));
  // The two 0A end the last item and the ticket's own empty line; the cut follows directly,
  // without the spaced lines Epson gets.
  EXPECT_TRUE(TerminaCom(ticket, Hex("0A 0A 1B 6D 0A"))) << ParaHex(ticket);
  // One send only: the ticket.
  EXPECT_EQ(Contar(LogImpressora(), "EnviarStringDevice("), 1u);
}

TEST_F(PrintJob, DarumaIsConfiguredAndEndsWithTheCutAndFiveLineFeeds) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp", {"--protocolo", "daruma"});
  const Resultado r = Imprimir(impressora.PortaTcp(), M::ppEscDaruma);
  ASSERT_TRUE(r.saiu) << r.erro;
  EXPECT_EQ(r.status, "");
  ASSERT_EQ(impressora.Aguardar("conexoes", 4).rfind("ok", 0), 0u);
  // The configuration string has 40 characters, 30 X, a 1 and 9 X, so only the 31st position
  // carries a value.
  EXPECT_EQ(ParaHex(impressora.Conexao(1)),
            ParaHex(Hex("1B C7 1B C3 1B E5 1B C6") + std::string(30, 'X') + "1" +
                    std::string(9, 'X') + Hex("05 1D 05")));
  const std::string ticket = impressora.Conexao(3);
  // Configured at activation: "</zera>" carries no configuration string.
  EXPECT_EQ(ticket.rfind(Hex("1B 40 1B 32 1B 57 01"), 0), 0u) << ParaHex(ticket);
  // Three spaced lines, the cut 1B 6D, then five line feeds.
  EXPECT_TRUE(TerminaCom(ticket, Hex("20 0A 20 0A 20 0A 1B 6D 0A 0A 0A 0A 0A"))) << ParaHex(ticket);
  EXPECT_EQ(ParaHex(impressora.Conexao(4)), ParaHex(Hex("1B 32 07")));
}

TEST_F(PrintJob, FaultStatesGiveTheFailureTableAndNeverHang) {
  struct Caso {
    const char* estado;
    bool saiu;
    const char* erro;  // start of vMensageRetornoErro
    // Independent of saiu: low paper or a silent printer sets the status message and the ticket
    // still goes out, while a refused first connection fails the job before any status is read.
    bool status;       // vMensageRetornoLerStatus set
  };
  // One printer serves the whole table and changes state by command. The closing "online" row
  // shows that the earlier faults leave nothing behind.
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  for (const Caso& c : {
           Caso{"offline", false, "Impressora Desligada", true},
           Caso{"sem-papel", false, "Impressora Sem Papel", true},
           Caso{"tampa-aberta", false, "Impressora com Tampa Aberta", true},
           Caso{"erro", false, "Impressora em Erro", true},
           Caso{"pouco-papel", true, "", true},
           Caso{"sem-resposta", true, "", true},
           Caso{"recusando", false, "impressora de rede 127.0.0.1:", false},
           // Switched off while the status was being read: the next connection is refused.
           Caso{"queda 3", false, "impressora de rede 127.0.0.1:", true},
           Caso{"online", true, "", false},
       }) {
    ASSERT_EQ(impressora.Comando(std::string("estado ") + c.estado).rfind("ok", 0), 0u);
    const Resultado r = Imprimir(impressora.PortaTcp(), M::ppEscPosEpson);
    EXPECT_EQ(r.saiu, c.saiu) << c.estado << ": " << r.erro;
    // An empty erro matches any text, so in those rows saiu decides and the message is printed
    // only to explain a failure.
    EXPECT_EQ(r.erro.rfind(c.erro, 0), 0u) << c.estado << ": " << r.erro;
    EXPECT_EQ(r.status, c.status ? kMensagemStatus : "") << c.estado;
    // Connecting waits 3000 ms at most and each status read 500 ms; none of these needs either
    // in full more than twice.
    EXPECT_LT(r.duracao, std::chrono::milliseconds(4000)) << c.estado;
  }
}

// A network job is done when the printer's TCP stack has acknowledged every byte, on both port
// forms: a printer that keeps its end open gets the whole job like one that closes, and one
// that resets after taking part of a job larger than its input fails the job with a message
// naming the printer.
TEST_F(PrintJob, NetworkJobsEndWhenThePrinterHasAcknowledgedEveryByte) {
  std::string grande = kTicketCozinha;
  // Each line is 55 bytes with its CR LF, so 400 of them add 22000 bytes. They go in front, which
  // leaves the kitchen ticket and its cut at the end.
  for (int i = 0; i < 400; ++i)
    grande.insert(0, "Linha de um trabalho grande para a impressora de rede\r\n");
  std::ofstream(arquivo_, std::ios::binary | std::ios::trunc) << grande;
  struct Caso {
    const char* prefixo;
    const char* conexao;
    const char* estado;
    bool saiu;
  };
  int n = 0;
  // A host name is looked up within the connection's deadline like an address is used.
  for (const Caso& c : {Caso{"TCP:127.0.0.1", "fecha", "online", true},
                        Caso{"TCP:127.0.0.1", "mantem", "online", true},
                        Caso{"TCP:localhost", "fecha", "queda 2000", false},
                        Caso{"tcp:localhost", "fecha", "online", true},
                        Caso{"tcp:127.0.0.1", "mantem", "online", true},
                        Caso{"tcp:127.0.0.1", "mantem", "queda 2000", false}}) {
    const std::string nome = std::string(c.prefixo) + " " + c.conexao + " " + c.estado;
    // A new printer for each row, in its own folder vp-1, vp-2 and so on, since the way it closes
    // connections is fixed when it starts.
    ImpressoraVirtual impressora(dir_.Caminho() / ("vp-" + std::to_string(++n)),
                                 {"--conexao", c.conexao});
    ASSERT_EQ(impressora.Comando(std::string("estado ") + c.estado).rfind("ok", 0), 0u);
    // The inner parentheses are needed: prefixo is a plain character pointer, and adding ":" to it
    // directly would not compile.
    const std::string porta = c.prefixo + (":" + std::to_string(impressora.Porta()));
    // Drops the four characters of "TCP:" or "tcp:", leaving host and port as the message shows
    // them.
    const std::string onde = "impressora de rede " + porta.substr(4);
    const Resultado r = Imprimir(porta, M::ppEscPosEpson);
    EXPECT_EQ(r.saiu, c.saiu) << nome << ": " << r.erro;
    if (c.saiu) {
      EXPECT_EQ(r.erro, "") << nome;
      // Waits for a job and not for connections, whose number depends on the prefix.
      ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u) << nome;
      // The item stands after the 400 added lines, so finding it shows that the end of the job
      // arrived too.
      EXPECT_NE(impressora.Trabalho(1).find("Coca-Cola"), std::string::npos) << nome;
    } else {
      EXPECT_EQ(r.erro.rfind("A " + onde + " interrompeu o trabalho: ", 0), 0u)
          << nome << ": " << r.erro;
    }
  }
}

TEST_F(PrintJob, RefusedConnectionGivesTheSocketMessage) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp", {"--estado", "recusando"});
  const Resultado r = Imprimir(impressora.PortaTcp(), M::ppEscPosEpson);
  EXPECT_FALSE(r.saiu);
  // Searched for anywhere in the message, since the printer's address, with a port that varies,
  // comes first.
  EXPECT_NE(r.erro.find("conexão recusada (Connection refused)"), std::string::npos) << r.erro;
}

TEST_F(PrintJob, PortFailuresComeBackInTheResultFields) {
  struct Caso {
    std::string porta;
    std::string erro;
  };
  for (const Caso& c : {Caso{"", "Porta não definida"}, Caso{"Bar", "Porta não definida"},
                        Caso{"COM99", "Porta COM99 não encontrada"}}) {
    const Resultado r = Imprimir(c.porta, M::ppEscPosEpson);
    EXPECT_FALSE(r.saiu) << c.porta;
    EXPECT_EQ(r.erro, c.erro);
  }
  // Only after the loop, whose rows need the file. The NULL port cannot fail by itself, which
  // leaves the missing file as the cause.
  std::filesystem::remove(arquivo_);
  const Resultado semArquivo = Imprimir("NULL", M::ppEscPosEpson);
  EXPECT_FALSE(semArquivo.saiu);
  EXPECT_EQ(semArquivo.erro.rfind("Não é possível abrir o arquivo", 0), 0u) << semArquivo.erro;
}

TEST_F(PrintJob, WriteOnlyPortsPrintAndReportTheUnreadableStatus) {
  // A parallel port linked under the data root's Portas folder, and a file port in temp.
  std::filesystem::create_directories(raiz_.Raiz() / "Portas");
  const auto paralela = dir_.Caminho() / "lp-device";
  std::ofstream(paralela).close();
  // The link makes LPT2 lead to an ordinary file, so what was written can be read back without a
  // real parallel port.
  std::filesystem::create_symlink(paralela, raiz_.Raiz() / "Portas" / "LPT2");
  for (const std::string porta : {"LPT2", "FILE:saida.prn"}) {
    const Resultado r = Imprimir(porta, M::ppEscPosEpson);
    EXPECT_TRUE(r.saiu) << porta << ": " << r.erro;
    EXPECT_EQ(r.status, kMensagemStatus) << porta;
  }
  // No status query is written to a port that cannot answer, and the beep needs no new
  // initialisation after the ticket.
  const std::string esperado = Renderizado(M::ppEscPosEpson) + Hex("1B 28 41 05 00 61 64 01 32 32");
  EXPECT_EQ(ParaHex(LerTudo(paralela)), ParaHex(esperado));
  EXPECT_EQ(ParaHex(LerTudo(raiz_.Temp() / "saida.prn")), ParaHex(esperado));
}

}  // namespace
}  // namespace kelmora::testing
