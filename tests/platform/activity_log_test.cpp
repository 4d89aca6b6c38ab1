/*
 * Writes log lines under a temporary data root and compares the files read back with the exact
 * bytes expected. The two log variants share the fixture's root, clock and code page converter,
 * and differ in folder, date format and obedience to the switch-off marker. Because a log reads
 * the clock at each call, a test moves time by setting the clock between calls on a log it has
 * already built. The parameterized cases check only the text of a line and leave the disk out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "platform/activity_log.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

using testing::ArquivosSob;
using testing::LerTudo;
using testing::ManualClock;
using testing::TempDir;

// Gives each test its own empty root, so lines and markers left by one test cannot reach the next.
class ActivityLogTest : public ::testing::Test {
 protected:
  // The executable's name without its extension becomes the folder below Log, as ArquivoPrincipal
  // expects.
  FileActivityLog Principal() {
    return FileActivityLog(FileActivityLog::Variante::JanelaPrincipal, dir_.Raiz(), relogio_,
                           RegionalFormats{}, paginas_, "ControleImpressaoKelmoraPDV.exe");
  }
  // Gets the same executable name as the main window's log, yet its lines go to the fixed folder
  // BuscaPedido.
  FileActivityLog Formulario() {
    return FileActivityLog(FileActivityLog::Variante::FormularioImpressao, dir_.Raiz(), relogio_,
                           RegionalFormats{}, paginas_, "ControleImpressaoKelmoraPDV.exe");
  }
  // The month folder is year then month and the file is day then month: 14/12/2026 gives "202612"
  // and "1412.txt".
  std::filesystem::path ArquivoPrincipal(const char* mes, const char* dia) {
    return dir_.Caminho() / "Log" / "ControleImpressaoKelmoraPDV" / mes / dia;
  }

  TempDir dir_;
  // Until a test sets it, this clock stands at 14/12/2026 16:03:18.042, the time in the expected
  // lines below.
  ManualClock relogio_;
  CodePageConverter paginas_;
};

TEST_F(ActivityLogTest, MainWindowLineIsExactAndOnDiskWhenTheCallReturns) {
  FileActivityLog log = Principal();
  log.RegistrarLog("FPrincipalCI", "FormCreate", "Abrindo o Sistema - Release 21.1110A");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202612", "1412.txt")),
            "[14/12/26 16:03:18:042] : FPrincipalCI.FormCreate - Abrindo o Sistema - Release "
            "21.1110A\r\n");
}

struct CasoDeLinha {
  const char* nome;
  const char* passo;
  const char* mensagem;
  const char* esperado;
};

// GoogleTest finds this overload through the namespace of the type and prints the case's name in
// place of its raw bytes.
void PrintTo(const CasoDeLinha& c, std::ostream* os) {
  *os << c.nome;
}

class ActivityLogLine : public ::testing::TestWithParam<CasoDeLinha> {};

TEST_P(ActivityLogLine, IsBuiltFromFormStepAndMessage) {
  // Every field except the year has one digit, so the expected text also proves the zero padding:
  // 5 s and 7 ms give "05:007".
  ManualClock relogio({2026, 1, 2, 3, 4, 5, 7});
  CodePageConverter paginas;
  const FileActivityLog log(FileActivityLog::Variante::JanelaPrincipal,
                            DataRoot::Resolver(std::filesystem::path("/unused")), relogio,
                            RegionalFormats{}, paginas, "X");
  EXPECT_EQ(log.MontarLinha("FPrincipalCI", GetParam().passo, GetParam().mensagem, relogio.Agora()),
            GetParam().esperado);
}

// A step that is empty or only blanks takes its dot with it, giving "FPrincipalCI - m". A step is
// trimmed but a message is not: "  m  " after the separator " - " leaves three blanks before the
// m. The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, ActivityLogLine,
    ::testing::Values(
        CasoDeLinha{"EmptyStep", "", "m", "[02/01/26 03:04:05:007] : FPrincipalCI - m"},
        CasoDeLinha{"BlankStep", "   ", "m", "[02/01/26 03:04:05:007] : FPrincipalCI - m"},
        CasoDeLinha{"StepTrimmedMessageKept", "  Passo ", "  m  ",
                    "[02/01/26 03:04:05:007] : FPrincipalCI.Passo -   m  "}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST_F(ActivityLogTest, TicketFormLineUsesShortDateAndLongTimeWithoutMilliseconds) {
  FileActivityLog log = Formulario();
  log.RegistrarLog("fImpressaoPedidos", "ImprimirArquivo", "Porta : TCP:10.0.0.9:9100");
  // Midnight of the next day: the line also moves to another file, 1512.txt.
  relogio_.Definir({2026, 12, 15, 0, 0, 0, 0});
  log.RegistrarLog("fImpressaoPedidos", "ImprimirArquivo", "Fim");
  EXPECT_EQ(LerTudo(dir_.Caminho() / "Log" / "BuscaPedido" / "202612" / "1412.txt"),
            "[14/12/2026 16:03:18] : fImpressaoPedidos.ImprimirArquivo - Porta : "
            "TCP:10.0.0.9:9100\r\n");
  // At exactly midnight the time part is left out.
  EXPECT_EQ(LerTudo(dir_.Caminho() / "Log" / "BuscaPedido" / "202612" / "1512.txt"),
            "[15/12/2026] : fImpressaoPedidos.ImprimirArquivo - Fim\r\n");
}

TEST_F(ActivityLogTest, SwitchOffMarkerStopsOnlyTheMainWindowLog) {
  // The temporary stream closes at the end of the statement, leaving an empty file; its existence
  // alone is the signal.
  std::ofstream(dir_.Caminho() / "desabilitalog.txt");
  Principal().RegistrarLog("FPrincipalCI", "FormCreate", "x");
  Formulario().RegistrarLog("fImpressaoPedidos", "ImprimirArquivo", "y");
  EXPECT_FALSE(std::filesystem::exists(dir_.Caminho() / "Log" / "ControleImpressaoKelmoraPDV"));
  EXPECT_EQ(ArquivosSob(dir_.Caminho() / "Log" / "BuscaPedido").size(), 1u);

  // Deleting the marker takes effect at the next call.
  std::filesystem::remove(dir_.Caminho() / "desabilitalog.txt");
  Principal().RegistrarLog("FPrincipalCI", "FormCreate", "x");
  EXPECT_TRUE(std::filesystem::exists(ArquivoPrincipal("202612", "1412.txt")));
}

// A long-running program lists the data root again only when the folder changed; a marker
// dropped there, or the log folders removed, must still count at the next line.
TEST_F(ActivityLogTest, MarkerAndFoldersChangedWhileTheProgramRunsCountAtTheNextLine) {
  // One log object is kept through the whole test, since a listing held from an earlier call can
  // only matter within the same object.
  FileActivityLog log = Principal();
  const auto horaAntiga = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  // The root aged, so that its listing is reused while its time stays. Windows' C runtime cannot
  // set a folder's time: there the listing is made again at each line, with the same outcome.
  std::error_code semHora;
  std::filesystem::last_write_time(dir_.Caminho(), horaAntiga, semHora);
  log.RegistrarLog("FPrincipalCI", "Tick", "1");
  // The first line created the Log folder, which changed the root's time. Setting the old time
  // again makes the root look untouched to the second call.
  std::filesystem::last_write_time(dir_.Caminho(), horaAntiga, semHora);
  log.RegistrarLog("FPrincipalCI", "Tick", "2");

  // Creating the file gives the root a current time, different from the aged one, and so reveals
  // the change. The mixed case of the name must not matter.
  std::ofstream(dir_.Caminho() / "DesabilitaLog.TXT");
  log.RegistrarLog("FPrincipalCI", "Tick", "desligado");
  std::filesystem::remove(dir_.Caminho() / "DesabilitaLog.TXT");
  std::filesystem::remove_all(dir_.Caminho() / "Log");
  log.RegistrarLog("FPrincipalCI", "Tick", "3");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202612", "1412.txt")),
            "[14/12/26 16:03:18:042] : FPrincipalCI.Tick - 3\r\n");
}

TEST_F(ActivityLogTest, NewDayAndNewMonthGetTheirOwnFileAndFolder) {
  FileActivityLog log = Principal();
  // The two times are 2 ms apart but differ in day, month and year, so both the folder and the
  // file name must change.
  relogio_.Definir({2026, 12, 31, 23, 59, 59, 999});
  log.RegistrarLog("FPrincipalCI", "Tick", "antes");
  relogio_.Definir({2027, 1, 1, 0, 0, 0, 1});
  log.RegistrarLog("FPrincipalCI", "Tick", "depois");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202612", "3112.txt")),
            "[31/12/26 23:59:59:999] : FPrincipalCI.Tick - antes\r\n");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202701", "0101.txt")),
            "[01/01/27 00:00:00:001] : FPrincipalCI.Tick - depois\r\n");
}

TEST_F(ActivityLogTest, LinesAreWrittenInTheAnsiCodePage) {
  // The "ã" is two bytes in UTF-8, C3 A3, and must reach the file as the single byte E3.
  Principal().RegistrarLog("FPrincipalCI", "Teste", "Impressão");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202612", "1412.txt")),
            "[14/12/26 16:03:18:042] : FPrincipalCI.Teste - Impress\xE3o\r\n");
}

TEST_F(ActivityLogTest, UnwritableLogFolderLosesTheLineQuietly) {
  // A file where the log folder should be: no folder can be created below it.
  std::ofstream(dir_.Caminho() / "Log") << "not a folder";
  // An exception leaving either call would fail the test, so returning normally is part of what is
  // checked.
  Principal().RegistrarLog("FPrincipalCI", "FormCreate", "x");
  Formulario().RegistrarLog("fImpressaoPedidos", "ImprimirArquivo", "y");
  EXPECT_EQ(LerTudo(dir_.Caminho() / "Log"), "not a folder");
}

TEST_F(ActivityLogTest, LinesAreAppendedNeverReplaced) {
  // The clock stands still, so both lines carry the same time and only their order in the file
  // tells which came first.
  FileActivityLog log = Principal();
  log.RegistrarLog("FPrincipalCI", "A", "1");
  log.RegistrarLog("FPrincipalCI", "B", "2");
  EXPECT_EQ(LerTudo(ArquivoPrincipal("202612", "1412.txt")),
            "[14/12/26 16:03:18:042] : FPrincipalCI.A - 1\r\n"
            "[14/12/26 16:03:18:042] : FPrincipalCI.B - 2\r\n");
}

}  // namespace
}  // namespace kelmora::platform
