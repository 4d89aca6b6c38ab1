/*
 * Checks how the program registers itself to start with the desktop session: the quoting of paths
 * in the entry's Exec line, the text of the entry, and the rule that it is written once per data
 * root. That rule rests on two files, the entry in the autostart folder and a marker in the
 * program's folder. The marker decides, so an entry that was edited or deleted afterwards is left
 * as the user wanted it.
 */
#include "app/cli/inicio_automatico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

using testing::LerTudo;
using testing::TempDir;

// Two layers of escaping add up inside quotes. A single backslash in the path becomes two by the
// quoting rule, and each of those is doubled again by the string rule, giving four; a dollar sign
// gets one backslash, doubled to two. A percent sign is doubled but does not call for quotes by
// itself. An empty argument or one with a line break has no valid form and gives nullopt.
TEST(InicioAutomatico, ArgumentoDoExecSegueAsRegrasDaEntradaDeDesktop) {
  const struct {
    std::string argumento;
    std::optional<std::string> esperado;
  } casos[] = {
      {"/usr/bin/ControleImpressaoKelmoraPDV", "/usr/bin/ControleImpressaoKelmoraPDV"},
      {"/opt/Kelmora PDV/bin/Controle", R"("/opt/Kelmora PDV/bin/Controle")"},
      {"/srv/loja$1", R"("/srv/loja\\$1")"},
      {"/srv/a\\b", R"("/srv/a\\\\b")"},
      {"/srv/a\"b", R"("/srv/a\\"b")"},
      {"/srv/100%", "/srv/100%%"},
      {"/srv/dia 100%", R"("/srv/dia 100%%")"},
      {"/srv/a\nb", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ArgumentoDoExec(caso.argumento), caso.esperado) << caso.argumento;
  }
}

TEST(InicioAutomatico, EntradaIniciaOProgramaNaPastaDeDados30SegundosDepoisDoLogin) {
#ifdef _WIN32
  GTEST_SKIP() << "the paths are Linux's: absolute there, drive-relative on Windows";
#endif
  const auto entrada = EntradaDeInicioAutomatico("/opt/Kelmora PDV/ControleImpressaoKelmoraPDV",
                                                 "/srv/dados da loja");
  ASSERT_TRUE(entrada);
  // Both paths contain spaces, so both must be quoted. The line breaks at either end make the
  // match cover the whole line, with nothing before or after it.
  EXPECT_NE(entrada->find("\nExec=\"/opt/Kelmora PDV/ControleImpressaoKelmoraPDV\" --data-dir "
                          "\"/srv/dados da loja\"\n"),
            std::string::npos)
      << *entrada;
  EXPECT_EQ(entrada->rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << *entrada;
  EXPECT_NE(entrada->find("\nX-GNOME-Autostart-Delay=30\n"), std::string::npos) << *entrada;
  // The file name depends on the data root, so two roots on one machine do not overwrite each
  // other's entry.
  EXPECT_NE(NomeDaEntradaDeInicio("/srv/a"), NomeDaEntradaDeInicio("/srv/b"));
}

// The entry is written at the first start from a data root and never again: not over an entry
// the user changed, not after the user deleted it; a folder that cannot take it is told.
TEST(InicioAutomatico, GravadaUmaVezPorPastaDeDados) {
  enum class Antes { Nada, JaGravada, UsuarioApagou, PastaEArquivo };
  const struct {
    const char* caso;
    Antes antes;
    InicioAutomatico estado;
    bool entradaDepois;
    bool marcadorDepois;
  } casos[] = {
      {"primeira abertura", Antes::Nada, InicioAutomatico::Gravado, true, true},
      {"já gravada", Antes::JaGravada, InicioAutomatico::JaGravado, true, true},
      {"o usuário apagou a entrada", Antes::UsuarioApagou, InicioAutomatico::JaGravado, false,
       true},
      {"a pasta não pode ser criada", Antes::PastaEArquivo, InicioAutomatico::Falhou, false, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    TempDir dir;
    const platform::DataRoot raiz = dir.Raiz();
    const std::filesystem::path pasta = dir.Caminho() / "config" / "autostart";
    const std::filesystem::path programa = "/usr/bin/ControleImpressaoKelmoraPDV";
    const std::filesystem::path entrada = pasta / NomeDaEntradaDeInicio(raiz.Raiz());
    const std::filesystem::path marcador = raiz.PastaPrograma() / kMarcadorInicioAutomatico;
    // Both cases begin with a real first write, so the marker comes from the code under test and
    // not from the test.
    if (caso.antes == Antes::JaGravada || caso.antes == Antes::UsuarioApagou) {
      ASSERT_EQ(GravarInicioAutomaticoUmaVez(raiz, pasta, programa).estado,
                InicioAutomatico::Gravado);
      if (caso.antes == Antes::UsuarioApagou) {
        // Only the entry goes; the marker stays, and it alone must keep the next call from writing
        // again.
        std::filesystem::remove(entrada);
      } else {
        std::ofstream(entrada) << "alterada pelo usuário";
      }
    }
    if (caso.antes == Antes::PastaEArquivo) {
      // The parent has to exist for the plain file to be created; that file then stands where the
      // autostart folder should be made.
      std::filesystem::create_directories(pasta.parent_path());
      std::ofstream(pasta) << "um arquivo no lugar da pasta";
    }

    const ResultadoDoInicio r = GravarInicioAutomaticoUmaVez(raiz, pasta, programa);

    EXPECT_EQ(r.estado, caso.estado) << r.mensagem;
    EXPECT_EQ(std::filesystem::exists(entrada), caso.entradaDepois);
    // A failed write must leave no marker, otherwise the next start would take the entry as
    // already written.
    EXPECT_EQ(std::filesystem::exists(marcador), caso.marcadorDepois);
    if (caso.antes == Antes::Nada) {
      EXPECT_EQ(LerTudo(entrada), *EntradaDeInicioAutomatico(programa, raiz.Raiz()));
    }
    // The status alone would not show an overwrite, so the user's text is compared as well.
    if (caso.antes == Antes::JaGravada) {
      EXPECT_EQ(LerTudo(entrada), "alterada pelo usuário");
    }
    if (caso.estado == InicioAutomatico::Falhou) {
      EXPECT_NE(r.mensagem.find(pasta.string()), std::string::npos) << r.mensagem;
    }
  }
}

// With no autostart folder to write to, the outcome is a status of its own, and no marker is left
// behind.
TEST(InicioAutomatico, SemPastaDeInicioNaoGravaNada) {
  TempDir dir;
  EXPECT_EQ(GravarInicioAutomaticoUmaVez(dir.Raiz(), std::nullopt, "/usr/bin/x").estado,
            InicioAutomatico::SemLugar);
  EXPECT_FALSE(std::filesystem::exists(dir.Raiz().PastaPrograma() / kMarcadorInicioAutomatico));
}

}  // namespace
}  // namespace kelmora::app
