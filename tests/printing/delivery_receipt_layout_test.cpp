/*
 * Checks the text layout of a delivery receipt, line by line, including the markup tags for bold,
 * centring, QR code and paper cut. Entrega builds one complete order, a test changes its own copy
 * where needed, and Montar passes it to LinhasArquivoPedido with a map host, regional formats and
 * a code page converter. The later tests call the phone, route link and product line functions
 * directly, where their edge cases are easier to see than in a whole receipt.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/code_pages.h"
#include "printing/linhas_arquivo_pedido.h"

namespace kelmora::printing {
namespace {

using Linhas = std::vector<std::string>;

// Spells padding as a count, so the widths in the expected lines can be added up and checked.
std::string B(std::size_t n) {
  return std::string(n, ' ');
}

// The full paper width of 48 columns; some of the text lines are padded to 46 or 47.
const std::string kTracos(48, '-');
const std::string kLink =
    "https://www.google.com/maps/dir/?api=1&destination=Rua+das+Flores+120+Centro+Sao+Paulo+SP"
    "&dir_action=navigate&travelmode=driving&hl=pt-br";

class DeliveryReceipt : public ::testing::Test {
 protected:
  // The converter is built on the first call and then shared by the tests of this fixture, which
  // can only read it.
  static const platform::CodePageConverter& Paginas() {
    static const platform::CodePageConverter paginas;
    return paginas;
  }

  // A delivery to Rua das Flores, 120, Centro, São Paulo, SP, paid partly in cash.
  static DadosArquivoPedido Entrega() {
    DadosArquivoPedido dados;
    // The blanks around the footer message are deliberate: they must be trimmed before centring.
    // The final 2 is the number of blank lines before the cut.
    dados.Empresa = {"Pizzaria Bella Napoli", "CNPJ 12.345.678/0001-90", "1133334444",
                     "  Obrigado e volte sempre!  ", 2};
    CabecalhoDoRecibo& p = dados.Pedido;
    p.Data = {2026, 12, 14, 19, 45, 10, 0};
    p.DataEntrega = "14/12/2026 20:30:00";
    p.CodigoPedido = 4521;
    p.Nome = "Maria José";
    p.Logradouro = "Rua das Flores";
    p.Numero = "120";
    p.Bairro = "Centro";
    p.Cidade = "São Paulo";
    p.UF = "SP";
    p.Telefone = "11987654321";
    p.Observacao = "Portão azul";
    p.ValorTotal = 96.5;
    p.ValorFrete = 7.5;
    // This is the amount printed as "Troco Para", and Troco is the change: 100 - 96.5 = 3.5. Keep
    // the three amounts in step when editing the order.
    p.ValorTroco = 100;
    p.Troco = 3.5;
    // Expected as "DINHEIRO E CARTÃO": the outer blanks go, and upper-casing has to handle the
    // accented letter as well as ASCII.
    p.FormaPagamentoNome = " Dinheiro e cartão ";
    // "P" is a product and "A" an add-on, whose code is not printed. The item totals add up to 60
    // + 8 + 16.5 + 4.5 = 89, and the 7.5 delivery fee brings that to ValorTotal, 96.5. The notes
    // cover null, empty, blank and real text.
    dados.Linhas = {
        {"P", 12, "Pizza Grande", 2, "UN", 30, 60, std::nullopt},
        {"A", 40, "Borda recheada", 1, "UN", 8, 8, ""},
        {"P", 305, " Coca-Cola Lata ", 3, "LT ", 5.5, 16.5, "  gelada"},
        {"P", 1001, "Esfiha de carne com queijo e catupiry extra grande", 0.5, "UN", 9, 4.5, "   "},
    };
    return dados;
  }

  static Linhas Montar(const DadosArquivoPedido& dados) {
    return LinhasArquivoPedido(dados, {"www.google.com", platform::RegionalFormats{}, Paginas()});
  }

  // Looks for a fragment inside a line, so a test can check that a field is absent without knowing
  // the rest of its line.
  static bool Contem(const Linhas& linhas, std::string_view trecho) {
    return std::any_of(linhas.begin(), linhas.end(), [trecho](const std::string& l) {
      return l.find(trecho) != std::string::npos;
    });
  }
};

TEST_F(DeliveryReceipt, WholeDeliveryReceipt) {
  // Centred text gets (47 - length) / 2 blanks on both sides, rounded down: 15 for the 16 letters
  // of the title, 13 for the 21 of the company name. Amount lines are 46 columns wide before tags,
  // so the gap shrinks as the amount grows: 23 blanks before "R$ 89,00", 22 before "R$ 100,00".
  // The item count is 2 + 3 + 0.5 = 5.5, rounded to 6, without the add-on.
  const Linhas esperado{
      "",
      "",
      B(15) + "ENTREGA DELIVERY" + B(15),
      kTracos,
      B(13) + "Pizzaria Bella Napoli" + B(13),
      B(12) + "CNPJ 12.345.678/0001-90" + B(12),
      B(12) + "TELEFONE: (11)3333-4444" + B(12),
      kTracos,
      "Data/Hora do Pedido : 14/12/2026 19:45:10",
      "Entrega em : 14/12/2026 20:30:00",
      "CODIGO DO PEDIDO : 4521",
      "<n>Nome : Maria José</n>",
      "<n>End : Rua das Flores, 120</n>",
      "<n>Bairro : Centro</n>",
      "Cidade : São Paulo-SP",
      "Tel : 11987654321",
      "Obs : Portão azul",
      "",
      "</ce>QRCode do Endereço",
      "</ce><qrcode>" + kLink + "</qrcode></zera>",
      kTracos,
      " Item| Descrição| QTD| UN| VL UN R$| VL ITEM R$ ",
      kTracos,
      "   12 Pizza Grande" + B(10) + "2 UN X 30,00  60,00",
      "     + Acrescimo Borda recheada" + B(12) + "8,00",
      "  305 Coca-Cola Lata" + B(9) + "3 LT X 5,50  16,50",
      "Obs:   gelada",
      " 1001 Esfiha de carne com qu 1/2 UN X 9,00  4,50",
      kTracos,
      "Item(ns) : 6",
      "TOTAL Produtos " + B(23) + "R$ 89,00",
      "Valor Entrega  " + B(24) + "R$ 7,50",
      B(34) + std::string(14, '-'),
      "<n>TOTAL A PAGAR  " + B(23) + "R$ 96,50</n>",
      "Troco Para     " + B(22) + "R$ 100,00",
      "Valor do Troco " + B(24) + "R$ 3,50",
      "Forma de Pagamento : <n>DINHEIRO E CARTÃO</n>",
      kTracos,
      B(30) + "Sistema KelmoraPDV",
      "",
      B(11) + "Obrigado e volte sempre!" + B(11),
      "",
      "",
      "</corte_parcial>",
  };
  const Linhas linhas = Montar(Entrega());
  // Must stop the test on a mismatch, because the loop below indexes both lists up to the expected
  // size.
  ASSERT_EQ(linhas.size(), esperado.size());
  for (std::size_t i = 0; i < esperado.size(); ++i)
    EXPECT_EQ(linhas[i], esperado[i]) << "line " << i;
}

// The address, city and QR code give way to the pick-up notice, though the address fields are
// still filled in: RetirarLocal alone decides. The "</zera>" reset goes too, as it is part of the
// QR code line.
TEST_F(DeliveryReceipt, PickUpHasNoAddressNoQrCodeAndNoReset) {
  DadosArquivoPedido dados = Entrega();
  dados.Pedido.RetirarLocal = true;
  const Linhas linhas = Montar(dados);
  const Linhas esperado{
      "<n>Nome : Maria José</n>",
      "",
      "<n>" + B(13) + "**RETIRADA NO LOCAL**" + B(13) + "</n>",
      "",
      "Tel : 11987654321",
      "Obs : Portão azul",
      kTracos,
      " Item| Descrição| QTD| UN| VL UN R$| VL ITEM R$ ",
  };
  // Eleven header lines come first, counting the "Entrega em" line, so adding or dropping a header
  // line shifts this window.
  EXPECT_EQ(Linhas(linhas.begin() + 11, linhas.begin() + 19), esperado);
  EXPECT_FALSE(Contem(linhas, "End : "));
  EXPECT_FALSE(Contem(linhas, "Cidade : "));
  EXPECT_FALSE(Contem(linhas, "<qrcode>"));
  EXPECT_FALSE(Contem(linhas, "</zera>"));
}

TEST_F(DeliveryReceipt, OptionalLinesAndFooterBlankLines) {
  DadosArquivoPedido dados = Entrega();
  dados.Pedido.DataEntrega = "";
  // Troco is still 3.5 here, so this shows that ValorTroco alone controls both change lines.
  dados.Pedido.ValorTroco = 0;
  dados.Pedido.FormaPagamentoNome = "";
  dados.Empresa.PulaLinhaRodape = 5;
  const Linhas linhas = Montar(dados);
  EXPECT_FALSE(Contem(linhas, "Entrega em"));
  EXPECT_FALSE(Contem(linhas, "Troco"));
  EXPECT_FALSE(Contem(linhas, "Forma de Pagamento"));
  const Linhas fim{"<n>TOTAL A PAGAR  " + B(23) + "R$ 96,50</n>",
                   kTracos,
                   B(30) + "Sistema KelmoraPDV",
                   "",
                   B(11) + "Obrigado e volte sempre!" + B(11),
                   "",
                   "",
                   "",
                   "",
                   "",
                   "</corte_parcial>"};
  // Guards the iterator arithmetic below, which would step before the start of a shorter list.
  ASSERT_GE(linhas.size(), fim.size());
  EXPECT_EQ(Linhas(linhas.end() - static_cast<std::ptrdiff_t>(fim.size()), linhas.end()), fim);
}

struct CasoContagem {
  std::vector<double> quantidades;
  std::string linha;
};

// Needs the order helpers of DeliveryReceipt, which already derives from Test. WithParamInterface
// adds just the parameter; TestWithParam would bring in a second Test base.
class ItemCount : public DeliveryReceipt, public ::testing::WithParamInterface<CasoContagem> {};

// The running count is rounded after each product, so the result differs from rounding the sum:
// 0.5 becomes 0, and adding 1 gives 1, where rounding 1.5 at the end would give 2.
TEST_P(ItemCount, RoundsHalvesToEvenAfterEveryItem) {
  DadosArquivoPedido dados = Entrega();
  dados.Linhas.clear();
  for (const double q : GetParam().quantidades)
    dados.Linhas.push_back({"P", 1, "X", q, "UN", 1, q, std::nullopt});
  // An add-on never counts.
  dados.Linhas.push_back({"A", 2, "Y", 7, "UN", 1, 1, std::nullopt});
  EXPECT_TRUE(Contem(Montar(dados), GetParam().linha));
}

INSTANTIATE_TEST_SUITE_P(Counts, ItemCount,
                         ::testing::Values(CasoContagem{{0.5, 1}, "Item(ns) : 1"},
                                           CasoContagem{{0.5, 0.5}, "Item(ns) : 0"},
                                           CasoContagem{{1.5}, "Item(ns) : 2"},
                                           CasoContagem{{2.5}, "Item(ns) : 2"},
                                           CasoContagem{{}, "Item(ns) : 0"}));

// A tab counts as blank, and an add-on may carry a note like a product. A note that is printed
// keeps its own outer blanks, hence the two blanks after "Obs:".
TEST_F(DeliveryReceipt, ItemNotesOnlyWhenNotNullAndNotBlank) {
  DadosArquivoPedido dados = Entrega();
  dados.Linhas = {{"P", 1, "A", 1, "UN", 1, 1, std::nullopt},
                  {"P", 2, "B", 1, "UN", 1, 1, ""},
                  {"P", 3, "C", 1, "UN", 1, 1, " \t "},
                  {"A", 4, "D", 1, "UN", 1, 1, " sem sal "}};
  const Linhas linhas = Montar(dados);
  // The order's own remark starts with "Obs :", with a blank before the colon, so this prefix
  // counts item notes alone.
  EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(),
                          [](const std::string& l) { return l.starts_with("Obs: "); }),
            1);
  EXPECT_TRUE(Contem(linhas, "Obs:  sem sal "));
}

// Two digits go in the brackets, then four, or five for an 11-digit number, and the rest after the
// dash. Short or empty input does not fail: the missing digits are left out and the punctuation
// stays.
TEST(DeliveryReceiptPieces, CompanyPhoneGrouping) {
  EXPECT_EQ(TelefoneAgrupado("1133334444"), "(11)3333-4444");
  EXPECT_EQ(TelefoneAgrupado("11987654321"), "(11)98765-4321");
  EXPECT_EQ(TelefoneAgrupado("123"), "(12)3-");
  EXPECT_EQ(TelefoneAgrupado(""), "()-");
}

TEST(DeliveryReceiptPieces, DestinationAndLink) {
  const platform::CodePageConverter paginas;
  CabecalhoDoRecibo p;
  p.Logradouro = "Rua das Flores";
  p.Numero = "120";
  p.Bairro = "Centro";
  p.Cidade = "São Paulo";
  p.UF = "SP";
  EXPECT_EQ(DestinoDaRota(p, paginas), "Rua+das+Flores+120+Centro+Sao+Paulo+SP");
  EXPECT_EQ(LinkDaRota("www.google.com", DestinoDaRota(p, paginas)), kLink);

  // An address must not be able to add or cut query keys of the link.
  p.Logradouro = "Rua A & B, Bloco 2";
  p.Numero = "10#3";
  p.Bairro = "Jardim Paulista";
  p.Cidade = "Itu";
  // Accents are dropped, and a blank and a comma each become "+", so ", " leaves two in a row. "&"
  // and "#" pass through at this stage.
  EXPECT_EQ(DestinoDaRota(p, paginas), "Rua+A+&+B++Bloco+2+10#3+Jardim+Paulista+Itu+SP");
  // Escaping happens here: "&" becomes %26 and "#" becomes %23, while "+" stays, since it already
  // stands for a blank. Escaping it too would put literal plus signs into the address.
  EXPECT_EQ(LinkDaRota("maps.example", DestinoDaRota(p, paginas)),
            "https://maps.example/maps/dir/?api=1&destination="
            "Rua+A+%26+B++Bloco+2+10%233+Jardim+Paulista+Itu+SP"
            "&dir_action=navigate&travelmode=driving&hl=pt-br");
}

struct CasoProduto {
  const char* nome;
  LinhaDoRecibo linha;
  std::string esperado;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const CasoProduto& c, std::ostream* os) {
  *os << c.nome;
}

class ProductLine : public ::testing::TestWithParam<CasoProduto> {};

// The decimal separator is passed in, so the expected amounts do not depend on the machine's
// locale.
TEST_P(ProductLine, FitsTheColumns) {
  EXPECT_EQ(LinhaDoProduto(GetParam().linha, ','), GetParam().esperado);
}

// Codes are right-aligned in five columns, and a longer one such as 123456 widens the field
// instead of being cut. A quantity of 0.5 is printed as " 1/2" with its own leading blank, so V
// takes 21 columns in that case. An add-on prints neither its code nor its quantity and unit, just
// the amount. In the long accented case D is cut to 26 columns, which with a V of 22 fills the 48
// of the paper.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProductLine,
    ::testing::Values(
        // D padded to 28 columns, then V of 19: 47 columns.
        CasoProduto{"PizzaGrande",
                    {"P", 12, "Pizza Grande", 2, "UN", 30, 60, std::nullopt},
                    "   12 Pizza Grande" + B(10) + "2 UN X 30,00  60,00"},
        CasoProduto{"Half",
                    {"P", 5, "Pão", 0.5, " KG ", 12, 6, std::nullopt},
                    "    5 Pão" + B(17) + " 1/2 KG X 12,00  6,00"},
        CasoProduto{"AddOn",
                    {"A", 9, " Bacon ", 2, "UN", 3, 6, std::nullopt},
                    "     + Acrescimo Bacon" + B(21) + "6,00"},
        // A D of 27 columns is exactly the 46 - 19 = 27 the padding allows: one blank.
        CasoProduto{"DescriptionAtTheLimit",
                    {"P", 12, "Pizza Grande Calabres", 2, "UN", 30, 60, std::nullopt},
                    "   12 Pizza Grande Calabres 2 UN X 30,00  60,00"},
        // One more column and no blank is left between D and V.
        CasoProduto{"DescriptionOneOver",
                    {"P", 12, "Pizza Grande Calabresa", 2, "UN", 30, 60, std::nullopt},
                    "   12 Pizza Grande Calabresa2 UN X 30,00  60,00"},
        // Cut by characters: the accented letters count one column each.
        CasoProduto{
            "LongAccentedDescriptionIsCut",
            {"P", 123456, "Açaí com granola e leite condensado", 1.25, "KG", 20, 25, std::nullopt},
            "123456 Açaí com granola e 1,25 KG X 20,00  25,00"}),
    [](const ::testing::TestParamInfo<CasoProduto>& p) { return p.param.nome; });

}  // namespace
}  // namespace kelmora::printing
