#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/data_root.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

using testing::TempDir;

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
  const std::string guardado = antes ? antes : "";
  setenv("NORVADELIX_HOME", dir.Caminho().c_str(), 1);
  const DataRoot raiz = DataRoot::Resolver(std::nullopt);
  if (antes) {
    setenv("NORVADELIX_HOME", guardado.c_str(), 1);
  } else {
    unsetenv("NORVADELIX_HOME");
  }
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
  std::filesystem::create_directories(raiz.PastaPrograma());
  std::ofstream(raiz.PastaPrograma() / "homologacao.txt");
  EXPECT_TRUE(raiz.LogDesabilitado());
  EXPECT_TRUE(raiz.MultiplasInstanciasPermitidas());
  EXPECT_TRUE(raiz.Homologacao());

  std::filesystem::remove(dir.Caminho() / "DesabilitaLog.TXT");
  EXPECT_FALSE(raiz.LogDesabilitado());
}

TEST(DataRoot, MissingRootHasNoMarkers) {
  const DataRoot raiz = DataRoot::Resolver(std::filesystem::path("/nonexistent/kelmora/root"));
  EXPECT_FALSE(raiz.LogDesabilitado());
  EXPECT_FALSE(raiz.Homologacao());
}

}  // namespace
}  // namespace kelmora::platform
