/*
 * Checks the receipts that the order cycle prints on the shop's own printer, apart from the
 * kitchen tickets. Each test stores orders, sets the configuration, runs
 * BuscarDadosPedidosImpressao and then looks at the printed jobs, the IMPRESSO column of PEDIDO
 * and the requests or alerts left behind. A receipt that does not print leaves its order unmarked,
 * while the kitchen ticket still goes out. The last test checks the model lookup by itself.
 */
#include "dispatch/imprimir_recibo_pedido.h"

#include <gtest/gtest.h>

#include "dispatch/ciclo_de_impressao.h"
#include "loja_em_memoria.h"

namespace kelmora::dispatch {
namespace {

using testing::LojaEmMemoria;

class ReciboTest : public ::testing::Test {
 public:
  // The items use LPT1 and LPT2 while receipts go to LPT3, so counting the jobs on LPT3 counts
  // receipts only.
  ReciboTest() {
    loja.Item(kTicketPedido, 500, 501, "Calabresa", "LPT1");
    loja.Item(kTicketPedido, 600, 601, "Chope", "LPT2");
  }
  int Recibos() { return static_cast<int>(loja.impressoras.Trabalhos("LPT3").size()); }
  std::vector<int> PedidosComRecibo() {
    // Reads the mark on the order itself, which is separate from the IMPRESSO mark that each item
    // carries.
    std::vector<int> codigos;
    store::RecordSet linhas =
        loja.banco.Preparar("select CODIGOPEDIDO from PEDIDO where IMPRESSO=1 order by 1").Abrir();
    for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo())
      codigos.push_back(linhas.Inteiro("CODIGOPEDIDO"));
    return codigos;
  }

  LojaEmMemoria loja;
};

TEST_F(ReciboTest, TheOrderCycleReceiptsNewOrdersInEveryCopyBeforeTheirTickets) {
  loja.configuracao.Via = 2;
  BuscarDadosPedidosImpressao(loja.ctx);
  // Two orders with two copies each give four jobs: 0 and 1 belong to order 600, 2 and 3 to order
  // 500.
  ASSERT_EQ(Recibos(), 4);
  // Highest code first, each order's copies together.
  const auto& recibos = loja.impressoras.Trabalhos("LPT3");
  EXPECT_NE(recibos[0].find("Chope"), std::string::npos);
  EXPECT_NE(recibos[1].find("Chope"), std::string::npos);
  EXPECT_NE(recibos[2].find("Calabresa"), std::string::npos);
  EXPECT_EQ(PedidosComRecibo(), (std::vector<int>{500, 600}));
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 1u);
  // Accepting is the shop's choice: off here.
  EXPECT_TRUE(loja.servico.Para("pedido/aceitar/").empty());

  // Both orders are now marked, so a second cycle must add no receipt and the count stays at 4.
  BuscarDadosPedidosImpressao(loja.ctx);
  EXPECT_EQ(Recibos(), 4);
}

TEST_F(ReciboTest, AcceptanceFollowsEachReceiptWhenTheShopAcceptsAutomatically) {
  loja.configuracao.Via = 1;
  loja.configuracao.EscolherSituacaoPedido(false);
  BuscarDadosPedidosImpressao(loja.ctx);
  const auto aceites = loja.servico.Para("pedido/aceitar/");
  ASSERT_EQ(aceites.size(), 2u);
  // Order 600 comes first because receipts run from the highest code down and acceptance follows
  // the same order.
  EXPECT_EQ(aceites[0].caminho, "pedido/aceitar/600");
  EXPECT_EQ(aceites[0].verbo, "PATCH");
}

TEST_F(ReciboTest, NoCopiesNoPrinterNoModelOrAPrinterThatIsOffLeaveTheReceiptDue) {
  struct Caso {
    const char* nome;
    int vias;
    const char* modelo;
    bool desligada;
    const char* porta;
    const char* alerta;  // the alert's text holds it; null: no alert
  };
  // Settings that can never print a receipt say which setting is missing, every cycle.
  for (const Caso& c : {Caso{"zero copies", 0, "Elgin", false, "LPT3", nullptr},
                        Caso{"no model", 1, "", false, "LPT3", "modelo"},
                        Caso{"no printer", 1, "Elgin", false, " ", "Nome da Impressora"},
                        Caso{"printer off", 1, "Elgin", true, "LPT3", "desligada"}}) {
    SCOPED_TRACE(c.nome);
    // A new shop for each case keeps the jobs, marks and alerts of one case out of the next one's
    // counts.
    LojaEmMemoria outra;
    outra.Item(kTicketPedido, 500, 501, "Calabresa", "LPT1");
    outra.configuracao.Via = c.vias;
    outra.configuracao.Modelo = c.modelo;
    // A port holding only a space counts as no printer, as the "no printer" case expects.
    outra.configuracao.Impressora = c.porta;
    if (c.desligada) outra.impressoras.Desligar("LPT3");
    BuscarDadosPedidosImpressao(outra.ctx);
    EXPECT_TRUE(outra.impressoras.Trabalhos("LPT3").empty());
    EXPECT_EQ(outra.banco.Preparar("select count(*) from PEDIDO where IMPRESSO=1").PrimeiroValor(),
              store::FieldValue(std::int64_t{0}));
    // This must be an ASSERT: the lines below index the first alert, which would be out of bounds
    // if none was raised.
    ASSERT_EQ(outra.console.alertas.size(), c.alerta == nullptr ? 0u : 1u);
    if (c.alerta != nullptr) {
      EXPECT_EQ(outra.console.alertas[0].titulo, api::kAlertaDoRecibo);
      EXPECT_NE(outra.console.alertas[0].texto.find(c.alerta), std::string::npos)
          << outra.console.alertas[0].texto;
    }
    // The kitchen ticket goes out all the same.
    EXPECT_EQ(outra.impressoras.Trabalhos("LPT1").size(), 1u);
  }
}

TEST_F(ReciboTest, ModelsOfTheSettingsMapToTheirCommandSets) {
  using printing::TPosPrinterModelo;
  EXPECT_EQ(ModeloDoRecibo("Bematech"), TPosPrinterModelo::ppEscBematech);
  EXPECT_EQ(ModeloDoRecibo("Epson"), TPosPrinterModelo::ppEscPosEpson);
  EXPECT_EQ(ModeloDoRecibo("Elgin"), TPosPrinterModelo::ppEscVox);
  // Sweda shares Epson's command set, so two names may map to one value.
  EXPECT_EQ(ModeloDoRecibo("Sweda"), TPosPrinterModelo::ppEscPosEpson);
  EXPECT_FALSE(ModeloDoRecibo("Daruma").has_value());
  // The lookup is case-sensitive: "Epson" is known, "epson" is not. An unknown name gives an empty
  // optional instead of a default model.
  EXPECT_FALSE(ModeloDoRecibo("epson").has_value());
}

}  // namespace
}  // namespace kelmora::dispatch
