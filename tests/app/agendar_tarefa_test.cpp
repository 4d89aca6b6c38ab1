#include "app/cli/agendar_tarefa.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "app/cli/verificar_bibliotecas.h"
#include "platform/arquivo_de_texto.h"
#include "platform/recurso_do_programa.h"
#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

using testing::ArquivosSob;
using testing::LerTudo;
using testing::TempDir;

std::filesystem::path Dados() {
  const char* fonte = std::getenv("KELMORA_SOURCE_DIR");
  return std::filesystem::path(fonte != nullptr ? fonte : ".") / "tests" / "app" / "fixtures";
}

// Both files byte for byte for a folder with blanks and accented letters, as the shop installs
// it: the definition in UTF-16 LE with its mark, the batch in ASCII naming the definition through
// its own folder (cmd.exe reads batches in the OEM page), CR LF throughout.
TEST(AgendarTarefa, ArquivosIguaisAosGuardados) {
  EXPECT_EQ(ArquivoDaTarefa("C:\\Program Files\\Cantina São João\\"),
            LerTudo(Dados() / "KelmoraPDV.xml.golden"));
  EXPECT_EQ(ArquivoDeAgendamento("C:\\Program Files\\Cantina São João\\KelmoraPDV.xml"),
            LerTudo(Dados() / "AgendaTarefa.bat.golden"));
}

TEST(AgendarTarefa, DiretorioDeTrabalhoSubstituidoComoTextoXml) {
  const struct {
    std::string definicao;
    std::string pasta;
    std::string esperado;
  } casos[] = {
      {"<WorkingDirectory>C:\\x\\</WorkingDirectory>", "C:\\Loja",
       "<WorkingDirectory>C:\\Loja\\</WorkingDirectory>"},
      {"<WorkingDirectory>C:\\x\\</WorkingDirectory>", "C:\\Loja\\",
       "<WorkingDirectory>C:\\Loja\\</WorkingDirectory>"},
      {"<WorkingDirectory></WorkingDirectory>", "C:\\Lanches & <Cia>",
       "<WorkingDirectory>C:\\Lanches &amp; &lt;Cia&gt;\\</WorkingDirectory>"},
      {"<a><workingdirectory>1</WORKINGDIRECTORY><WorkingDirectory >2</WorkingDirectory></a>",
       "D:\\PDV",
       "<a><workingdirectory>D:\\PDV\\</WORKINGDIRECTORY><WorkingDirectory "
       ">D:\\PDV\\</WorkingDirectory></a>"},
      {"<WorkingDirectoryX>1</WorkingDirectoryX><WorkingDirectory/>", "D:\\PDV",
       "<WorkingDirectoryX>1</WorkingDirectoryX><WorkingDirectory/>"},
  };
  for (const auto& caso : casos) {
    EXPECT_EQ(ComDiretorioTrabalho(caso.definicao, caso.pasta), caso.esperado)
        << caso.definicao << " / " << caso.pasta;
  }
}

TEST(AgendarTarefa, CaminhoNoLoteNomeiaSempreOMesmoArquivo) {
  const std::string inicio =
      "schtasks /delete /f /tn \"KelmoraPDV\" \r\nschtasks /create /tn "
      "\"KelmoraPDV\" /XML \"";
  const struct {
    std::string caminho;
    std::optional<std::string> linhaFinal;  // after /XML, nothing when refused
  } casos[] = {
      {"C:\\PDV\\KelmoraPDV.xml", "C:\\PDV\\KelmoraPDV.xml\"\r\n"},
      {"C:\\Loja 100%\\KelmoraPDV.xml", "C:\\Loja 100%%\\KelmoraPDV.xml\"\r\n"},
      {"C:\\A & B ^ (1)\\KelmoraPDV.xml", "C:\\A & B ^ (1)\\KelmoraPDV.xml\"\r\n"},
      // Other letters than ASCII: the batch's own folder, whatever page cmd.exe reads it in.
      {"C:\\Cantina São João\\KelmoraPDV.xml", "%~dp0KelmoraPDV.xml\"\r\n"},
      {"C:\\Cantina 日本 100%\\KelmoraPDV.xml", "%~dp0KelmoraPDV.xml\"\r\n"},
      {"C:\\Ca\"nt\\KelmoraPDV.xml", std::nullopt},
      {"C:\\Ca\r\nnt\\KelmoraPDV.xml", std::nullopt},
  };
  for (const auto& caso : casos) {
    const auto lote = ArquivoDeAgendamento(caso.caminho);
    EXPECT_EQ(lote, caso.linhaFinal ? std::optional(inicio + *caso.linhaFinal) : std::nullopt)
        << caso.caminho;
  }
}

TEST(AgendarTarefa, Utf16IdaEVolta) {
  const std::string texto = "São João \xF0\x9F\x8D\x95\r\n";
  EXPECT_EQ(LerUtf16ComMarca(Utf16ComMarca(texto)), texto);
  EXPECT_EQ(LerUtf16ComMarca("<?xml"), std::nullopt);
  EXPECT_EQ(LerUtf16ComMarca("\xFF\xFE<"), std::nullopt);
}

