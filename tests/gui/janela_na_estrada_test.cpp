#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/operator_fixture.h"
#include "bancada_da_janela.h"

namespace kelmora::testing {
namespace {

// The alerts that are open, by caption.
QList<gui::JanelaDeAlerta*> AlertasCom(BancadaDaJanela& b, const QString& titulo) {
  QList<gui::JanelaDeAlerta*> com;
  for (gui::JanelaDeAlerta* alerta : b.janela->Alertas().Abertos()) {
    if (alerta->windowTitle() == titulo) com << alerta;
  }
  return com;
}

// The window over the whole road: the shop's comandas and orders from the simulator, the
// kitchen's printer refusing. "Refresh" runs the cycles on the engine thread; the kitchen's
// failed tickets come up as pop-ups that stay until answered while the bar prints; "Ciente",
// the printer back on and "Confirmar" bring polling back, and the next "Refresh" prints the
// kitchen's tickets, with no alert but the one for the item without a printer model.
TEST(JanelaNaEstrada, AFailingPrinterRaisesPopUpsThatStayUntilAnsweredAndPrintingResumes) {
  Estrada e(CenarioDaLoja);
  BancadaDaJanela b(e, app::OpcoesDoControlador{e->UrlBase(), e.sim.ArquivoCA(), 3600.0});
  ASSERT_TRUE(b.motor
                  ->Executar([&e](app::Controlador& c) {
                    return c.Configuracoes().Salvar(e.Configuracao()).salvo;
                  })
                  .get());
  ASSERT_EQ(e.cozinha.Comando("estado recusando").rfind("ok", 0), 0u);

  b.janela->Botao(QStringLiteral("imgAtualizar"))->click();
  b.Sincronizar();
  const QString kTitulo = QStringLiteral("Alerta Impressão KelmoraPDV");
  // The shop's "Gelo" sits in a group whose printer has no model: refused at every cycle.
  const QString kSemModelo = QStringLiteral("modelo da impressora do grupo vazio");
  const QList<gui::JanelaDeAlerta*> alertas = AlertasCom(b, kTitulo);
  ASSERT_FALSE(alertas.isEmpty());
  int recusados = 0;
  for (gui::JanelaDeAlerta* alerta : alertas) {
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_TRUE(alerta->Texto().contains(QString::fromStdString(e.cozinha.PortaTcp())))
        << alerta->Texto().toStdString();
    if (!alerta->Texto().contains(kSemModelo)) ++recusados;
  }
  EXPECT_GT(recusados, 0);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
  EXPECT_GT(Estrada::Trabalhos(e.bar), 0);
  EXPECT_TRUE(b.Consultando());
  // They wait for the operator: another engine step does not take them away.
  b.Sincronizar();
  EXPECT_EQ(AlertasCom(b, kTitulo).size(), alertas.size());

  e.cozinha.Comando("estado online");
  alertas.front()->BotaoCiente()->click();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->Alertas().Abertos().isEmpty());
  EXPECT_FALSE(b.Consultando());
  ASSERT_NE(b.janela->MensagemDeErro(), nullptr);
  b.janela->MensagemDeErro()->BotaoConfirmar()->click();
  b.Sincronizar();
  EXPECT_TRUE(b.Consultando());

  b.janela->Botao(QStringLiteral("imgAtualizar"))->click();
  b.Sincronizar();
  EXPECT_GT(Estrada::Trabalhos(e.cozinha), 0);
  // Only the item whose group has no printer model is still refused, as at every cycle.
  for (gui::JanelaDeAlerta* alerta : AlertasCom(b, kTitulo)) {
    EXPECT_TRUE(alerta->Texto().contains(kSemModelo)) << alerta->Texto().toStdString();
  }
}

// Printing never stays paused out of sight: the window hidden into the notification area while
// a printed history paused polling goes back to the pending comandas, and the service sees the
// next listing within the interval.
TEST(JanelaNaEstrada, HidingTheWindowOverAPausedHistoryResumesPolling) {
  Estrada e(CenarioDaLoja);
  BancadaDaJanela b(e, app::OpcoesDoControlador{e->UrlBase(), e.sim.ArquivoCA(), 0.5}, nullptr,
                    nullptr, true);
  ASSERT_TRUE(b.motor
                  ->Executar([&e](app::Controlador& c) {
                    return c.Configuracoes().Salvar(e.Configuracao()).salvo;
                  })
                  .get());
  const auto listagens = [&e] {
    int n = 0;
    for (const auto& r : e->Requisicoes())
      n += r.caminho.starts_with("comanda/listar") ? 1 : 0;
    return n;
  };
  b.janela->Botao(QStringLiteral("imgImprimir"))->click();
  b.Sincronizar();
  ASSERT_FALSE(b.Consultando());
  const int antes = listagens();

  b.janela->ApplicationEvents1Minimize();
  b.Sincronizar();
  EXPECT_FALSE(b.janela->isVisible());
  EXPECT_TRUE(b.Consultando());
  EXPECT_EQ(b.janela->Titulo(), QStringLiteral("Comandas Pendentes"));
  // A cycle comes one interval (0.5 s) later; the deadline only bounds a broken run.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (listagens() == antes && std::chrono::steady_clock::now() < limite) {
    b.Sincronizar();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GT(listagens(), antes);
}

}  // namespace
}  // namespace kelmora::testing
