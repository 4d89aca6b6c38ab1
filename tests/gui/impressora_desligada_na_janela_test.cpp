#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "api/json_value.h"
#include "app/road_fixture.h"
#include "bancada_da_janela.h"

namespace kelmora::testing {
namespace {

using namespace std::chrono_literals;

// Comanda `n`: item 10n+1 for the kitchen (Epson) and item 10n+2 for the bar (Bematech).
api::JsonValue Comanda(const Estrada& e, int n) {
  api::JsonValue cozinha = api::JsonValue::Objeto();
  cozinha.Adicionar("CodigoComandaProduto", api::JsonValue::Numero(std::to_string(10 * n + 1)));
  cozinha.Adicionar("Nome", api::JsonValue::Texto("Pizza " + std::to_string(n)));
  cozinha.Adicionar("Quantidade", api::JsonValue::Numero("1"));
  cozinha.Adicionar("Grupo", Grupo(1, "Cozinha", e.cozinha.PortaTcp(), "Epson"));
  api::JsonValue bar = api::JsonValue::Objeto();
  bar.Adicionar("CodigoComandaProduto", api::JsonValue::Numero(std::to_string(10 * n + 2)));
  bar.Adicionar("Nome", api::JsonValue::Texto("Suco " + std::to_string(n)));
  bar.Adicionar("Quantidade", api::JsonValue::Numero("1"));
  bar.Adicionar("Grupo", Grupo(2, "Bar", e.bar.PortaTcp(), "Bematech"));
  api::JsonValue itens = api::JsonValue::Lista();
  itens.Adicionar(std::move(cozinha));
  itens.Adicionar(std::move(bar));
  api::JsonValue comanda = api::JsonValue::Objeto();
  comanda.Adicionar("CodigoComanda", api::JsonValue::Numero(std::to_string(n)));
  comanda.Adicionar("Numero", api::JsonValue::Numero(std::to_string(n)));
  comanda.Adicionar("ListaComandaProduto", std::move(itens));
  api::JsonValue comandas = api::JsonValue::Lista();
  comandas.Adicionar(std::move(comanda));
  return comandas;
}

// The kitchen's printer refuses every connection for ten polling cycles, and a new comanda for
// the kitchen and the bar reaches the service before each of them. The kitchen's failure stays
// one pop-up, which every cycle updates with how many of its tickets wait (one more each
// cycle), while the bar prints its ticket every cycle and the kitchen's items stay unconfirmed.
TEST(ImpressoraDesligadaNaJanela, OnePopUpCountsTheKitchensWaitingTicketsWhileTheBarPrints) {
  Estrada e([](const Estrada&) {
    api::JsonValue cenario = CenarioBasico();
    cenario.Definir("comandas", api::JsonValue::Lista());
    cenario.Definir("pedidos", api::JsonValue::Lista());
    return cenario;
  });
  ASSERT_EQ(e.cozinha.Comando("estado recusando").rfind("ok", 0), 0u);

  // Real polling ticks, a short interval apart. Each tick's end switches polling off, so the
  // window is looked at between two cycles and the next comanda is at the service before the
  // next cycle; switching polling on again starts the countdown to that cycle.
  std::mutex mutex;
  std::condition_variable tickAcabou;
  int ticks = 0;
  BancadaDaJanela b(e, app::OpcoesDoControlador{e->UrlBase(), e.sim.ArquivoCA(), 0.02});
  b.motor->AoFimDoTick([&](int n) {
    b.motor->Executar([](app::Controlador& c) { c.Estado().consulta.Desligar(); });
    {
      std::lock_guard trava(mutex);
      ticks = n;
    }
    tickAcabou.notify_all();
  });

  // The alert names the first of the kitchen's tickets that failed: the oldest, comanda 1's.
  const std::string porta = e.cozinha.PortaTcp();
  const QString cabecalho = QString::fromStdString("Comanda : 1\r\nImpressora : " + porta +
                                                   "\r\nModelo : Epson\r\nErro : ");
  QPointer<gui::JanelaDeAlerta> alerta;
  std::vector<int> confirmados;
  constexpr int kCiclos = 10;
  for (int ciclo = 1; ciclo <= kCiclos; ++ciclo) {
    SCOPED_TRACE(ciclo);
    e->Estado().AdicionarComandas(Comanda(e, ciclo));
    if (ciclo == 1) {
      // The first save of the settings switches polling on.
      ASSERT_TRUE(b.motor
                      ->Executar([&e](app::Controlador& c) {
                        return c.Configuracoes().Salvar(e.Configuracao()).salvo;
                      })
                      .get());
    } else {
      b.motor->Executar([](app::Controlador& c) { c.Estado().consulta.Ligar(); }).get();
    }
    {
      std::unique_lock trava(mutex);
      ASSERT_TRUE(tickAcabou.wait_for(trava, 60s, [&] { return ticks >= ciclo; }))
          << "ticks: " << ticks;
      ASSERT_EQ(ticks, ciclo);
    }
    b.Sincronizar();

    const QList<gui::JanelaDeAlerta*> abertos = b.janela->Alertas().Abertos();
    ASSERT_EQ(abertos.size(), 1);
    if (ciclo == 1) alerta = abertos[0];
    // The pop-up of the first cycle, its text updated.
    ASSERT_EQ(abertos[0], alerta.data());
    EXPECT_TRUE(alerta->isVisible());
    EXPECT_EQ(alerta->windowTitle().toStdString(), "Alerta Impressão KelmoraPDV");
    const QString texto = alerta->Texto();
    EXPECT_TRUE(texto.startsWith(cabecalho)) << texto.toStdString();
    const QString fim = QStringLiteral(
                            "\r\nTickets aguardando: %1\r\nÚltima tentativa: "
                            "14/12/2026 16:03:18")
                            .arg(ciclo);
    EXPECT_TRUE(texto.endsWith(fim)) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("\r\n")), 6) << texto.toStdString();
    const QLabel* mostrado = alerta->findChild<QLabel*>(QStringLiteral("texto"));
    ASSERT_NE(mostrado, nullptr);
    EXPECT_EQ(mostrado->text().toStdString(),
              QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());

    EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
    EXPECT_EQ(Estrada::Trabalhos(e.bar), ciclo);
    confirmados.push_back(10 * ciclo + 2);
    EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), confirmados);
  }
}

}  // namespace
}  // namespace kelmora::testing
