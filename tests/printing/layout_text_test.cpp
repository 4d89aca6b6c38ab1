/*
 * Pins down the text helpers of the printed layouts: padding, cutting, case and ASCII conversion,
 * and number formats. Widths and positions count characters and not UTF-8 bytes, so accented
 * samples sit beside plain ones. Several expected widths are one off the requested width, and
 * these exact blanks are what the tests hold in place.
 */
#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "printing/texto_do_layout.h"

namespace kelmora::printing {
namespace {

std::string Brancos(std::size_t n) {
  return std::string(n, ' ');
}

TEST(LayoutText, CentralizarTrimsAndPadsBothSidesByCharacters) {
  // 11 characters in 24 columns: 7 blanks each side, 25 characters in all.
  EXPECT_EQ(Centralizar("  --COMANDA-- ", 24), Brancos(7) + "--COMANDA--" + Brancos(7));
  // Half the width less half the length, each rounded down: 23 - 8 = 15 blanks per side, 46
  // characters in all.
  EXPECT_EQ(Centralizar("ENTREGA DELIVERY", 47), Brancos(15) + "ENTREGA DELIVERY" + Brancos(15));
  // "Descrição" is 9 characters (11 bytes): 23 - 4 blanks each side.
  EXPECT_EQ(Centralizar("Descrição", 47), Brancos(19) + "Descrição" + Brancos(19));
  EXPECT_EQ(Centralizar("", 24), Brancos(24));
  // Text wider than the line is returned whole, not cut.
  EXPECT_EQ(Centralizar(std::string(50, 'x'), 47), std::string(50, 'x'));
}

TEST(LayoutText, CompletarTextoAndAlinharDireita) {
  // 'E' pads on the left and 'D' on the right, with width - length + 1 blanks: 4 - 2 + 1 = 3 here.
  // A result of zero or less adds none.
  EXPECT_EQ(CompletarTexto('E', "12", 4), "   12");
  EXPECT_EQ(CompletarTexto('D', "ação", 6), "ação   ");
  EXPECT_EQ(CompletarTexto('E', "1234", 4), " 1234");
  EXPECT_EQ(CompletarTexto('E', "12345", 4), "12345");
  EXPECT_EQ(CompletarTexto('D', "", -3), "");
  // The number is a column and not a width: the text starts there, after 3 - 1 = 2 blanks.
  EXPECT_EQ(AlinharDireita("R$ 1,00", 3), "  R$ 1,00");
  EXPECT_EQ(AlinharDireita("R$ 1,00", 1), "R$ 1,00");
  EXPECT_EQ(AlinharDireita("R$ 1,00", -4), "R$ 1,00");
}

TEST(LayoutText, TrechoCutsWholeCharacters) {
  // The start counts from 0, so 1 skips the S. A length past the end is clipped, and a start past
  // the end gives an empty string.
  EXPECT_EQ(Trecho("São João", 1, 4), "ão J");
  EXPECT_EQ(Trecho("abc", 2, 10), "c");
  EXPECT_EQ(Trecho("abc", 5, 1), "");
  EXPECT_EQ(Comprimento("Pão"), 3u);
}

TEST(LayoutText, ParaAsciiAndMaiusculas) {
  const platform::CodePageConverter paginas;
  EXPECT_EQ(ParaAscii("São Paulo, Ação 5€", paginas), "Sao Paulo, Acao 5?");
  // ÿ has its capital outside Latin-1, and ÷ sits among the lowercase letters there without being
  // one, so it must stay.
  EXPECT_EQ(Maiusculas("cartão de crédito ÿ ÷"), "CARTÃO DE CRÉDITO Ÿ ÷");
}

struct CasoNumero {
  double valor;
  char separador;
  std::string decimal;
  std::string moeda;
  std::string quantidade;
};

class Numeros : public ::testing::TestWithParam<CasoNumero> {};

// Quantities drop the decimals only for whole values, judged before rounding: 0.004 gives 0,00 and
// not 0. Likewise 65.9 - 5.9 is not exactly 60 in binary, hence 60,00.
TEST_P(Numeros, FormatAsThePatternsDo) {
  const CasoNumero& c = GetParam();
  EXPECT_EQ(FormatarDecimal(c.valor, c.separador), c.decimal);
  EXPECT_EQ(FormatarMoeda(c.valor, c.separador), c.moeda);
  EXPECT_EQ(FormatarQuantidade(c.valor, c.separador), c.quantidade);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Numeros,
    ::testing::Values(CasoNumero{45.9, ',', "45,90", "R$ 45,90", "45,90"},
                      CasoNumero{2, ',', "2,00", "R$ 2,00", "2"},
                      CasoNumero{1.25, '.', "1.25", "R$ 1.25", "1.25"},
                      CasoNumero{0, ',', "0,00", "R$ 0,00", "0"},
                      // Decimal halves round away from zero, also where the binary value lies
                      // just below the half.
                      CasoNumero{1.005, ',', "1,01", "R$ 1,01", "1,01"},
                      CasoNumero{0.125, ',', "0,13", "R$ 0,13", "0,13"},
                      CasoNumero{0.004, ',', "0,00", "R$ 0,00", "0,00"},
                      CasoNumero{9.999, ',', "10,00", "R$ 10,00", "10,00"},
                      CasoNumero{-5, ',', "-5,00", "-R$ 5,00", "-5"},
                      CasoNumero{65.9 - 5.9, ',', "60,00", "R$ 60,00", "60,00"},
                      CasoNumero{1234567.891, ',', "1234567,89", "R$ 1234567,89", "1234567,89"}));

}  // namespace
}  // namespace kelmora::printing