// The start-up's two steps as the window runs them, at two starts in a row from one folder.
TEST(AgendarTarefa, UmaVezPorPastaDoPrograma) {
  enum class Antes { Nada, JaAgendada, LoteAntigo, DefinicaoApagada, PastaEArquivo };
  enum class Shell { Aceita, Recusa, Lanca };
  const struct {
    const char* nome;
    Antes antes;
    const char* subpasta;
    Shell shell;
    bool definicao;  // KelmoraPDV.xml written now, with the folder
    bool lote;       // AgendaTarefa.bat written now
    int pedidos;     // batches handed to the shell at this start
  } casos[] = {
      {"primeira abertura", Antes::Nada, "Cantina São João", Shell::Aceita, true, true, 1},
      {"elevação recusada", Antes::Nada, "PDV", Shell::Recusa, true, true, 1},
      {"o shell falha", Antes::Nada, "PDV", Shell::Lanca, true, true, 1},
      {"segunda abertura", Antes::JaAgendada, "PDV", Shell::Aceita, false, false, 0},
      {"lote de outra vez", Antes::LoteAntigo, "PDV", Shell::Aceita, true, true, 1},
      {"definição apagada", Antes::DefinicaoApagada, "PDV", Shell::Aceita, true, true, 1},
      {"letras de fora da página ANSI", Antes::Nada, "Loja 日本", Shell::Aceita, true, true, 1},
      {"pasta não gravável", Antes::PastaEArquivo, "PDV", Shell::Aceita, false, false, 0},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TempDir dir;
    const std::filesystem::path pasta = dir.Caminho() / caso.subpasta;
    const std::filesystem::path definicao = pasta / kArquivoDaTarefa;
    const std::filesystem::path lote = pasta / kArquivoDeAgendamento;
    std::vector<std::filesystem::path> pedidos;
    const ExecutarElevado shell = [&pedidos, &caso](const std::filesystem::path& arquivo) {
      pedidos.push_back(arquivo);
      if (caso.shell == Shell::Lanca) throw std::runtime_error("shell");
      return caso.shell == Shell::Aceita;
    };
    if (caso.antes == Antes::PastaEArquivo) {
      ASSERT_TRUE(platform::GravarArquivo(pasta, "um arquivo"));
    } else if (caso.antes != Antes::Nada) {
      AgendarTarefa(pasta, shell);
      ASSERT_EQ(pedidos.size(), 1u);
      pedidos.clear();
      std::filesystem::remove(lote);
      if (caso.antes == Antes::LoteAntigo) {
        std::filesystem::remove(definicao);
        ASSERT_TRUE(platform::GravarArquivo(lote, "echo antigo\r\n"));
      }
      if (caso.antes == Antes::DefinicaoApagada) std::filesystem::remove(definicao);
    }

    VerificarBibliotecas(pasta);
    AgendarTarefa(pasta, shell);

    EXPECT_EQ(pedidos, caso.pedidos ? std::vector{lote} : std::vector<std::filesystem::path>{});
    if (caso.definicao) {
      EXPECT_EQ(LerTudo(definicao), ArquivoDaTarefa(pasta.string()));
    } else if (caso.antes == Antes::JaAgendada) {
      EXPECT_TRUE(std::filesystem::exists(definicao));
    }
    EXPECT_EQ(std::filesystem::exists(lote), caso.lote);
    if (caso.lote) {
      EXPECT_EQ(LerTudo(lote), ArquivoDeAgendamento(definicao.string()));
    }
    // No runtime library is written beside the program: the build needs none.
    if (std::filesystem::is_directory(pasta)) {
      for (const auto& arquivo : ArquivosSob(pasta)) {
        EXPECT_TRUE(arquivo.filename() == kArquivoDaTarefa ||
                    arquivo.filename() == kArquivoDeAgendamento)
            << arquivo;
      }
    }
  }
}

// The definition the program carries is the repository's file, byte for byte: on Windows the
// RCDATA resource windres put into this very test program, elsewhere the bytes the build
// embedded. ExtrairRecurso writes them unchanged.
TEST(AgendarTarefa, RecursoIgualAoArquivoDoRepositorio) {
  const char* fonte = std::getenv("KELMORA_SOURCE_DIR");
  const std::filesystem::path arquivo = std::filesystem::path(fonte != nullptr ? fonte : ".") /
                                        "src" / "app" / "recursos" / "KelmoraPDV.xml";
  const std::string esperado = LerTudo(arquivo);
  ASSERT_GT(esperado.size(), 2u) << arquivo;
  EXPECT_EQ(platform::RecursoDoPrograma(kRecursoDaTarefa), esperado);
  EXPECT_EQ(platform::RecursoDoPrograma("restarefakelmorapdv"), esperado);
  EXPECT_EQ(platform::RecursoDoPrograma("RecursoQueNaoExiste"), std::nullopt);
  EXPECT_EQ(Utf16ComMarca(DefinicaoDaTarefa()), esperado);

  TempDir dir;
  const std::filesystem::path alvo = dir.Caminho() / "sub" / kArquivoDaTarefa;
  ASSERT_TRUE(ExtrairRecurso(alvo, kRecursoDaTarefa));
  EXPECT_EQ(LerTudo(alvo), esperado);
  EXPECT_FALSE(ExtrairRecurso(dir.Caminho() / "outro.bin", "RecursoQueNaoExiste"));
}

}  // namespace
}  // namespace kelmora::app
