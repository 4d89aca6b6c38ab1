#include <gtest/gtest.h>

#include <fstream>

#include "platform/apagar_logs_antigos.h"
#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

// Three days kept on 16/12/2026: today and the two days before; older day files of every
// program go, with the month folders they leave empty; anything else stays.
TEST(ApagarLogsAntigos, KeepsTheDaysAskedForAndLeavesOtherFilesAlone) {
  testing::TempDir dir;
  const std::filesystem::path log = dir.Caminho() / "Log";
  struct Arquivo {
    const char* caminho;
    bool fica;
  };
  const Arquivo arquivos[] = {
      {"ControleImpressaoKelmoraPDV/202612/1612.txt", true},
      {"ControleImpressaoKelmoraPDV/202612/1512.txt", true},
      {"ControleImpressaoKelmoraPDV/202612/1412.txt", true},
      {"ControleImpressaoKelmoraPDV/202612/1312.txt", false},
      {"ControleImpressaoKelmoraPDV/202611/3011.txt", false},
      {"BuscaPedido/202612/0112.txt", false},
      {"BuscaPedido/202612/notas.txt", true},  // not a day file
      {"BuscaPedido/202612/3102.txt", true},   // not a date of that month
      {"BuscaPedido/backup/0101.txt", true},   // not a month folder
  };
  for (const Arquivo& a : arquivos) {
    std::filesystem::create_directories((log / a.caminho).parent_path());
    std::ofstream(log / a.caminho) << "x";
  }
  EXPECT_EQ(ApagarLogsAntigos(log, 3, {2026, 12, 16, 10, 0, 0, 0}), 3);
  for (const Arquivo& a : arquivos) {
    EXPECT_EQ(std::filesystem::exists(log / a.caminho), a.fica) << a.caminho;
  }
  EXPECT_FALSE(std::filesystem::exists(log / "ControleImpressaoKelmoraPDV/202611"));
  // Off: nothing deleted.
  EXPECT_EQ(ApagarLogsAntigos(log, 0, {2027, 12, 16, 10, 0, 0, 0}), 0);
  EXPECT_TRUE(std::filesystem::exists(log / "ControleImpressaoKelmoraPDV/202612/1612.txt"));
}

}  // namespace
}  // namespace kelmora::platform
