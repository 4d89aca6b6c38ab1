#include <gtest/gtest.h>

#include <QLabel>
#include <QRect>
#include <string>
#include <vector>

#include "bancada_da_janela.h"
#include "gui/f_mensagem_erro.h"
#include "gui/manter_na_tela.h"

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
// text, no dialog, and polling never stops; the next pop-up takes the place it left, inside the
// screen's available area and over none of the others.
TEST(Alertas, IgnorarClosesOnlyThatOneAndPollingGoesOn) {
  for (int ignorado = 0; ignorado < 3; ++ignorado) {
    SCOPED_TRACE(ignorado);
    BancadaDaJanela b;
    TresAlertas(b);
    const QPoint lugarLivre = b.janela->Alertas().Abertos()[ignorado]->pos();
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

    // The place it left is taken by the next one: the stack keeps no gap and nothing overlaps.
    b.motor->Executar([](app::Controlador& c) {
      c.Estado().Console().MostrarAlerta({"nova", "Alerta Impressão KelmoraPDV", "Bar: sem papel"});
    });
    b.Sincronizar();
    const QList<gui::JanelaDeAlerta*> abertos = b.janela->Alertas().Abertos();
    ASSERT_EQ(abertos.size(), 3);
    EXPECT_EQ(abertos.back()->pos(), lugarLivre);
    const QRect area = gui::AreaDaTela(*abertos[0]);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(area.contains(abertos[i]->frameGeometry())) << i;
      for (int j = 0; j < i; ++j) {
        EXPECT_FALSE(abertos[i]->geometry().intersects(abertos[j]->geometry())) << i << " " << j;
      }
    }
  }
}

// Alerts of one key are one fault going on: what the engine raises for them, and what the
// operator answers, in order.
struct Passo {
  enum class Tipo { Levantar, Ciente, Ignorar };
  Tipo tipo;
  const char* chave = "";
  const char* texto = "";
  int alvo = 0;  // the answered pop-up's place among the open ones
};

Passo Levantar(const char* chave, const char* texto) {
  return {Passo::Tipo::Levantar, chave, texto, 0};
}
Passo Responder(Passo::Tipo resposta, int alvo) {
  return {resposta, "", "", alvo};
}
constexpr Passo::Tipo kCiente = Passo::Tipo::Ciente;
constexpr Passo::Tipo kIgnorar = Passo::Tipo::Ignorar;

struct CasoDeChave {
  const char* nome;
  std::vector<Passo> passos;
  // The texts of the pop-ups open at the end, first opened first.
  std::vector<std::string> abertos;
  // The answers' lines in the activity log.
  std::vector<std::string> log;
};

const char* const kCozinha1 =
    "Comanda : 7\r\nImpressora : TCP:10.0.0.8:9100\r\nTickets aguardando: 1";
const char* const kCozinha2 =
    "Comanda : 7\r\nImpressora : TCP:10.0.0.8:9100\r\nTickets aguardando: 2";
const char* const kRecibo1 = "Recibo Pedido : 500\r\nTickets aguardando: 1";
const char* const kRecibo2 = "Recibo Pedido : 500\r\nTickets aguardando: 2";

