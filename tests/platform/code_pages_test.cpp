/*
 * Checks conversion between code pages, the single-byte lookup tables and the UTF-8 validity test.
 * Conversions are compared as hex text, so a failure shows the bytes whatever the terminal's
 * encoding. The table test uses the full conversion as its reference, which the listed cases check
 * on their own.
 */
#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "support/hex.h"

namespace kelmora::platform {
namespace {

using testing::Hex;
using testing::ParaHex;

// Built at the first call and then shared by all the tests here; being const, it carries no
// changes from one test to another.
const CodePageConverter& Conversor() {
  static const CodePageConverter conversor;
  return conversor;
}

struct Caso {
  const char* nome;
  std::string entrada;
  CodePage de;
  CodePage para;
  std::string esperado;
};

void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

class Conversao : public ::testing::TestWithParam<Caso> {};

TEST_P(Conversao, GivesTheExpectedBytes) {
  const Caso& caso = GetParam();
  EXPECT_EQ(ParaHex(Conversor().Converter(caso.entrada, caso.de, caso.para)),
            ParaHex(caso.esperado));
}

// The letter "ç" is E7 in ANSI and 87 in both 850 and 437, while "ã" goes from E3 to C6 in 850. In
// the invalid byte case the literal is split before "b", because "b" is a hex digit and would
// otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Pages, Conversao,
    ::testing::Values(
        Caso{"Utf8ToAnsi", "Descrição", CodePage::Utf8, CodePage::Ansi,
             Hex("44 65 73 63 72 69 E7 E3 6F")},
        Caso{"AnsiToCp850", Hex("44 65 73 63 72 69 E7 E3 6F"), CodePage::Ansi, CodePage::Cp850,
             Hex("44 65 73 63 72 69 87 C6 6F")},
        Caso{"AnsiToUtf8", Hex("49 6D 70 72 65 73 73 E3 6F"), CodePage::Ansi, CodePage::Utf8,
             "Impressão"},
        // The euro sign exists in 1252 but not in 850.
        Caso{"UnmappableBecomesQuestionMark", "€ 5", CodePage::Utf8, CodePage::Cp850, "? 5"},
        Caso{"CharacterOutsideAnsi", "日", CodePage::Utf8, CodePage::Ansi, "?"},
        Caso{"AsciiBestFitLetters", "Ação Pão Çé ñ Ž", CodePage::Utf8, CodePage::UsAscii,
             "Acao Pao Ce n Z"},
        Caso{"AsciiBestFitOthersAreQuestionMarks", "5€ ½ æ", CodePage::Utf8, CodePage::UsAscii,
             "5? ? ?"},
        Caso{"InvalidUtf8ByteIsReplaced",
             std::string("a\xFF"
                         "b"),
             CodePage::Utf8, CodePage::Ansi, "a?b"},
        Caso{"TruncatedSequenceAtEnd", std::string("a\xC3"), CodePage::Utf8, CodePage::Ansi, "a?"},
        Caso{"AnsiToCp437", Hex("E7"), CodePage::Ansi, CodePage::Cp437, Hex("87")}),
    [](const ::testing::TestParamInfo<Caso>& p) { return p.param.nome; });

TEST(CodePages, ByteTablesAgreeWithTheFullConversion) {
  const auto* tabela = Conversor().Tabela(CodePage::Ansi, CodePage::Cp850);
  ASSERT_NE(tabela, nullptr);
  // Covers all 256 byte values, including those above 127, where the two pages differ.
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(static_cast<char>((*tabela)[static_cast<std::size_t>(b)]),
              Conversor().Converter(std::string_view(&c, 1), CodePage::Ansi, CodePage::Cp850)[0])
        << "byte " << b;
  }
  // No table can serve UTF-8 as the target, since one ANSI byte may need several: E3 becomes C3
  // A3. Callers must expect null here.
  EXPECT_EQ(Conversor().Tabela(CodePage::Ansi, CodePage::Utf8), nullptr);
}

TEST(CodePages, Utf8Validity) {
  // EF BF BD is the encoded replacement character, which is valid UTF-8 in itself.
  EXPECT_TRUE(Utf8Valido("Descrição \xEF\xBF\xBD"));
  // E7 announces a three-byte sequence, but E3 is not a continuation byte.
  EXPECT_FALSE(Utf8Valido("Descri\xE7\xE3o"));
  EXPECT_FALSE(Utf8Valido("\xC0\x80"));      // overlong
  EXPECT_FALSE(Utf8Valido("\xED\xA0\x80"));  // surrogate
}

}  // namespace
}  // namespace kelmora::platform
