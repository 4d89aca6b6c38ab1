#include "dispatch/ciclo_de_impressao.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "dispatch/alertas_de_impressao.h"
#include "loja_em_memoria.h"

namespace kelmora::dispatch {
namespace {

using testing::LojaEmMemoria;

// Whether the job holds each of `nomes`, and none of `ausentes`.
::testing::AssertionResult Contem(const std::string& trabalho, std::vector<std::string> nomes,
                                  std::vector<std::string> ausentes = {}) {
  for (const auto& nome : nomes) {
    if (trabalho.find(nome) == std::string::npos) {
      return ::testing::AssertionFailure() << "missing " << nome;
    }
  }
  for (const auto& nome : ausentes) {
    if (trabalho.find(nome) != std::string::npos) {
      return ::testing::AssertionFailure() << "unexpected " << nome;
    }
  }
  return ::testing::AssertionSuccess();
}

// Comandas and orders go through the same cycle; every case runs for both.
class CicloDeImpressaoTest : public ::testing::TestWithParam<const TipoDeTicket*> {
 public:
  const TipoDeTicket& Tipo() const { return *GetParam(); }
  void Ciclo() { CicloDeImpressao(loja.ctx, Tipo()).ImprimirTicketsPendentes(); }

  LojaEmMemoria loja;
};

TEST_P(CicloDeImpressaoTest, OneTicketPerEntityAndPrinterMarkedAndConfirmedOnce) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Adicional(Tipo(), 1, 11, 21, "Borda");
  loja.Item(Tipo(), 1, 12, "Suco", "LPT2");
  loja.Item(Tipo(), 1, 13, "Pudim", "LPT1");
  loja.Item(Tipo(), 2, 31, "Cha", "LPT2");
  Ciclo();

  const auto& cozinha = loja.impressoras.Trabalhos("LPT1");
  const auto& bar = loja.impressoras.Trabalhos("LPT2");
  ASSERT_EQ(cozinha.size(), 1u);
  EXPECT_TRUE(Contem(cozinha[0], {"Pizza", "Borda", "Pudim"}, {"Suco", "Cha"}));
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_TRUE(Contem(bar[0], {"Suco"}, {"Cha"}));
  EXPECT_TRUE(Contem(bar[1], {"Cha"}, {"Suco"}));
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 12, 13, 31}));

  // One report per ticket, naming that ticket's items (the printers print side by side: the
  // reports come in the order their tickets ended).
  const auto relatos = loja.servico.Para(LojaEmMemoria::Relato(Tipo()));
  ASSERT_EQ(relatos.size(), 3u);
  const auto daCozinha = std::find_if(relatos.begin(), relatos.end(), [](const auto& r) {
    return r.corpo.find("\"11\"") != std::string::npos;
  });
  ASSERT_NE(daCozinha, relatos.end());
  EXPECT_NE(daCozinha->corpo.find("\"13\""), std::string::npos);
  EXPECT_EQ(daCozinha->corpo.find("\"12\""), std::string::npos);

  // What went out is not printed again.
  Ciclo();
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 3);
  EXPECT_EQ(loja.servico.Para(LojaEmMemoria::Relato(Tipo())).size(), 3u);
  EXPECT_EQ(loja.console.status.back(), Tipo().statusNenhum);
}

// Codes come from the service: an add-on's from another table than the items', and nothing
// keeps two comandas (orders) from holding the same item code. A mark names the printed item
// whole; an add-on line marks nothing.
TEST_P(CicloDeImpressaoTest, AMarkTouchesOnlyTheItemThatWasPrinted) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Adicional(Tipo(), 1, 11, 12, "Borda");
  loja.Item(Tipo(), 2, 11, "Suco", "LPT2");
  loja.Item(Tipo(), 2, 12, "Cerveja", "LPT2");
  Ciclo();

  const auto& bar = loja.impressoras.Trabalhos("LPT2");
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_TRUE(Contem(bar[0], {"Suco", "Cerveja"}, {"Pizza", "Borda"}));
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 11, 12}));
}

TEST_P(CicloDeImpressaoTest, GroupingByProductGroupSplitsAPrintersTicket) {
  loja.configuracao.AgruparPorGrupo = true;
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1", 1);
  loja.Item(Tipo(), 1, 12, "Lasanha", "LPT1", 2);
  Ciclo();
  const auto& cozinha = loja.impressoras.Trabalhos("LPT1");
  ASSERT_EQ(cozinha.size(), 2u);
  EXPECT_TRUE(Contem(cozinha[0], {"Pizza"}, {"Lasanha"}));
  EXPECT_TRUE(Contem(cozinha[1], {"Lasanha"}, {"Pizza"}));
}

TEST_P(CicloDeImpressaoTest, APrinterThatIsOffRaisesTheAlertAndKeepsItsItemsForTheNextCycle) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Item(Tipo(), 1, 12, "Suco", "LPT2");
  loja.impressoras.Desligar("LPT2");
  Ciclo();

  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11}));
  ASSERT_EQ(loja.console.alertas.size(), 1u);
  EXPECT_EQ(loja.console.alertas[0].titulo, "Alerta Impressão KelmoraPDV");
  EXPECT_NE(loja.console.alertas[0].texto.find("Impressora : LPT2"), std::string::npos);
  EXPECT_NE(loja.console.alertas[0].texto.find("desligada"), std::string::npos);
  EXPECT_EQ(loja.servico.Para(LojaEmMemoria::Relato(Tipo())).size(), 1u);

  loja.impressoras.Ligar("LPT2");
  Ciclo();
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 12}));
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 1u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT2").size(), 1u);
}