// The pop-ups open, each visible, under its caption, showing its text (one line per CR LF),
// none over another.
void ConferirAbertos(BancadaDaJanela& b, const std::vector<std::string>& esperados) {
  const QList<gui::JanelaDeAlerta*> abertos = b.janela->Alertas().Abertos();
  ASSERT_EQ(static_cast<std::size_t>(abertos.size()), esperados.size());
  for (qsizetype i = 0; i < abertos.size(); ++i) {
    SCOPED_TRACE(i);
    gui::JanelaDeAlerta* alerta = abertos[i];
    const QString texto = QString::fromStdString(esperados[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_EQ(alerta->windowTitle(), Q(kTitulos[0]));
    EXPECT_EQ(alerta->Texto(), texto);
    const QLabel* mostrado = alerta->findChild<QLabel*>(QStringLiteral("texto"));
    ASSERT_NE(mostrado, nullptr);
    EXPECT_EQ(mostrado->text(),
              QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    for (qsizetype j = 0; j < i; ++j) {
      EXPECT_FALSE(alerta->geometry().intersects(abertos[j]->geometry())) << "over " << j;
    }
  }
}

// A raise whose key is that of an open pop-up shows its text in that pop-up; any other raise,
// and every raise without a key, opens a new one. Once the operator answered a pop-up, its key
// opens a new one again.
TEST(Alertas, ARaiseOfAnOpenKeyUpdatesThatPopUpAndEveryOtherRaiseOpensOne) {
  const std::string ignorou = "Ignorou o erro ";
  const std::string ciente = "Ciente do erro ";
  const std::vector<CasoDeChave> casos = {
      {"SameKeyTwice",
       {Levantar("cozinha", kCozinha1), Levantar("cozinha", kCozinha2)},
       {kCozinha2},
       {}},
      {"TwoKeys",
       {Levantar("cozinha", kCozinha1), Levantar("recibo", kRecibo1),
        Levantar("cozinha", kCozinha2)},
       {kCozinha2, kRecibo1},
       {}},
      {"EmptyKeyTwice",
       {Levantar("", kCozinha1), Levantar("", kCozinha1)},
       {kCozinha1, kCozinha1},
       {}},
      {"IgnorarThenSameKey",
       {Levantar("cozinha", kCozinha1), Responder(kIgnorar, 0), Levantar("cozinha", kCozinha2)},
       {kCozinha2},
       {ignorou + kCozinha1}},
      {"IgnorarLogsTheLatestText",
       {Levantar("cozinha", kCozinha1), Levantar("cozinha", kCozinha2), Responder(kIgnorar, 0)},
       {},
       {ignorou + kCozinha2}},
      {"IgnorarOneKeyKeepsTheOther",
       {Levantar("cozinha", kCozinha1), Levantar("recibo", kRecibo1), Responder(kIgnorar, 0),
        Levantar("recibo", kRecibo2), Levantar("cozinha", kCozinha2)},
       {kRecibo2, kCozinha2},
       {ignorou + kCozinha1}},
      {"CienteThenSameKey",
       {Levantar("cozinha", kCozinha1), Levantar("recibo", kRecibo1), Responder(kCiente, 1),
        Levantar("cozinha", kCozinha2)},
       {kCozinha2},
       {ciente + kRecibo1}},
  };
  for (const CasoDeChave& caso : casos) {
    SCOPED_TRACE(caso.nome);
    BancadaDaJanela b;
    for (std::size_t p = 0; p < caso.passos.size(); ++p) {
      SCOPED_TRACE(p);
      const Passo& passo = caso.passos[p];
      const QList<gui::JanelaDeAlerta*> antes = b.janela->Alertas().Abertos();
      if (passo.tipo == Passo::Tipo::Levantar) {
        b.motor
            ->Executar([&passo](app::Controlador& c) {
              c.Estado().Console().MostrarAlerta({passo.chave, kTitulos[0], passo.texto});
            })
            .get();
        b.Sincronizar();
        // A raise never closes nor replaces a pop-up: at most one joins the open ones.
        const QList<gui::JanelaDeAlerta*> depois = b.janela->Alertas().Abertos();
        ASSERT_GE(depois.size(), antes.size());
        ASSERT_LE(depois.size(), antes.size() + 1);
        EXPECT_EQ(depois.mid(0, antes.size()), antes);
      } else {
        ASSERT_LT(passo.alvo, antes.size());
        gui::JanelaDeAlerta* alvo = antes[passo.alvo];
        (passo.tipo == Passo::Tipo::Ciente ? alvo->BotaoCiente() : alvo->BotaoIgnorar())->click();
        b.Sincronizar();
      }
    }
    ConferirAbertos(b, caso.abertos);
    EXPECT_EQ(b.Log("Janela de Alerta"), caso.log);
  }
}

}  // namespace
}  // namespace kelmora::testing
