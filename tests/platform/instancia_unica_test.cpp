#include "platform/instancia_unica.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kelmora::platform {
namespace {

// One holder of the lock file at a time, also within one process (another open of the file),
// and the lock goes with its holder; the folder is made when missing.
TEST(InstanciaUnica, UmDonoPorVezEALiberadaAoSair) {
  testing::TempDir dir;
  const auto arquivo = dir.Caminho() / "ControleImpressaoKelmoraPDV" / "trava.lock";
  auto primeira = TentarInstanciaUnica(arquivo);
  ASSERT_NE(primeira, nullptr);
  EXPECT_EQ(TentarInstanciaUnica(arquivo), nullptr);
  EXPECT_NE(TentarInstanciaUnica(dir.Caminho() / "outra.lock"), nullptr);
  primeira.reset();
  EXPECT_NE(TentarInstanciaUnica(arquivo), nullptr);
}

}  // namespace
}  // namespace kelmora::platform
