#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "bancada_da_janela.h"
#include "gui/icone_de_notificacao.h"
#include "gui/janela_de_alerta.h"

namespace kelmora::testing {
namespace {

const QString kEmPausa = QStringLiteral("Em Pausa para reimpressão manual.");
// Followed by the time of the next cycle, "(HH:MM:SS)".
const QString kAguardando = QStringLiteral("Aguardando próxima consulta (");
const QString kConfiguracaoAberta =
    QStringLiteral("Consulta em pausa enquanto a Configuração está aberta.");

// The window as it opens: the side bar's buttons in order with their captions and hints, the
// header labels, the six tabs, and the first configuration's settings view.
TEST(JanelaPrincipal, OpensWithItsButtonsTabsAndTheSettingsViewOnAFirstRun) {
  BancadaDaJanela b;
  struct Botao {
    const char* nome;
    const char* legenda;
    const char* dica;
  };
  const Botao botoes[] = {
      {"imgAtualizar", "Refresh", "Atualizar"},
      {"imgConfiguracao", "Configuração", "Configuração"},
      {"imgComanda", "Comandas Pendentes", ""},
      {"imgImprimir", "Comandas Impressos", ""},
      {"imgPedidos", "Pedidos Pendentes", ""},
      {"Image1", "Pedidos Impressos", ""},
      {"imgLog", "Log", ""},
      {"imgSair", "Sair", "Sair"},
  };
  int acima = -1;
  for (const Botao& esperado : botoes) {
    QToolButton* botao = b.janela->Botao(QString::fromUtf8(esperado.nome));
    ASSERT_NE(botao, nullptr) << esperado.nome;
    EXPECT_EQ(botao->text(), QString::fromUtf8(esperado.legenda)) << esperado.nome;
    EXPECT_EQ(botao->toolTip(), QString::fromUtf8(esperado.dica)) << esperado.nome;
    EXPECT_FALSE(botao->icon().isNull()) << esperado.nome;
    // Top to bottom in this order.
    const int y = botao->mapTo(b.janela.get(), QPoint(0, 0)).y();
    EXPECT_GT(y, acima) << esperado.nome;
    acima = y;
  }
  EXPECT_TRUE(b.janela->windowTitle().startsWith(
      QStringLiteral("Controlador Impressão KelmoraPDV Release ")))
      << b.janela->windowTitle().toStdString();
  EXPECT_EQ(b.janela->LabelEmpresa()->text(), QStringLiteral("Nome Da Empresa"));
  // A first run: the settings view alone, polling off.
  EXPECT_EQ(b.janela->Titulo(), QStringLiteral("Configuração"));
  EXPECT_EQ(b.janela->AbasVisiveis(), QStringList{QStringLiteral("tbConfiguracao")});
  EXPECT_FALSE(b.Consultando());
}

// Each navigation button, pressed in this order: the status line (a paused view says why, a
// polling one when the next cycle comes), the title, the one visible
// tab, the polling switch after it, and the click's activity log line. "unchanged" and "on if
// it was off" show through the order: a pending-orders view after a printed one stays paused,
// after the pending comandas keeps polling.
TEST(JanelaPrincipal, EachNavigationButtonSetsStatusTitleTabAndPolling) {
  struct Caso {
    const char* botao;
    QString status;
    const char* titulo;
    const char* aba;
    bool consultando;
    const char* passo;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"imgImprimir", kEmPausa, "Comandas Impressos", "tbImpressao", false, "imgImprimirClick",
       "Clicou no botao \"Comandas Impressos\""},
      {"imgPedidos", kEmPausa, "Pedidos Pendentes", "tbPedidos", false, "imgImprimirClick",
       "Clicou no botao \"Pedidos Pendentes\""},
      {"imgComanda", kAguardando, "Comandas Pendentes", "tbComanda", true, "imgComandaClick",
       "Clicou no botao \"Comandas Pendentes\""},
      {"imgPedidos", kAguardando, "Pedidos Pendentes", "tbPedidos", true, "imgImprimirClick",
       "Clicou no botao \"Pedidos Pendentes\""},
      {"imgConfiguracao", kConfiguracaoAberta, "Configuração", "tbConfiguracao", false,
       "imgConfiguracaoClick", "Clicou no botao \"Configuracao\""},
      {"imgLog", kAguardando, "Registros de LOG", "tbLog", true, "imgLogClick",
       "Clicou no botao \"Log\""},
      {"Image1", kEmPausa, "Pedidos Impressos", "tbPedidosImpressao", false, "imgImprimirClick",
       "Clicou no botao \"Pedidos Impressos\""},
      {"imgLog", kAguardando, "Registros de LOG", "tbLog", true, "imgLogClick",
       "Clicou no botao \"Log\""},
  };
  BancadaDaJanela b;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.botao);
    b.janela->Botao(QString::fromUtf8(c.botao))->click();
    b.Sincronizar();
    EXPECT_TRUE(b.janela->Status().startsWith(c.status)) << b.janela->Status().toStdString();
    EXPECT_EQ(b.janela->Titulo(), QString::fromUtf8(c.titulo));
    EXPECT_EQ(b.janela->AbasVisiveis(), QStringList{QString::fromUtf8(c.aba)});
    EXPECT_EQ(b.janela->AbaAtiva(), QString::fromUtf8(c.aba));
    EXPECT_EQ(b.Consultando(), c.consultando);
    const auto linhas = b.Log(c.passo);
    ASSERT_FALSE(linhas.empty());
    EXPECT_EQ(linhas.back(), c.mensagem);
  }
}

