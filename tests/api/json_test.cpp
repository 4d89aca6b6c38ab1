/*
 * Runs JSON text through LerJson and compares the result, written back or read member by member,
 * with exact expected values. The first tests cover parsing, its limits on depth and value count,
 * and the two output forms, EscreverJson for bodies and EscreverJsonParaLog for logs. The later
 * ones parse an object once and pass it to the CapturarValorJson readers, which turn an absent,
 * null or unusable member into a default or an empty optional. Most tests walk a table and print
 * the failing text or member name, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <tuple>

#include "api/capturar_valor_json.h"
#include "api/json_value.h"

namespace kelmora::api {
namespace {

// A failed parse is recorded without stopping the test, and an empty object is returned so that
// callers never dereference an empty optional.
JsonValue Objeto(std::string_view texto) {
  auto valor = LerJson(texto);
  EXPECT_TRUE(valor.has_value()) << texto;
  return valor.value_or(JsonValue::Objeto());
}

TEST(JsonValue, KeepsMemberOrderAndNumberTexts) {
  // Passing 12.50, -0.0 or 1e3 through a double could change their spelling, and sorting members
  // would put "a" before "b"; either would break this comparison.
  const std::string texto = R"({"b":1,"a":12.50,"c":[true,false,null,"x",-0.0,1e3],"d":{}})";
  EXPECT_EQ(EscreverJson(Objeto(texto)), texto);
}

TEST(JsonValue, BodiesArePureAsciiWithTheServiceEscapes) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("Nome", JsonValue::Texto("a/ã ç\"\\\n\t\x01\b\f\r😀"));
  objeto.Adicionar("Valor", JsonValue::Numero("12.50"));
  const std::string corpo = EscreverJson(objeto);
  // The emoji U+1F600 lies above U+FFFF, so it takes a surrogate pair: 0x1F600 - 0x10000 = 0xF600,
  // whose upper bits give D83D and lower ten bits DE00.
  EXPECT_EQ(corpo, R"({"Nome":"a\/\u00E3 \u00E7\"\\\n\t\u0001\b\f\r\uD83D\uDE00","Valor":12.50})");
  // Where char is signed, a byte of 128 or more is negative and would pass this check without the
  // cast.
  for (const char c : corpo)
    EXPECT_LT(static_cast<unsigned char>(c), 128);
}

TEST(JsonValue, LogFormEscapesOnlyQuotes) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("Obs", JsonValue::Texto("sem \"cebola\"/ã\\"));
  // The slash, the ã and the final backslash pass through as they are; each quote gains a
  // backslash.
  EXPECT_EQ(EscreverJsonParaLog(objeto), "{\"Obs\":\"sem \\\"cebola\\\"/ã\\\"}");
}

TEST(JsonValue, InvalidOrTooDeepTextIsNoJson) {
  // In order: empty text, an unclosed object, a trailing comma, text after the value, a leading
  // zero, a byte that cannot occur in UTF-8, and a cut-off literal.
  for (const std::string texto : {"", "{", "[1,]", "{} x", "{\"a\":01}", "\"\xFF\"", "nul"}) {
    EXPECT_FALSE(LerJson(texto).has_value()) << texto;
  }
  EXPECT_TRUE(
      LerJson(std::string(kProfundidadeMaxima, '[') + std::string(kProfundidadeMaxima, ']')));
  // Nesting this deep must be refused without exhausting the stack, whether or not the brackets
  // are closed.
  const std::string fundo(100000, '[');
  EXPECT_FALSE(LerJson(fundo + std::string(100000, ']')).has_value());
  EXPECT_FALSE(LerJson(fundo).has_value());
}

TEST(JsonValue, DocumentsOverTheValueLimitAreNoJson) {
  // Every scalar, list and object counts one; these read with a limit of 6.
  constexpr std::size_t kLimite = 6;
  // Member names do not count. In the third row the object, 1, the list, 2, "x" and null make 6,
  // which is still accepted; the added true makes 7 and the whole text is refused.
  struct {
    const char* texto;
    bool lido;
  } casos[] = {
      {"[{},{},{},{},{}]", true},
      {"[{},{},{},{},{},{}]", false},
      {R"({"a":1,"b":[2,"x",null]})", true},
      {R"({"a":1,"b":[2,"x",null,true]})", false},
      {"[[[[[[]]]]]]", true},
      {"[[[[[[[]]]]]]]", false},
  };
  for (const auto& c : casos) {
    const std::optional<JsonValue> valor = LerJson(c.texto, kLimite);
    ASSERT_EQ(valor.has_value(), c.lido) << c.texto;
    if (valor) {
      EXPECT_EQ(EscreverJson(*valor), c.texto);
    }
  }
  EXPECT_TRUE(LerJson("[{},{},{},{},{},{}]").has_value());  // far under the default limit
}

TEST(JsonValue, EveryValidDocumentIsRead) {
  // What member "a" reads as; nothing: the text is no JSON and stays refused.
  const std::string substituto = "\xEF\xBF\xBD";  // U+FFFD
  // As a number this is far above the largest double, about 1.8e308, so it can survive only as
  // text.
  const std::string digitos(400, '9');
  struct {
    std::string texto;
    std::optional<std::string> a;
  } casos[] = {
      {R"({"a":"x\ud83dy"})", "x" + substituto + "y"},
      {R"({"a":"\udc00"})", substituto},
      {R"({"a":"\ud83d\u0041"})", substituto + "A"},
      {R"({"a":"\ud83d\ud83d\ude00"})", substituto + "😀"},
      {R"({"a":"\ude00\ud83d"})", substituto + substituto},
      {R"({"a":"\ud83d\ude00"})", "😀"},
      {R"({"\ud83d":1,"a":"k"})", "k"},
      {R"({"a":1e400})", "1e400"},
      {R"({"a":-1E+400,"b":"\ud83d"})", "-1E+400"},
      {R"({"a":0e999})", "0e999"},
      {R"({"a":)" + digitos + "}", digitos},
      {R"({"a":9223372036854775807})", "9223372036854775807"},
      {R"({"a":1e-400})", "1e-400"},
      {R"({"a":"\ud83d","b":1e})", std::nullopt},
      {R"({"a":1e400,"b":01})", std::nullopt},
      {R"({"a":1e400,"b":-})", std::nullopt},
      {R"({"a":"\ud83d)", std::nullopt},
      {R"({"a":"\ud8"})", std::nullopt},
  };
  for (const auto& c : casos) {
    const std::optional<JsonValue> valor = LerJson(c.texto);
    ASSERT_EQ(valor.has_value(), c.a.has_value()) << c.texto;
    if (valor) {
      // TextoBruto yields the content of a string and the spelling of a number alike, so one
      // expected column serves both.
      EXPECT_EQ(valor->Membro("a")->TextoBruto(), *c.a) << c.texto;
    }
  }
  // Numbers the library refuses keep their place and text among the others.
  const std::string numeros = R"({"a":[1,1e400,2,-5e999,3,)" + digitos + R"(,4.5e-999]})";
  EXPECT_EQ(EscreverJson(Objeto(numeros)), numeros);
}

TEST(JsonValue, WhyATextIsNoJson) {
  // Position 5 counts from zero and is the closing brace where a value was due. The second text is
  // also unclosed, yet the depth is the reason given. [1,2,3] holds four values, the list
  // included, so it exceeds 3. The limit is written std::size_t{3} because the tuples in the list
  // must share one type.
  for (const auto& [texto, limite, motivo] :
       {std::tuple{std::string("{\"a\":}"), kMaiorNumeroDeValores,
                   std::string("não é JSON válido (posição 5)")},
        std::tuple{std::string(kProfundidadeMaxima + 1, '['), kMaiorNumeroDeValores,
                   "mais de " + std::to_string(kProfundidadeMaxima) + " níveis"},
        std::tuple{std::string("[1,2,3]"), std::size_t{3}, std::string("mais de 3 valores")}}) {
    std::string lido;
    EXPECT_FALSE(LerJson(texto, limite, &lido).has_value());
    EXPECT_EQ(lido, motivo);
  }
}

TEST(JsonReaders, MissingAndNullMembersGiveTheDefaults) {
  const JsonValue objeto = Objeto(R"({"n":null})");
  for (const char* nome : {"ausente", "n"}) {
    EXPECT_EQ(CapturarValorJson(objeto, nome), "");
    EXPECT_EQ(CapturarValorJsonI(objeto, nome), 0);
    EXPECT_EQ(CapturarValorJsonR(objeto, nome), 0.0);
    EXPECT_FALSE(CapturarValorJsonB(objeto, nome));
    EXPECT_EQ(CapturarValorJsonD(objeto, nome), kDataHoraZero);
    EXPECT_EQ(CapturarValorJsonDT(objeto, nome), kDataHoraZero);
  }
}

TEST(JsonReaders, TextIntegerRealAndFlag) {
  const JsonValue o = Objeto(R"({"i12":12,"s12":"12","i12p0":12.0,"s12p0":"12.0","t":true,"f":false,
    "snull":"null","big":2147483648,"neg":-7,"r15":1.5,"s15":"1.5","s1v5":"1,5","exp":"2e2",
    "sTRUE":"TRUE","one":1,"zero":0,"S":"S","obj":{"a":1},"num":12.50})");
  EXPECT_EQ(CapturarValorJson(o, "num"), "12.50");
  EXPECT_EQ(CapturarValorJson(o, "t"), "true");
  EXPECT_EQ(CapturarValorJson(o, "obj"), "");
  // The integer reader does not round or wrap: 12.0 gives 0 although it is whole, and 2147483648,
  // one above the largest 32-bit int, gives 0 as well. The flag true counts as 1.
  struct {
    const char* nome;
    int inteiro;
  } inteiros[] = {{"i12", 12},  {"s12", 12}, {"i12p0", 0}, {"s12p0", 0}, {"t", 1},  {"f", 0},
                  {"snull", 0}, {"big", 0},  {"neg", -7},  {"exp", 0},   {"obj", 0}};
  for (const auto& c : inteiros)
    EXPECT_EQ(CapturarValorJsonI(o, c.nome), c.inteiro) << c.nome;
  // Text with a decimal point or an exponent is accepted here, so "2e2" is 200 although the
  // integer reader gives 0 for it. A decimal comma is not, so "1,5" gives 0.
  struct {
    const char* nome;
    double real;
  } reais[] = {{"r15", 1.5}, {"s15", 1.5}, {"s1v5", 0.0}, {"t", 1.0}, {"exp", 200.0}, {"obj", 0.0}};
  for (const auto& c : reais)
    EXPECT_EQ(CapturarValorJsonR(o, c.nome), c.real) << c.nome;
  // The text "TRUE" and the number 1 count as true; "S" does not.
  struct {
    const char* nome;
    bool flag;
  } flags[] = {{"t", true},  {"sTRUE", true}, {"one", true}, {"f", false},
               {"S", false}, {"zero", false}, {"obj", false}};
  for (const auto& c : flags)
    EXPECT_EQ(CapturarValorJsonB(o, c.nome), c.flag) << c.nome;
}

TEST(JsonReaders, ExactWholeNumbersUpTo64Bits) {
  const JsonValue o = Objeto(R"({"max":9223372036854775807,"acima":9223372036854775808,
    "doubleMais1":9007199254740993,"s":"49006","neg":-5,"zero":0,"abc":"abc","frac":12.5,
    "frac0":12.0,"exp":1e3,"enorme":1e400,"t":true,"nulo":null,"obj":{}})");
  // The optional tells a real 0 from an unreadable member, which the int reader cannot do.
  // 9007199254740993 is 2^53 + 1, which a double would round to ...992, so the value must not pass
  // through one. Fractions and exponents are refused even when whole, as 12.0 and 1e3 show.
  struct {
    const char* nome;
    std::optional<std::int64_t> valor;
  } casos[] = {{"max", INT64_MAX},
               {"acima", std::nullopt},
               {"doubleMais1", 9007199254740993},
               {"s", 49006},
               {"neg", -5},
               {"zero", 0},
               {"abc", std::nullopt},
               {"frac", std::nullopt},
               {"frac0", std::nullopt},
               {"exp", std::nullopt},
               {"enorme", std::nullopt},
               {"t", std::nullopt},
               {"nulo", std::nullopt},
               {"obj", std::nullopt},
               {"ausente", std::nullopt}};
  for (const auto& c : casos)
    EXPECT_EQ(CapturarValorJsonI64(o, c.nome), c.valor) << c.nome;
  // A number beyond the double range is unreadable for its member alone.
  EXPECT_EQ(CapturarValorJson(o, "enorme"), "1e400");
  EXPECT_EQ(CapturarValorJsonR(o, "enorme"), 0.0);
  EXPECT_EQ(CapturarValorJsonI(o, "enorme"), 0);
  EXPECT_FALSE(CapturarValorJsonB(o, "enorme"));
  EXPECT_EQ(CapturarValorJsonR(o, "frac"), 12.5);
}

TEST(JsonReaders, DatesFromFixedDigitPositions) {
  using platform::LocalDateTime;
  // The separators are ignored and the digits taken as day, month, year, hour, minute, second. "b"
  // has 17 digits and its last three are dropped; "f" has 13 and its single last digit becomes
  // second 5. A date that does not exist, such as 31 February, gives the zero date.
  const JsonValue o = Objeto(R"({"a":"25/12/2020 18:30:00","b":"25-12-2020 18:30:00.123",
    "c":"2020-12-25T18:30:00","d":"25/12/2020 18:30","e":"05/01/2021 09:07:03",
    "f":"25/12/2020 18:30:5","g":"31/02/2020 00:00:00","h":"05/01/2021","i":{"x":1}})");
  EXPECT_EQ(CapturarValorJsonD(o, "a"), (LocalDateTime{2020, 12, 25, 18, 30, 0, 0}));
  EXPECT_EQ(CapturarValorJsonD(o, "b"), (LocalDateTime{2020, 12, 25, 18, 30, 0, 0}));
  EXPECT_EQ(CapturarValorJsonD(o, "c"), kDataHoraZero);  // the month position holds 20
  EXPECT_EQ(CapturarValorJsonD(o, "d"), kDataHoraZero);  // no seconds: 12 digits
  EXPECT_EQ(CapturarValorJsonD(o, "e"), (LocalDateTime{2021, 1, 5, 9, 7, 3, 0}));
  EXPECT_EQ(CapturarValorJsonD(o, "f"), (LocalDateTime{2020, 12, 25, 18, 30, 5, 0}));
  EXPECT_EQ(CapturarValorJsonD(o, "g"), kDataHoraZero);
  EXPECT_EQ(CapturarValorJsonD(o, "h"), kDataHoraZero);
  EXPECT_EQ(CapturarValorJsonD(o, "i"), kDataHoraZero);
  // This reader expects the year first, so it accepts the text that CapturarValorJsonD refused
  // above.
  EXPECT_EQ(CapturarValorJsonDT(o, "c"), (LocalDateTime{2020, 12, 25, 18, 30, 0, 0}));
}

TEST(JsonReaders, StrictReadFailsWithItsTwoTexts) {
  const JsonValue o = Objeto(R"({"success":true,"obj":{},"lista":[]})");
  EXPECT_EQ(LerTextoEstrito(o, "success"), "true");
  // Returning a text when nothing is thrown makes a missing exception show up as an ordinary
  // mismatch.
  auto mensagem = [&o](const char* nome) {
    try {
      LerTextoEstrito(o, nome);
    } catch (const ErroJson& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(mensagem("message"), "Value 'message' not found");
  EXPECT_EQ(mensagem("obj"), "Conversion from TJSONObject to string is not supported");
  EXPECT_EQ(mensagem("lista"), "Conversion from TJSONArray to string is not supported");
}

TEST(JsonReaders, StringToJsonAndDigits) {
  // Valid JSON of the wrong kind gives an empty container, whereas invalid or empty text gives no
  // value at all.
  EXPECT_EQ(EscreverJson(*StringToJSONObjeto("[1,2]")), "{}");
  EXPECT_FALSE(StringToJSONObjeto("não é json").has_value());
  EXPECT_FALSE(StringToJSONObjeto("").has_value());
  EXPECT_EQ(EscreverJson(*StringToJSONObjeto(R"({"a":1})")), R"({"a":1})");
  EXPECT_EQ(EscreverJson(*StringToJSONLista(R"({"a":1})")), "[]");
  EXPECT_EQ(SomenteNumeros("12.345.678/0001-99 ã"), "12345678000199");
  EXPECT_TRUE(MembroPresente(Objeto(R"({"a":{}})"), "a"));
  EXPECT_FALSE(MembroPresente(Objeto(R"({"a":null})"), "a"));
  // The text "null" counts as absent just like a JSON null, while an empty object counts as
  // present.
  EXPECT_FALSE(MembroPresente(Objeto(R"({"a":"null"})"), "a"));
  EXPECT_FALSE(MembroPresente(Objeto(R"({})"), "a"));
}

}  // namespace
}  // namespace kelmora::api