// A printer switched off in a busy cycle: tried once, its tickets wait for the next cycle, the
// other printer prints all of its own, and the operator gets one alert for the printer that
// counts its tickets, the same alert (key) at every cycle while it lasts; the activity log still
// has a line per ticket.
TEST_P(CicloDeImpressaoTest, ASwitchedOffPrinterIsTriedOncePerCycleWithOneAlertCountingItsTickets) {
  for (int e = 1; e <= 3; ++e) {
    loja.Item(Tipo(), e, 10 + e, "Pizza", "LPT1");
    loja.Item(Tipo(), e, 20 + e, "Suco", "LPT2");
  }
  loja.impressoras.Desligar("LPT1");
  const auto cicloDaConsulta = [&] {
    IniciarCicloDeImpressao(loja.ctx);
    Ciclo();
    EncerrarCicloDeImpressao(loja.ctx);
  };
  cicloDaConsulta();
  EXPECT_EQ(loja.impressoras.Tentativas("LPT1"), 1);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT2").size(), 3u);
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{21, 22, 23}));
  ASSERT_EQ(loja.console.alertas.size(), 1u);
  const auto alerta = loja.console.alertas[0];
  EXPECT_EQ(alerta.titulo, "Alerta Impressão KelmoraPDV");
  const std::string numero = &Tipo() == &kTicketComanda ? "101" : "1";
  EXPECT_EQ(alerta.texto, "Comanda : " + numero +
                              "\r\nImpressora : LPT1\r\nModelo : Epson\r\nErro : Impressora LPT1 "
                              "desligada\r\nStatus : \r\nTickets aguardando: 3\r\nÚltima "
                              "tentativa: 14/12/2026 16:03:18");
  int linhas = 0;
  for (const std::string& m : loja.log.Mensagens("LocalImpressao")) {
    if (m.find("Verificar Impressora : LPT1") != std::string::npos) ++linhas;
  }
  EXPECT_EQ(linhas, 3);

  // Still off: one more try, the same alert again (a window keeps one pop-up for its key).
  loja.relogio.Definir({2026, 12, 14, 16, 4, 0, 0});
  cicloDaConsulta();
  EXPECT_EQ(loja.impressoras.Tentativas("LPT1"), 2);
  ASSERT_EQ(loja.console.alertas.size(), 2u);
  EXPECT_EQ(loja.console.alertas[1].chave, alerta.chave);
  EXPECT_NE(loja.console.alertas[1].texto.find("Última tentativa: 14/12/2026 16:04:00"),
            std::string::npos);

  loja.impressoras.Ligar("LPT1");
  cicloDaConsulta();
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 3u);
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(loja.console.alertas.size(), 2u);
}

TEST_P(CicloDeImpressaoTest, ItemsWithoutAPrinterAreMarkedAndReportedWithoutATicket) {
  loja.Item(Tipo(), 1, 11, "Agua", "");
  loja.Item(Tipo(), 2, 21, "Gelo", "");
  loja.Item(Tipo(), 2, 22, "Pizza", "LPT1");
  CicloDeImpressao(loja.ctx, Tipo()).RegistrarItensSemImpressora();

  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 21}));
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 0);
  // Comandas report them all at once; orders one report per item, under its own order.
  const auto relatos = loja.servico.Para(LojaEmMemoria::Relato(Tipo()));
  ASSERT_EQ(relatos.size(), Tipo().relatoPorItem ? 2u : 1u);
  if (Tipo().relatoPorItem) {
    EXPECT_NE(relatos[1].corpo.find("\"CodigoPedido\":\"2\""), std::string::npos)
        << relatos[1].corpo;
  }
}

TEST_P(CicloDeImpressaoTest, AMarkingThatFailsIsLoggedAndRolledBack) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Item(Tipo(), 1, 12, "Suco", "LPT1");
  // A trigger that refuses the second mark: the first must not stay marked either.
  loja.Sql(std::string("CREATE TRIGGER recusa BEFORE UPDATE ON ") + Tipo().tabelaItens +
           " WHEN NEW." + Tipo().parametroItem + "=12 BEGIN SELECT RAISE(ABORT, 'disco'); END");
  Ciclo();
  EXPECT_TRUE(loja.Impressos(Tipo()).empty());
  const auto mensagens = loja.log.Mensagens(Tipo().passoMarcacao);
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens.back().rfind("Except : ", 0), 0u) << mensagens.back();
  const auto& tela = loja.console.linhasLog;
  EXPECT_TRUE(std::any_of(tela.begin(), tela.end(), [&](const std::string& linha) {
    return linha.find(std::string(Tipo().telaMarcacao) + " : disco") != std::string::npos;
  }));
}

INSTANTIATE_TEST_SUITE_P(Tipos, CicloDeImpressaoTest,
                         ::testing::Values(&kTicketComanda, &kTicketPedido), testing::NomeDoTipo);

}  // namespace
}  // namespace kelmora::dispatch
