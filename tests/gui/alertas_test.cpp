#include <gtest/gtest.h>

#include <QRect>

#include "bancada_da_janela.h"
#include "gui/f_mensagem_erro.h"

namespace kelmora::testing {
namespace {

const char* const kTitulos[] = {"Alerta Impressão KelmoraPDV", "Alerta Impressão Recibo KelmoraPDV",
                                "Alerta de Conexão KelmoraPDV"};
const char* const kTextos[] = {
    "Cozinha: impressora desligada\r\nComanda 7",
    "Recibo do pedido 500\r\nPorta TCP:10.0.0.9:9100\r\nsem resposta",
    "Sem conexao de internet",
};

// Three alerts raised by the engine, as a failing cycle raises them, with polling on.
void TresAlertas(BancadaDaJanela& b) {
  b.janela->Botao(QStringLiteral("imgComanda"))->click();
  b.motor->Executar([](app::Controlador& c) {
    for (int i = 0; i < 3; ++i)
      c.Estado().Console().MostrarAlerta({kTextos[i], kTitulos[i], kTextos[i]});
  });
  b.Sincronizar();
}

QString Q(const char* texto) {
  return QString::fromUtf8(texto);
}

// Each raise opens its own 300 x 150 pop-up on top, with its caption, text and two buttons,
// and none hides another.
TEST(Alertas, EachRaiseOpensItsOwnPopUpAndTheyStayReadable) {
  BancadaDaJanela b;
  TresAlertas(b);
  const QList<gui::JanelaDeAlerta*> abertos = b.janela->Alertas().Abertos();
  ASSERT_EQ(abertos.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    gui::JanelaDeAlerta* alerta = abertos[i];
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_EQ(alerta->size(), QSize(300, 150));
    EXPECT_TRUE(alerta->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(alerta->windowTitle(), Q(kTitulos[i]));
    EXPECT_EQ(alerta->Texto(), Q(kTextos[i]));
    EXPECT_EQ(alerta->BotaoCiente()->text(), QStringLiteral("Ciente"));
    EXPECT_EQ(alerta->BotaoIgnorar()->text(), QStringLiteral("Ignorar"));
    for (int j = 0; j < i; ++j) {
      EXPECT_FALSE(alerta->geometry().intersects(abertos[j]->geometry())) << "over " << j;
    }
  }
}

// "Ciente" on the second of three: all close, one log line with its text, the window shows,
// polling stops, one error dialog with that alert's lines and the advice; "Confirmar" restarts
// polling and the delayed hide.
TEST(Alertas, CienteOnTheSecondClosesAllOpensTheDialogAndStopsPollingUntilConfirmar) {
  BancadaDaJanela b;
  TresAlertas(b);
  ASSERT_TRUE(b.Consultando());
  b.janela->hide();
  b.janela->Alertas().Abertos()[1]->BotaoCiente()->click();
  b.Sincronizar();

  EXPECT_TRUE(b.janela->Alertas().Abertos().isEmpty());
  EXPECT_EQ(b.Log("Janela de Alerta"),
            std::vector<std::string>{std::string("Ciente do erro ") + kTextos[1]});
  EXPECT_TRUE(b.janela->isVisible());
  EXPECT_FALSE(b.Consultando());
  EXPECT_FALSE(b.janela->TimerMinimiza().isActive());
  const QList<gui::TFMensagemErro*> dialogos = b.janela->findChildren<gui::TFMensagemErro*>();
  ASSERT_EQ(dialogos.size(), 1);
  gui::TFMensagemErro* dialogo = dialogos[0];
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Mensagem de Erro"));
  const QStringList esperado = {
      QStringLiteral("Recibo do pedido 500"),
      QStringLiteral("Porta TCP:10.0.0.9:9100"),
      QStringLiteral("sem resposta"),
      QString(116, QLatin1Char('-')),
      QStringLiteral("Possivel soluções de Impressão: "),
      QStringLiteral("1 - Verifique se a impressora esta ligada."),
      QStringLiteral("2 - Verifique se tem papel."),
      QStringLiteral("3 - Verifique se não tem nenhuma luz laranja acesa/piscando na impressora. "
                     "O qual indica problema."),
      QStringLiteral("4 - Verifique se o cabo USB esta conectado. ( Caso for local )."),
      QStringLiteral(
          "5 - Verifique se o cabo REDE esta conectado. ( Caso a impressora for por IP )."),
      QStringLiteral("6 - Verifique se a impressora esta instada corretamente. ( Caso for por "
                     "Mapeamento )."),
      QString(116, QLatin1Char('-')),
      QStringLiteral("Possivel soluções de Conexão: "),
      QStringLiteral("1 - Verifique se esta com acesso a internet."),
  };
  EXPECT_EQ(dialogo->Linhas(), esperado);

  dialogo->BotaoConfirmar()->click();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->findChildren<gui::TFMensagemErro*>().isEmpty());
  EXPECT_TRUE(b.Consultando());
  EXPECT_TRUE(b.janela->TimerMinimiza().isActive());
  EXPECT_EQ(b.Log("Janela de Alerta").size(), 1u);
}

// "Ignorar" on one of three, for each of them: only that one closes, one log line with its
// text, no dialog, and polling never stops.
TEST(Alertas, IgnorarClosesOnlyThatOneAndPollingGoesOn) {
  for (int ignorado = 0; ignorado < 3; ++ignorado) {
    SCOPED_TRACE(ignorado);
    BancadaDaJanela b;
    TresAlertas(b);
    b.janela->Alertas().Abertos()[ignorado]->BotaoIgnorar()->click();
    b.Sincronizar();

    QStringList restantes;
    for (gui::JanelaDeAlerta* alerta : b.janela->Alertas().Abertos()) {
      EXPECT_TRUE(alerta->isVisible());
      restantes << alerta->Texto();
    }
    QStringList esperado;
    for (int i = 0; i < 3; ++i) {
      if (i != ignorado) esperado << Q(kTextos[i]);
    }
    EXPECT_EQ(restantes, esperado);
    EXPECT_EQ(b.Log("Janela de Alerta"),
              std::vector<std::string>{std::string("Ignorou o erro ") + kTextos[ignorado]});
    EXPECT_TRUE(b.janela->findChildren<gui::TFMensagemErro*>().isEmpty());
    EXPECT_TRUE(b.Consultando());
  }
}

}  // namespace
}  // namespace kelmora::testing