// What the engine says from its thread reaches the window only through the GUI thread's event
// queue: nothing has changed when the engine's call returns, everything has once the window
// takes its events.
TEST(JanelaPrincipal, EngineCallsReachTheWindowQueuedOnItsThread) {
  BancadaDaJanela b;
  b.motor
      ->Executar([](app::Controlador& c) {
        platform::Console& console = c.Estado().Console();
        console.AtualizarStatus("Processando Pedidos...");
        console.AdicionarLinhaLog("14/12/2026 16:03:18 : BuscarDadosPedidos");
        console.AtualizarEmpresa("Cantina Kelmora", "Kelmora Alimentos Ltda", "12.345.678/0001-90");
        console.MostrarMensagem("Aviso do Sistema", "Configuração salva.");
      })
      .get();
  EXPECT_NE(b.janela->Status(), QStringLiteral("Processando Pedidos..."));
  EXPECT_EQ(b.janela->LabelEmpresa()->text(), QStringLiteral("Nome Da Empresa"));

  QCoreApplication::processEvents();
  EXPECT_EQ(b.janela->Status(), QStringLiteral("Processando Pedidos..."));
  EXPECT_EQ(b.janela->LogDeTela()->toPlainText(),
            QStringLiteral("14/12/2026 16:03:18 : BuscarDadosPedidos"));
  EXPECT_EQ(b.janela->LabelEmpresa()->text(), QStringLiteral("Cantina Kelmora"));
  const QList<QMessageBox*> caixas = b.janela->findChildren<QMessageBox*>();
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_EQ(caixas[0]->windowTitle(), QStringLiteral("Aviso do Sistema"));
  EXPECT_EQ(caixas[0]->text(), QStringLiteral("Configuração salva."));
  EXPECT_TRUE(caixas[0]->isVisible());
}

// The three ways out ask the same question; Yes logs "Fechou o Sistema" and ends the program,
// No leaves everything as it was (the close button's close is cancelled).
TEST(JanelaPrincipal, EveryExitAsksTheQuestionAndOnlyYesEnds) {
  enum class Saida { BotaoSair, Fechar, MenuDoIcone };
  struct Caso {
    Saida saida;
    const char* nome;
    bool resposta;
    std::vector<std::string> cliques;  // "imgSairClick" lines before the question
  };
  const Caso casos[] = {
      {Saida::BotaoSair, "Sair", true, {"Clicou no botao \"Sair\""}},
      {Saida::BotaoSair, "Sair", false, {"Clicou no botao \"Sair\""}},
      {Saida::Fechar, "X", true, {"Clicou no botao \"X\""}},
      {Saida::Fechar, "X", false, {"Clicou no botao \"X\""}},
      {Saida::MenuDoIcone, "Sair2", true, {}},
      {Saida::MenuDoIcone, "Sair2", false, {}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.nome) + (c.resposta ? " Yes" : " No"));
    BancadaDaJanela b;
    b.resposta = c.resposta;
    if (c.saida == Saida::BotaoSair) b.janela->Botao(QStringLiteral("imgSair"))->click();
    if (c.saida == Saida::Fechar) b.janela->close();
    if (c.saida == Saida::MenuDoIcone) b.janela->AcaoSair()->trigger();
    b.Sincronizar();

    ASSERT_EQ(b.perguntas.size(), 1u);
    EXPECT_EQ(b.perguntas[0].titulo, QStringLiteral("Aviso do Sistema"));
    EXPECT_EQ(
        b.perguntas[0].texto,
        QStringLiteral("Deseja fechar o sistema? Ao fechar vai parar impressões das comandas"));
    std::vector<std::string> esperado = c.cliques;
    if (c.resposta) esperado.push_back("Fechou o Sistema");
    EXPECT_EQ(b.Log("imgSairClick"), esperado);
    EXPECT_EQ(b.encerrado, c.resposta ? 1 : 0);
    // The window is never closed by the question itself: No keeps it, Yes ends the program.
    EXPECT_TRUE(b.janela->isVisible());
  }
}

