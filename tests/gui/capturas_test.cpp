#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "gui/aba_configuracao.h"
#include "loja_na_janela.h"

namespace kelmora::testing {
namespace {

// The README's pictures of each view, taken from the window over the shop's scenario after one
// "Refresh" (so the histories have rows), into capturas/ in the working folder (beside the
// tests under ctest). Each view must be the one tab shown before its picture is taken.
TEST(CapturasDaJanela, EachViewIsShownAndPictured) {
  const QString pasta = QDir::current().filePath(QStringLiteral("capturas"));
  ASSERT_TRUE(QDir().mkpath(pasta));
  LojaNaJanela loja;
  loja.b.janela->resize(1100, 700);
  // The shop's settings were saved through the engine: the settings view shows them as at the
  // next start.
  loja.b.janela->Configuracao()->CarregarDoMotor();
  loja.b.Sincronizar();

  struct Vista {
    const char* botao;
    const char* aba;
    const char* arquivo;
  };
  for (const Vista& v : {Vista{"imgConfiguracao", "tbConfiguracao", "configuracao.png"},
                         Vista{"imgComanda", "tbComanda", "comandas-pendentes.png"},
                         Vista{"imgImprimir", "tbImpressao", "comandas-impressos.png"},
                         Vista{"imgPedidos", "tbPedidos", "pedidos-pendentes.png"},
                         Vista{"Image1", "tbPedidosImpressao", "pedidos-impressos.png"},
                         Vista{"imgLog", "tbLog", "log.png"}}) {
    SCOPED_TRACE(v.botao);
    loja.Clicar(v.botao);
    loja.b.Sincronizar();
    ASSERT_EQ(loja.b.janela->AbasVisiveis(), QStringList{QString::fromUtf8(v.aba)});
    const QString arquivo = QDir(pasta).filePath(QString::fromUtf8(v.arquivo));
    ASSERT_TRUE(loja.b.janela->grab().save(arquivo, "PNG")) << arquivo.toStdString();
    EXPECT_EQ(QImage(arquivo).size(), loja.b.janela->size());
  }
}

}  // namespace
}  // namespace kelmora::testing
