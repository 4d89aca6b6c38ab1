#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <stdexcept>

#include "configuracao_comum.h"
#include "harness/private_cupsd.h"
#include "support/temp_dir.h"

namespace kelmora::testing {
namespace {

// The picker over a private CUPS scheduler, through the system's spooler seam (CUPS here): its
// queues are what the dialog lists, a chosen one goes into the settings as "RAW:" and its
// name, and "Testar Impressão" hands the test page to that queue.
TEST(FImpressoraNoCups, ListsThePrivateSchedulersQueuesAndChoosesOne) {
  TempDir dir;
  std::unique_ptr<CupsdPrivado> cupsd;
  try {
    cupsd = std::make_unique<CupsdPrivado>(dir.Caminho() / "cups");
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no private CUPS scheduler here (scripts/setup installs cups): " << e.what();
  }
  // Raw queues whose device nobody listens on: the scheduler takes the documents anyway.
  cupsd->CriarFilaRaw("Caixa", "socket://127.0.0.1:9");
  cupsd->CriarFilaRaw("Cozinha", "socket://127.0.0.1:9");
  // Made after the scheduler: the engine thread's CUPS client reads CUPS_SERVER when it first
  // talks to one.
  const std::unique_ptr<platform::Spooler> spooler = platform::CriarSpoolerDoSistema();
  BancadaDaJanela b(app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0},
                    spooler.get(), nullptr);
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  auto* via = Achar<QSpinBox>(aba, "seVia");
  via->setValue(3);
  // The test page is printed with the receipt model selected on screen, not yet saved, rather
  // than the one the settings hold.
  b.motor->Executar([](app::Controlador& c) { c.Estado().configuracao.Modelo = "Epson"; }).get();
  Achar<QComboBox>(aba, "cbModelo")->setCurrentText(QStringLiteral("Elgin"));

  QTest::mouseClick(Achar<QToolButton>(aba, "SpeedButton1"), Qt::LeftButton);
  b.Sincronizar();
  gui::TFImpressora* dialogo = aba->DialogoDeImpressora();
  ASSERT_NE(dialogo, nullptr);
  EXPECT_FALSE(dialogo->PainelDeGrupos()->isVisible());
  QStringList listadas = Listadas(*dialogo);
  listadas.sort();
  EXPECT_EQ(listadas, (QStringList{QStringLiteral("Caixa"), QStringLiteral("Cozinha")}));

  // The test page goes to the queue: the spooler took it, so the operator is asked to look.
  const auto achadas =
      dialogo->ListaDeImpressoras()->findItems(QStringLiteral("Cozinha"), Qt::MatchExactly);
  ASSERT_EQ(achadas.size(), 1);
  dialogo->ListaDeImpressoras()->setCurrentItem(achadas[0]);
  QTest::mouseClick(Achar<QPushButton>(dialogo, "btnTestar"), Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(CaixasAbertas(b, QStringLiteral("Teste de Impressão")),
            QStringList{QStringLiteral("Verifique se saiu a impressão na impressora : "
                                       "RAW:Cozinha\r\nModelo : Elgin\r\n")});

  QTest::mouseClick(Achar<QPushButton>(dialogo, "btnComprovante"), Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(aba->DialogoDeImpressora(), nullptr);
  EXPECT_EQ(Achar<QLineEdit>(aba, "edtImpressora")->text(), QStringLiteral("RAW:Cozinha"));
  // The copies the operator set stay.
  EXPECT_EQ(via->value(), 3);
}

}  // namespace
}  // namespace kelmora::testing