// The program's own ending: "Sair" answered Yes ends the running event loop (the close of the
// windows that ending could start must not ask the question again and hold it open).
TEST(JanelaPrincipal, SairAnsweredYesEndsTheEventLoop) {
  BancadaDaJanela b(true);
  b.resposta = true;
  QTimer::singleShot(0, b.janela.get(),
                     [&b] { b.janela->Botao(QStringLiteral("imgSair"))->click(); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_EQ(b.perguntas.size(), 1u);
  EXPECT_EQ(b.Log("imgSairClick").back(), "Fechou o Sistema");
}

// Qt's own texts in Portuguese, as the program loads them: the questions' buttons and a
// field's right-click menu.
TEST(JanelaPrincipal, QtsOwnButtonsAndMenusSpeakPortuguese) {
  QMessageBox pergunta(QMessageBox::Question, QStringLiteral("Aviso do Sistema"),
                       QStringLiteral("Deseja sair?"), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(pergunta.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
  EXPECT_EQ(pergunta.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Não"));

  QLineEdit campo;
  const std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
  QStringList textos;
  for (const QAction* acao : menu->actions()) {
    if (!acao->isSeparator()) textos << acao->text().remove(u'&').section(u'\t', 0, 0);
  }
  for (const char* ingles : {"Undo", "Cut", "Copy", "Paste", "Select All"}) {
    EXPECT_FALSE(textos.contains(QString::fromUtf8(ingles))) << textos.join(u',').toStdString();
  }
  EXPECT_TRUE(textos.contains(QStringLiteral("Copiar"))) << textos.join(u',').toStdString();
}

// The first configuration's greeting: modal to the window, and the delayed hide waits for it
// (the window stays in view while it is open, and hides 3 s after it closed).
TEST(JanelaPrincipal, TheGreetingIsModalAndTheHideWaitsForIt) {
  BancadaDaJanela b(BancadaDaJanela::ComAreaDeNotificacao{});
  ASSERT_TRUE(b.janela->TemIcone());
  b.motor->Executar([](app::Controlador& c) {
    c.Estado().Console().MostrarMensagem("Aviso do Sistema",
                                         "Cantina da Nona configurada com sucesso.");
  });
  b.Sincronizar();
  const QList<QMessageBox*> caixas = b.janela->MensagensAbertas();
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_EQ(caixas[0]->text(), QStringLiteral("Cantina da Nona configurada com sucesso."));
  EXPECT_EQ(caixas[0]->windowModality(), Qt::WindowModal);
  EXPECT_EQ(caixas[0]->parentWidget(), b.janela.get());

  // The 3 s are up while the box is open: the window stays.
  b.janela->TimerMinimizaTimer();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->isVisible());

  caixas[0]->accept();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->MensagensAbertas().isEmpty());
  EXPECT_TRUE(b.janela->TimerMinimiza().isActive());
  EXPECT_GT(b.janela->TimerMinimiza().remainingTime(), 2000);
}

// The notification-area icon and the status line at a glance: printing, paused by a view, with
// open alerts (counted in the status line too), and the last ticket in the tooltip.
TEST(JanelaPrincipal, TrayIconAndStatusTellPausedAlertsAndTheLastTicket) {
  using Situacao = gui::IconeDeNotificacao::Situacao;
  BancadaDaJanela b(BancadaDaJanela::ComAreaDeNotificacao{});
  const gui::IconeDeNotificacao& icone = b.janela->Icone();
  EXPECT_TRUE(icone.Dica().contains(QStringLiteral("Nenhum ticket impresso desde a abertura")))
      << icone.Dica().toStdString();

  b.janela->Botao(QStringLiteral("imgComanda"))->click();
  b.Sincronizar();
  EXPECT_EQ(icone.Atual(), Situacao::Imprimindo);
  b.janela->Botao(QStringLiteral("imgImprimir"))->click();
  b.Sincronizar();
  EXPECT_EQ(icone.Atual(), Situacao::EmPausa);
  b.janela->Botao(QStringLiteral("imgComanda"))->click();
  b.Sincronizar();

  b.motor->Executar([](app::Controlador& c) {
    c.Estado().Console().TicketImpresso(platform::LocalDateTime{2026, 12, 18, 12, 34, 56, 0},
                                        "TCP:10.0.0.5:9100");
    c.Estado().Console().MostrarAlerta(
        {"cozinha", "Alerta Impressão KelmoraPDV", "Cozinha: impressora desligada"});
    c.Estado().Console().MostrarAlerta(
        {"bar", "Alerta Impressão KelmoraPDV", "Bar: impressora desligada"});
  });
  b.Sincronizar();
  EXPECT_EQ(icone.Atual(), Situacao::ComAlertas);
  EXPECT_TRUE(icone.Dica().contains(QStringLiteral("Último ticket: 12:34, TCP:10.0.0.5:9100")))
      << icone.Dica().toStdString();
  EXPECT_TRUE(b.janela->Status().startsWith(QStringLiteral("Impressão com alertas abertos: 2")))
      << b.janela->Status().toStdString();

  // Answered, the alerts leave the status line.
  for (gui::JanelaDeAlerta* alerta : b.janela->Alertas().Abertos())
    alerta->BotaoIgnorar()->click();
  b.Sincronizar();
  EXPECT_EQ(icone.Atual(), Situacao::Imprimindo);
  EXPECT_FALSE(b.janela->Status().startsWith(QStringLiteral("Impressão com alertas")));
}

}  // namespace
}  // namespace kelmora::testing
