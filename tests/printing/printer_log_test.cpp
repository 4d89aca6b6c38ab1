/*
 * Checks the text of the printer log: the stamped entries, the activation and deactivation blocks,
 * and the rotation of the file at its size limit. Two tests drive the log object directly under a
 * fixed clock, so the stamps can be written out in advance; the other prints a whole ticket to a
 * virtual TCP printer and searches what the job left behind. Entries given before SetArquivo are
 * dropped, and those given after it are read back once Fechar has run.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "print_job_fixture.h"
#include "printing/arquivo_log_impressora.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;

TEST(PrinterLogFile, EntriesAndBlocks) {
  TempDir dir;
  ManualClock relogio({2026, 12, 14, 16, 3, 18, 42});
  printing::ArquivoLogImpressora log(relogio);
  // No file is set yet, so this entry is dropped instead of being kept for later: the expected
  // text below starts with the TX entry.
  log.Registrar("sem arquivo: nada");
  log.SetArquivo(dir.Caminho() / "logImpressora.txt");
  log.Registrar("TX -> [16][4][SOH]");
  log.RegistrarBloco(printing::BlocoDeAtivacao(relogio.Agora(), "EscPosEpson", 3,
                                               "TCP:10.0.0.9:9100", "TCP", std::nullopt));
  // The timeout of 0 comes out as "TimeOut: 1" in the block, and the given parameters add the
  // Params line that the TCP block, with nullopt, does not have.
  log.RegistrarBloco(printing::BlocoDeAtivacao(relogio.Agora(), "EscBematech", 0, "COM3", "Serial",
                                               std::string("9600,8,N,1")));
  log.RegistrarBloco(printing::BlocoDeDesativacao(relogio.Agora()));
  // A job's entries reach the file together, when the job closes its log.
  EXPECT_FALSE(std::filesystem::exists(dir.Caminho() / "logImpressora.txt"));
  log.Fechar();
  const std::string linha(80, '-');
  // Entries carry day and month alone, while blocks carry a two-digit year as well. Each block has
  // a blank line before and after it, so two blocks in a row are separated by two blank lines.
  EXPECT_EQ(LerTudo(dir.Caminho() / "logImpressora.txt"),
            "-- 14/12 16:03:18:042 - TX -> [16][4][SOH]\r\n"
            "\r\n" +
                linha +
                "\r\n"
                "ATIVAR - 14/12/26 16:03:18:042\r\n"
                "  - Modelo.: EscPosEpson\r\n"
                "  - TimeOut: 3\r\n"
                "  - Porta..: TCP:10.0.0.9:9100\r\n"
                "  - Tipo...: TCP\r\n" +
                linha +
                "\r\n\r\n"
                "\r\n" +
                linha +
                "\r\n"
                "ATIVAR - 14/12/26 16:03:18:042\r\n"
                "  - Modelo.: EscBematech\r\n"
                "  - TimeOut: 1\r\n"
                "  - Porta..: COM3\r\n"
                "  - Tipo...: Serial\r\n"
                "  - Params.: 9600,8,N,1\r\n" +
                linha +
                "\r\n\r\n"
                "\r\n" +
                linha +
                "\r\n"
                "DESATIVAR - 14/12/26 16:03:18:042\r\n" +
                linha + "\r\n\r\n");
}

class PrinterLogOfAJob : public PrintJobFixture {};

TEST_F(PrinterLogOfAJob, TracesTheSendsAndExchangesByName) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  auto formulario = Formulario();
  formulario->AtribuirPortaImpressora(impressora.PortaTcp());
  formulario->ImprimirArquivo(arquivo_, M::ppEscPosEpson, true, false, false);
  ASSERT_TRUE(formulario->vSaiuImpressao) << formulario->vMensageRetornoErro;
  const std::string log = LogImpressora();
  const std::string porta = impressora.PortaTcp();
  const std::string p = "-- 14/12 16:03:18:042 - ";
  // Each string is searched on its own, so the order between them goes unchecked; inside one
  // string the joined entries must be adjacent. The last send shows that over TCP the beep gets
  // its own initialisation, [ESC]2[ESC]t[STX], which is what the zera tag sends less the leading
  // [ESC]@.
  for (const std::string& entrada : std::vector<std::string>{
           "ATIVAR - 14/12/26 16:03:18:042\r\n  - Modelo.: EscPosEpson\r\n  - TimeOut: 3\r\n"
           "  - Porta..: " +
               porta + "\r\n  - Tipo...: TCP\r\n",
           p + "LerStatusImpressora( 1 )\r\n" + p + "TX -> [16][4][SOH]\r\n" + p + "RX <- [22]\r\n",
           p + "TX -> [GS]IB\r\n" + p + "RX <- _EPSON\r\n",
           p + "Desativando a porta: " + porta + "\r\n",
           p + "Ativando a porta: " + porta + "\r\n",
           p + "Imprimir, Copias:1, DecodificarTags:SIM, TraduzirTags:SIM\r\n" + p +
               "</zera><e><n>       --COMANDA--       </n></e>[CR][LF]",
           p + "TraduzirTag(</zera>) -> [ESC]@[ESC]2[ESC]t[STX]\r\n",
           p + "EnviarStringDevice([ESC]@[ESC]2[ESC]t[STX][ESC]! [ESC]!(",
           p + "EnviarStringDevice - Inicializando: [ESC]2[ESC]t[STX]\r\n" + p +
               "EnviarStringDevice([ESC]2[ESC]t[STX][ESC](A[ENQ][NUL]ad[SOH]22)\r\n",
           std::string("DESATIVAR - 14/12/26 16:03:18:042\r\n"),
       }) {
    EXPECT_NE(log.find(entrada), std::string::npos) << "missing: " << entrada;
  }
  // The activity log of the ticket printing.
  const auto arquivos = ArquivosSob(raiz_.PastaLog() / "BuscaPedido");
  // Fatal, since front() on an empty list would be undefined.
  ASSERT_EQ(arquivos.size(), 1u);
  EXPECT_EQ(LerTudo(arquivos.front()),
            "[14/12/2026 16:03:18] : fImpressaoPedidos.ImprimirArquivo - Porta : " + porta +
                "\r\n[14/12/2026 16:03:18] : fImpressaoPedidos.ImprimirArquivo - Fim\r\n");
}

}  // namespace
}  // namespace kelmora::testing

namespace kelmora::testing {
namespace {

// Past its size limit the file moves aside as .1, the older ones shift, the oldest beyond the
// kept count goes; entries keep their form and the newest is always in logImpressora.txt.
TEST(PrinterLogFile, MovedAsideAtItsLimitKeepingAFixedNumberOfOlderFiles) {
  TempDir dir;
  ManualClock relogio({2026, 12, 14, 16, 3, 18, 42});
  printing::ArquivoLogImpressora log(relogio);
  const std::filesystem::path arquivo = dir.Caminho() / "logImpressora.txt";
  log.SetArquivo(arquivo);
  log.SetLimites({1024, 2});
  // 40-byte entries: 25 fit in a file, so 100 of them fill four.
  for (int i = 0; i < 100; ++i) {
    // Eleven characters and the terminating NUL take 12 of the 16 bytes.
    char texto[16];
    std::snprintf(texto, sizeof texto, "entrada %03d", i);
    log.Registrar(texto);
    // True at i = 0 as well, so the first close follows a single entry and the later ones follow
    // seven; 98 is the last multiple, which leaves entry 099 to the final Fechar.
    if (i % 7 == 0) log.Fechar();  // jobs close the file between them
  }
  log.Fechar();  // and the last job's end
  const std::string atual = LerTudo(arquivo);
  EXPECT_NE(atual.find("-- 14/12 16:03:18:042 - entrada 099\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(printing::ArquivoAntigo(arquivo, 1)));
  EXPECT_TRUE(std::filesystem::exists(printing::ArquivoAntigo(arquivo, 2)));
  EXPECT_FALSE(std::filesystem::exists(printing::ArquivoAntigo(arquivo, 3)));
  EXPECT_EQ(printing::ArquivoAntigo(arquivo, 2).filename(), "logImpressora.2.txt");
  std::string todos;
  // Oldest file first, so that the joined text reads in the order of writing.
  for (const auto& f :
       {printing::ArquivoAntigo(arquivo, 2), printing::ArquivoAntigo(arquivo, 1), arquivo}) {
    EXPECT_LE(std::filesystem::file_size(f), 1024u) << f;
    todos += LerTudo(f);
  }
  // The kept files hold the newest entries in order, none cut.
  EXPECT_EQ(todos.find("entrada 024"), std::string::npos);
  const std::size_t primeira = todos.find("entrada 0");
  ASSERT_NE(primeira, std::string::npos);
  // The stamp "-- 14/12 16:03:18:042 - " is 24 characters long, so this shows the first kept entry
  // with its whole stamp in front of it.
  EXPECT_EQ(todos.rfind("-- ", primeira), primeira - 24);
  EXPECT_EQ(todos.substr(todos.size() - 2), "\r\n");
}

}  // namespace
}  // namespace kelmora::testing
