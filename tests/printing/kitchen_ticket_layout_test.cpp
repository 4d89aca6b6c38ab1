/*
 * Builds kitchen tickets with LinhasImpressaoPedido and compares the resulting lines with literal
 * text, blanks and printer tags included. Whole tickets are matched for a comanda, an order and an
 * order without items. The other tests pick lines by index, so they depend on which optional rows
 * come before the one they read. The clock and the regional formats are passed in, which keeps the
 * expected text fixed from run to run.
 */
#include <gtest/gtest.h>

#include "printing/linhas_impressao_pedido.h"

namespace kelmora::printing {
namespace {

using Linhas = std::vector<std::string>;

// The print time handed over by Montar. Its 19 characters are centred with three blanks on each
// side.
const platform::LocalDateTime kAgora{2026, 12, 14, 16, 3, 18, 0};

// Without `formatos` the defaults apply, whose decimal separator is a comma: 1.25 prints as 1,25
// in the order test.
Linhas Montar(const DadosImpressaoPedido& dados, platform::RegionalFormats formatos = {}) {
  return LinhasImpressaoPedido(dados, kAgora, formatos);
}

TEST(KitchenTicket, ComandaWithAnItemAHalfPizzaAndItsAddOn) {
  DadosImpressaoPedido dados;
  dados.Tipo = "C";
  dados.Numero = 7;
  // The line of type "A" is an add-on: it prints indented, without its quantity and without the
  // tags that wrap the item rows. The quantity 0.5 becomes 1/2, and empty notes add no Obs row.
  dados.Linhas = {{"", 2, "Coca-Cola", ""}, {"", 0.5, "Pizza", ""}, {"A", 1, "Borda recheada", ""}};
  EXPECT_EQ(Montar(dados), (Linhas{
                               "</zera><e><n>       --COMANDA--       </n></e>",
                               "<e><n>------------------------</n></e>",
                               "<e><n>   14/12/2026 16:03:18   </n></e>",
                               "<e><n>      Comanda : 007      </n></e>",
                               "",
                               "<e><n>Qtde Descrição</n></e>",
                               "<e><n>------------------------</n></e>",
                               "<e><n> 2 Coca-Cola</n></e>",
                               "<e><n> 1/2 Pizza</n></e>",
                               "        + Acrescimo Borda recheada",
                               "",
                               "</corte_parcial>",
                           }));
}

TEST(KitchenTicket, OrderWithDeliveryDateNotesAndQuantities) {
  DadosImpressaoPedido dados;
  dados.Tipo = "P";
  // Three digits are a minimum and not a limit: 7 prints as 007, but 1234 stays whole.
  dados.Numero = 1234;
  dados.OBSERVACAOCOMANDA = "  Sem cebola  ";
  dados.DataEntrega = platform::LocalDateTime{2026, 12, 14, 18, 30, 0, 0};
  // These blank lines come on top of the one that closes the items, so three stand before the cut.
  dados.QuantidadeLinhaFinalPedido = 2;
  // Notes are trimmed at the ends only, so " bem   fino " keeps its three inner blanks. A note
  // made of blanks prints no Obs row, and the note of an add-on is dropped.
  dados.Linhas = {{"P", 1.25, "Queijo ralado", " bem   fino "},
                  {"P", 3, "Esfiha", "   "},
                  {"A", 1, "Catupiry", "não aparece"}};
  EXPECT_EQ(Montar(dados), (Linhas{
                               "</zera><e><n>   **PEDIDO/DELIVERY**   </n></e>",
                               "<e><n>------------------------</n></e>",
                               "<e><n>   14/12/2026 16:03:18   </n></e>",
                               "<e><n>      Pedido : 1234      </n></e>",
                               "<e><n>Obs : Sem cebola</n></e>",
                               "",
                               "<e><n>Entrega em : 14/12/2026 18:30:00</n></e>",
                               "",
                               "<e><n>Qtde Descrição</n></e>",
                               "<e><n>------------------------</n></e>",
                               "<e><n> 1,25 Queijo ralado</n></e>",
                               "<e><n>Obs: bem   fino</n></e>",
                               "<e><n> 3 Esfiha</n></e>",
                               "        + Acrescimo Catupiry",
                               "",
                               "",
                               "",
                               "</corte_parcial>",
                           }));
}

TEST(KitchenTicket, UnknownTypeHasABlankHeaderAndTheComandaLabel) {
  DadosImpressaoPedido dados;
  dados.Tipo = "X";
  dados.Numero = 42;
  // Set on purpose for a type that must not print it: a delivery row would push the column
  // headings away from index 5.
  dados.DataEntrega = platform::LocalDateTime{2026, 12, 15, 0, 0, 0, 0};
  const Linhas linhas = Montar(dados);
  ASSERT_GE(linhas.size(), 4u);
  EXPECT_EQ(linhas[0], "</zera><e><n>" + std::string(24, ' ') + "</n></e>");
  EXPECT_EQ(linhas[3], "<e><n>      Comanda : 042      </n></e>");
  // The delivery date belongs to order tickets only.
  EXPECT_EQ(linhas[5], "<e><n>Qtde Descrição</n></e>");
}

TEST(KitchenTicket, EmptyTicketAtMidnightWithADotSeparator) {
  platform::RegionalFormats formatos;
  formatos.separadorDecimal = '.';
  // With Numero left unset there is no number row, so the delivery date follows the first blank
  // line.
  DadosImpressaoPedido dados;
  dados.Tipo = "P";
  dados.DataEntrega = platform::LocalDateTime{2026, 12, 15, 0, 0, 0, 0};
  // Both times are midnight, and the expected rows then show the date alone, without 00:00:00.
  const Linhas linhas = LinhasImpressaoPedido(dados, {2026, 12, 15, 0, 0, 0, 0}, formatos);
  EXPECT_EQ(linhas, (Linhas{
                        "</zera><e><n>   **PEDIDO/DELIVERY**   </n></e>",
                        "<e><n>------------------------</n></e>",
                        "<e><n>       15/12/2026       </n></e>",
                        "",
                        "<e><n>Entrega em : 15/12/2026</n></e>",
                        "",
                        "<e><n>Qtde Descrição</n></e>",
                        "<e><n>------------------------</n></e>",
                        "",
                        "</corte_parcial>",
                    }));
}

// `linha` is the whole item row, tags included, for a product named X.
struct CasoQuantidade {
  double quantidade;
  char separador;
  std::string linha;
};

class KitchenQuantity : public ::testing::TestWithParam<CasoQuantidade> {};

TEST_P(KitchenQuantity, PrintsHalfWholeOrTwoDecimals) {
  const CasoQuantidade& c = GetParam();
  platform::RegionalFormats formatos;
  formatos.separadorDecimal = c.separador;
  DadosImpressaoPedido dados;
  dados.Linhas = {{"", c.quantidade, "X", ""}};
  // With no number, note or delivery date, six rows come first: title, rule, date, blank, column
  // headings, rule. The item is therefore at index 6, and a new row above it would break this
  // lookup.
  EXPECT_EQ(Montar(dados, formatos).at(6), c.linha);
}

INSTANTIATE_TEST_SUITE_P(Quantities, KitchenQuantity,
                         ::testing::Values(CasoQuantidade{0.5, ',', "<e><n> 1/2 X</n></e>"},
                                           CasoQuantidade{1.25, ',', "<e><n> 1,25 X</n></e>"},
                                           CasoQuantidade{1.5, '.', "<e><n> 1.50 X</n></e>"},
                                           CasoQuantidade{3, ',', "<e><n> 3 X</n></e>"},
                                           CasoQuantidade{0.51, ',', "<e><n> 0,51 X</n></e>"}));

}  // namespace
}  // namespace kelmora::printing
