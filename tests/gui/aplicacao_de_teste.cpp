#include <gtest/gtest.h>

#include <memory>

#include "bancada_da_janela.h"
#include "gui/traducoes.h"

namespace kelmora::testing {

namespace {

// Qt's application object lives between the first test and the last: destroyed among the
// process's exit-time statics, after some of Qt's own, it would crash the program at its end.
class AmbienteQt final : public ::testing::Environment {
 public:
  void SetUp() override {
    aplicacao_ = std::make_unique<QApplication>(argc_, argv_);
    // As the program does: Qt's own buttons in Portuguese.
    gui::CarregarTraducoes(*aplicacao_);
  }
  void TearDown() override { aplicacao_.reset(); }

 private:
  int argc_ = 1;
  char nome_[9] = "test_gui";
  char* argv_[2] = {nome_, nullptr};
  std::unique_ptr<QApplication> aplicacao_;
};

[[maybe_unused]] ::testing::Environment* const kAmbienteQt =
    ::testing::AddGlobalTestEnvironment(new AmbienteQt);

}  // namespace

QApplication& AplicacaoDeTeste() {
  return *static_cast<QApplication*>(QCoreApplication::instance());
}

}  // namespace kelmora::testing
