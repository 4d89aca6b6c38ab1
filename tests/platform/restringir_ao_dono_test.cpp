#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/restringir_ao_dono.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The mode as `ls -l` users read it: "0644".
std::string Modo(const fs::path& caminho) {
  char texto[8];
  std::snprintf(texto, sizeof texto, "%04o",
                static_cast<unsigned>(fs::symlink_status(caminho).permissions()));
  return texto;
}

void Definir(const fs::path& caminho, unsigned modo) {
  fs::permissions(caminho, static_cast<fs::perms>(modo));
}

// A data root as an older release left it, readable by everyone, with links to what is not
// the data's. The call sets the process's file mask, which stays in this test case's process
// (ctest runs each case alone).
TEST(RestringirAoDono, TightensTheRootWithoutFollowingLinksAndNewFilesAreOwnerOnly) {
#ifdef _WIN32
  GTEST_SKIP() << "the data root's access list is the installer's on Windows";
#endif
  const TempDir dir;
  const fs::path raiz = dir.Caminho() / "Norvadelix";
  const fs::path fora = dir.Caminho() / "fora";
  const fs::path mes = raiz / "Log" / "ControleImpressaoKelmoraPDV" / "202612";
  for (const fs::path& pasta : {raiz / "ControleImpressaoKelmoraPDV", mes, raiz / "temp",
                                raiz / "Portas", fora / "pasta"}) {
    fs::create_directories(pasta);
  }
  for (const fs::path& arquivo :
       {raiz / "ControleImpressaoKelmoraPDV" / "Banco.sqlite", mes / "1412.txt",
        raiz / "temp" / "logImpressora.txt", raiz / "atualizar.sh", fora / "segredo.txt",
        fora / "pasta" / "dentro.txt"}) {
    std::ofstream(arquivo) << "Ana Souza, Rua das Flores 120, 11987654321";
    Definir(arquivo, 0644);
  }
  Definir(raiz / "atualizar.sh", 0755);
  for (const fs::path& pasta : {raiz, raiz / "ControleImpressaoKelmoraPDV", raiz / "Log",
                                mes.parent_path(), mes, raiz / "temp", fora, fora / "pasta"}) {
    Definir(pasta, 0755);
  }
  fs::create_symlink(fora / "segredo.txt", raiz / "Portas" / "COM3");
  fs::create_directory_symlink(fora / "pasta", raiz / "ligada");

  RestringirAoDono(raiz);

  const struct {
    fs::path caminho;
    const char* modo;
  } casos[] = {
      {raiz, "0700"},
      {raiz / "ControleImpressaoKelmoraPDV", "0700"},
      {raiz / "ControleImpressaoKelmoraPDV" / "Banco.sqlite", "0600"},
      {mes, "0700"},
      {mes / "1412.txt", "0600"},
      {raiz / "temp", "0700"},
      {raiz / "temp" / "logImpressora.txt", "0600"},
      {raiz / "atualizar.sh", "0700"},  // the owner keeps what it had
      // What the links point at is not the data root's.
      {fora / "segredo.txt", "0644"},
      {fora / "pasta", "0755"},
      {fora / "pasta" / "dentro.txt", "0644"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(Modo(c.caminho), c.modo) << c.caminho;
  }
  EXPECT_TRUE(fs::is_symlink(raiz / "Portas" / "COM3"));

  std::ofstream(raiz / "temp" / "ImpressaoPedido.txt") << "--COMANDA--";
  fs::create_directories(raiz / "Log" / "BuscaPedido" / "202612");
  EXPECT_EQ(Modo(raiz / "temp" / "ImpressaoPedido.txt"), "0600");
  EXPECT_EQ(Modo(raiz / "Log" / "BuscaPedido" / "202612"), "0700");
}

}  // namespace
}  // namespace kelmora::platform
