/*
 * Checks how the data root is chosen, which paths follow from it and how marker files switch its
 * flags. An explicit folder is used as given; without one, the environment variable decides. The
 * flags are asked of one object before and after files appear, so they must reflect the disk at
 * the time of the call.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/data_root.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

using testing::TempDir;

// Sets or, with nullptr, removes a variable of this process's environment.
void DefinirVariavel(const char* nome, const char* valor) {
#ifdef _WIN32
  // In the Windows C runtime, an empty value removes the variable.
  _putenv_s(nome, valor != nullptr ? valor : "");
#else
  if (valor != nullptr) {
    setenv(nome, valor, 1);
  } else {
    unsetenv(nome);
  }
#endif
}

TEST(DataRoot, DataDirMovesTheWholeRootTempIncluded) {
  TempDir dir;
  const DataRoot raiz = DataRoot::Resolver(dir.Caminho());
  EXPECT_EQ(raiz.Raiz(), dir.Caminho());
  EXPECT_EQ(raiz.Temp(), dir.Caminho() / "temp");
  EXPECT_EQ(raiz.PastaLog(), dir.Caminho() / "Log");
  EXPECT_EQ(raiz.ArquivoBanco(), dir.Caminho() / "ControleImpressaoKelmoraPDV" / "Banco.sqlite");
}

TEST(DataRoot, EnvironmentVariableGivesTheDefaultRoot) {
  TempDir dir;
  const char* antes = std::getenv("NORVADELIX_HOME");
  // Copied before the variable is changed, because the pointer from getenv may no longer be valid
  // afterwards. From then on the pointer serves only to tell whether the variable was set.
  const std::string guardado = antes ? antes : "";
  DefinirVariavel("NORVADELIX_HOME", dir.Caminho().string().c_str());
  const DataRoot raiz = DataRoot::Resolver(std::nullopt);
  // Restored before the checks, so that a failed one cannot leave the temporary folder in the
  // environment of later tests.
  DefinirVariavel("NORVADELIX_HOME", antes != nullptr ? guardado.c_str() : nullptr);
  EXPECT_EQ(raiz.Raiz(), dir.Caminho());
  EXPECT_EQ(raiz.Temp(), dir.Caminho() / "temp");
}

TEST(DataRoot, MarkersCountByExistenceWithoutRegardToCase) {
  TempDir dir;
  const DataRoot raiz = dir.Raiz();
  EXPECT_FALSE(raiz.LogDesabilitado());
  EXPECT_FALSE(raiz.MultiplasInstanciasPermitidas());
  EXPECT_FALSE(raiz.Homologacao());

  std::ofstream(dir.Caminho() / "DesabilitaLog.TXT");
  std::ofstream(dir.Caminho() / "MultiplasInstancias.txt");
  // An output stream does not create missing folders, and the third marker lives in the program's
  // folder, not in the root.
  std::filesystem::create_directories(raiz.PastaPrograma());
  std::ofstream(raiz.PastaPrograma() / "homologacao.txt");
  EXPECT_TRUE(raiz.LogDesabilitado());
  EXPECT_TRUE(raiz.MultiplasInstanciasPermitidas());
  EXPECT_TRUE(raiz.Homologacao());

  std::filesystem::remove(dir.Caminho() / "DesabilitaLog.TXT");
  EXPECT_FALSE(raiz.LogDesabilitado());
}

TEST(DataRoot, MissingRootHasNoMarkers) {
  // A folder that does not exist must read as having no marker, without an exception.
  const DataRoot raiz = DataRoot::Resolver(std::filesystem::path("/nonexistent/kelmora/root"));
  EXPECT_FALSE(raiz.LogDesabilitado());
  EXPECT_FALSE(raiz.Homologacao());
}

}  // namespace
}  // namespace kelmora::platform
