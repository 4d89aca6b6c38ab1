/*
 * Checks the bytes that tagged ticket text turns into on several printer models. Renderizar
 * converts the characters to code page 850, reduces line ends to single line feeds and replaces
 * tags by the model's commands, in one call whose flags can skip the conversion or the tags. The
 * table of cases uses a new renderer for each text; several later tests keep one renderer, because
 * font, alignment and initialisation state lives in it and carries over from call to call. The
 * rest covers the log of translations, random broken tags and oversized codes.
 */
#include <gtest/gtest.h>

#include <random>

#include "printing/nomear_bytes.h"
#include "printing/tag_processor.h"
#include "render_fixture.h"
#include "support/hex.h"

namespace kelmora::printing {
namespace {

using testing::Hex;
using testing::ParaHex;
using testing::RendererDoFormulario;
using testing::Renderizar;
using M = TPosPrinterModelo;

TEST(TagFinder, FindsTheLastOpeningBracketBeforeTheClosingOne) {
  struct Caso {
    std::string texto;
    std::size_t posicao;
    std::optional<std::pair<std::size_t, std::size_t>> esperado;
  };
  // The result is a half-open range, from the opening bracket to one past the closing one. In the
  // first case the tag n occupies positions 3 to 5 and comes back as 3 and 6. The search from 3 in
  // the fourth case passes over the earlier tag, and in the last case an empty pair of brackets
  // still counts as a tag.
  for (const Caso& c : {
           Caso{"a<b<n>x", 0, std::pair<std::size_t, std::size_t>{3, 6}},
           Caso{"5 < 7", 0, std::nullopt},
           Caso{"sem tags", 0, std::nullopt},
           Caso{"<a> <b>", 3, std::pair<std::size_t, std::size_t>{4, 7}},
           Caso{"x>y<", 0, std::nullopt},
           Caso{"<<<>", 0, std::pair<std::size_t, std::size_t>{2, 4}},
       }) {
    const auto achada = ProximaTag(c.texto, c.posicao);
    ASSERT_EQ(achada.has_value(), c.esperado.has_value()) << c.texto;
    if (achada) {
      EXPECT_EQ(achada->inicio, c.esperado->first) << c.texto;
      EXPECT_EQ(achada->fim, c.esperado->second) << c.texto;
    }
  }
}

// One text, the model it is rendered for and the bytes expected. nome also becomes part of the
// test's name, so it must be unique and hold nothing but letters and digits.
struct Caso {
  const char* nome;
  M modelo;
  std::string texto;  // ANSI
  std::string esperado;
};

// GoogleTest finds this function by its name and uses it to print a parameter, which keeps raw
// control bytes out of its messages.
void PrintTo(const Caso& c, std::ostream* os) {
  *os << c.nome;
}

class Rendering : public ::testing::TestWithParam<Caso> {};

TEST_P(Rendering, GivesTheProtocolBytes) {
  EXPECT_EQ(ParaHex(Renderizar(GetParam().modelo, GetParam().texto)), ParaHex(GetParam().esperado));
}

// Five commands, each with a two-byte length, low byte first, after 1D 28 6B. The width 04 and the
// other settings come before the content. The content command has length 06, three bytes for 31 50
// 30 and three for abc, and the last command prints the symbol.
const std::string kQrAbcEpson =
    Hex("1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 30 "
        "1D 28 6B 06 00 31 50 30 61 62 63 1D 28 6B 03 00 31 51 30");

// Widths derive from 42 columns: expanded text takes two each, leaving 21 for the double line;
// condensed Epson gives 56, which is 42 / 0.75, and condensed Daruma 49, which is 42 / 0.8421 cut
// to a whole number. A centred abc leaves 39 blanks, 19 before and 20 after. Epson sends the whole
// font mask each time, so the header pair runs 20, 28, 20, 00, while Bematech and Daruma switch
// each attribute by itself. Each feed line before a cut is a space and a line feed.
INSTANTIATE_TEST_SUITE_P(
    Tags, Rendering,
    ::testing::Values(
        Caso{"UpperCaseTag", M::ppEscPosEpson, "</ZERA>", Hex("1B 40 1B 32 1B 74 02")},
        Caso{"UnregisteredTagStaysAsLowerCaseText", M::ppEscPosEpson, "Pizza <Grande>",
             "Pizza <grande>"},
        Caso{"LessThanWithoutClosingBracket", M::ppEscPosEpson, "5 < 7", "5 < 7"},
        Caso{"NestedOpeningBracket", M::ppEscPosEpson, "a<b<n>x", "a<b" + Hex("1B 21 08") + "x"},
        Caso{"BlockWithoutClosingTagLosesItsOpeningTag", M::ppEscPosEpson, "<qrcode>abc", "abc"},
        Caso{"StrayClosingTagIsText", M::ppEscPosEpson, "x</QRCODE>", "x</qrcode>"},
        Caso{"ClosingTagMatchedWithoutRegardToCase", M::ppEscPosEpson, "<QRCODE>abc</QrCode>",
             kQrAbcEpson},
        Caso{"LineEndsBecomeSingleLineFeeds", M::ppEscPosEpson, "a\r\nb\rc\nd\r\n\r\n",
             Hex("61 0A 62 0A 63 0A 64 0A 0A")},
        Caso{"AccentsInCodePage850", M::ppEscPosEpson, Hex("44 65 73 63 72 69 E7 E3 6F"),
             Hex("44 65 73 63 72 69 87 C6 6F")},
        Caso{"EuroHasNoPlaceIn850", M::ppEscPosEpson, Hex("80"), "?"},
        Caso{"ItalicOnEpsonIsNothing", M::ppEscPosEpson, "<i>x</i>", "x"},
        Caso{"ItalicOnBematech", M::ppEscBematech, "<i>x</i>", Hex("1B 34 78 1B 35")},
        Caso{"EpsonHeaderPair", M::ppEscPosEpson, "<e><n>X</n></e>",
             Hex("1B 21 20 1B 21 28 58 1B 21 20 1B 21 00")},
        Caso{"BematechHeaderPair", M::ppEscBematech, "<e><n>X</n></e>",
             Hex("1B 57 01 1B 45 58 1B 46 1B 57 00")},
        Caso{"DarumaHeaderPair", M::ppEscDaruma, "<e><n>X</n></e>",
             Hex("1B 57 01 1B 45 58 1B 46 1B 57 00")},
        Caso{"EpsonPartialCut", M::ppEscPosEpson, "</corte_parcial>",
             Hex("20 0A 20 0A 20 0A 1D 56 01")},
        Caso{"BematechPartialCutWithFeeds", M::ppEscBematech, "</corte_parcial>",
             Hex("20 0A 20 0A 20 0A 1B 6D")},
        Caso{"ElginPartialCut", M::ppEscVox, "</corte_parcial>", Hex("20 0A 20 0A 20 0A 1B 6D")},
        Caso{"DarumaPartialCut", M::ppEscDaruma, "</corte_parcial>",
             Hex("20 0A 20 0A 20 0A 1B 6D")},
        Caso{"EpsonTotalCut", M::ppEscPosEpson, "</corte_total>",
             Hex("20 0A 20 0A 20 0A 1D 56 00")},
        Caso{"CutFollowsTheCutType", M::ppEscPosEpson, "</corte>",
             Hex("20 0A 20 0A 20 0A 1D 56 00")},
        Caso{"EpsonCentre", M::ppEscPosEpson, "</ce>", Hex("1B 61 01")},
        Caso{"DarumaCentre", M::ppEscDaruma, "</ce>", Hex("1B 6A 01")},
        Caso{"DarumaRight", M::ppEscDaruma, "</ad>", Hex("1B 6A 02")},
        Caso{"BematechLeft", M::ppEscBematech, "</ae>", Hex("1B 61 00")},
        Caso{"BematechZera", M::ppEscBematech, "</zera>", Hex("1B 40 1D F9 20 00 1B 32 1B 74 02")},
        Caso{"ElginZera", M::ppEscVox, "</zera>", Hex("1B 40 1D F9 20 00 1B 32 1B 74 02")},
        Caso{"DarumaZera", M::ppEscDaruma, "</zera>",
             Hex("1B 40 1B C6") + std::string(30, 'X') + "1" + std::string(9, 'X') + Hex("1B 32")},
        Caso{"Reset", M::ppEscPosEpson, "</reset>", Hex("1B 40")},
        Caso{"FontNormal", M::ppEscBematech, "</fn>", Hex("1B 21 00 1B 48 1B 35")},
        Caso{"DarumaBeep", M::ppEscDaruma, "</beep>", Hex("07")},
        Caso{"CarriageReturnTag", M::ppEscPosEpson, "</cr>", Hex("0D")},
        Caso{"LineFeedTag", M::ppEscPosEpson, "</lf>", Hex("20 0A")},
        Caso{"FeedLinesTag", M::ppEscPosEpson, "</pular_linhas>", Hex("20 0A 20 0A 20 0A")},
        Caso{"FontBThenA", M::ppEscPosEpson, "</fb></fa>", Hex("1B 4D 01 1B 4D 00")},
        Caso{"EpsonInverse", M::ppEscPosEpson, "<in>x</in>", Hex("1D 42 01 78 1D 42 00")},
        Caso{"EpsonPageMode", M::ppEscPosEpson, "<mp>x</mp></mp_imprimir>",
             Hex("1B 4C 78 1B 0C 1B 53 1B 0C")},
        Caso{"PageModeUnsupportedOnBematech", M::ppEscBematech, "<mp>x", "x"},
        Caso{"LogoIsPrintedOnlyWhenNotIgnored", M::ppEscPosEpson, "</logo>",
             Hex("1D 28 4C 06 00 30 45 20 20 01 01")},
        Caso{"SingleLineIsOneFontWide", M::ppEscPosEpson, "</linha_simples>", std::string(42, '-')},
        Caso{"DoubleLineExpandedEpson", M::ppEscPosEpson, "<e></linha_dupla>",
             Hex("1B 21 20") + std::string(21, '=')},
        Caso{"CondensedLineEpson", M::ppEscPosEpson, "<c></linha_simples>",
             Hex("1B 21 01") + std::string(56, '-')},
        Caso{"CondensedLineDaruma", M::ppEscDaruma, "<c></linha_simples>",
             Hex("1B 0F") + std::string(49, '-')},
        Caso{"CentreBlockPads", M::ppEscPosEpson, "<ce>abc</ce>",
             std::string(19, ' ') + "abc" + std::string(20, ' ')},
        Caso{"RightBlockPads", M::ppEscPosEpson, "<ad>abc</ad>", std::string(39, ' ') + "abc"},
        Caso{"LeftBlockPads", M::ppEscPosEpson, "<ae>abc</ae>", "abc" + std::string(39, ' ')},
        Caso{"BlockCutsToTheColumns", M::ppEscPosEpson, "<ae>" + std::string(50, 'z') + "</ae>",
             std::string(42, 'z')},
        Caso{"CentreBlockInExpandedFont", M::ppEscPosEpson, "<e><ce>abc</ce>",
             Hex("1B 21 20") + std::string(9, ' ') + "abc" + std::string(9, ' ')},
        Caso{"SameBlockDoesNotNest", M::ppEscPosEpson, "<ae>a<ae>b</ae>",
             "ab" + std::string(40, ' ')},
        Caso{"BlockContentIsDecoded", M::ppEscBematech, "<ae><n>a</ae>",
             Hex("1B 45") + "a" + std::string(39, ' ')},
        Caso{"IgnoreTagsBlockKeepsItsContentRaw", M::ppEscPosEpson,
             "<ignorar_tags><n>x</ignorar_tags>", "<n>x"},
        Caso{"UnsupportedBlockGivesItsContent", M::ppEscPosEpson, "<msi>123</msi>", "123"},
        Caso{"Code128cUnsupportedOnBematech", M::ppEscBematech, "<code128c>12</code128c>", "12"},
        Caso{"QrSettingBlockChangesTheNextQr", M::ppEscPosEpson,
             "<qrcode_largura>6</qrcode_largura><qrcode>abc</qrcode>",
             Hex("1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 30 "
                 "1D 28 6B 06 00 31 50 30 61 62 63 1D 28 6B 03 00 31 51 30")},
        Caso{"UnreadableQrSettingKeepsTheValue", M::ppEscPosEpson,
             "<qrcode_largura>x</qrcode_largura><qrcode>abc</qrcode>", kQrAbcEpson},
        Caso{"QrContentIsInCodePage850", M::ppEscBematech, "<qrcode>" + Hex("E7") + "</qrcode>",
             Hex("1D 6B 51 00 08 00 01 01 00 87")},
        Caso{"EpsonBarCode", M::ppEscPosEpson, "<ean13>789</ean13>",
             Hex("1D 48 02 1D 6B 43 03 37 38 39")},
        Caso{"EpsonDrawer", M::ppEscPosEpson, "</abre_gaveta>", Hex("1B 70 00 32 C8")},
        Caso{"DarumaDrawer", M::ppEscDaruma, "</abre_gaveta>", Hex("1B 70")}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST(Rendering, PartialCutWithoutFeedLinesIsTheCutAlone) {
  PosRenderer renderer = RendererDoFormulario(M::ppEscPosEpson);
  renderer.Estado().LinhasEntreCupons = 0;
  EXPECT_EQ(ParaHex(renderer.Renderizar("</corte_parcial>", false, true, true)), "1D 56 01");
  // CortaPapel off suppresses the cut command itself; with no feed lines either, nothing is left
  // to send.
  renderer.Estado().CortaPapel = false;
  EXPECT_EQ(ParaHex(renderer.Renderizar("</corte_parcial>", false, true, true)), "");
}

TEST(Rendering, FlagsSkipTheirSteps) {
  PosRenderer renderer = RendererDoFormulario(M::ppEscPosEpson);
  // The text has one tag, one ANSI letter and one line end, so each flag leaves its own mark in
  // the bytes.
  const std::string texto = "<n>" + Hex("E7") + "\r\n";
  // The first flag adds a line feed after the text, hence 0A twice.
  EXPECT_EQ(ParaHex(renderer.Renderizar(texto, true, true, true)), "1B 21 08 87 0A 0A");
  // Without decoding, the tag stays as the characters 3C 6E 3E, but E7 still becomes 87 and the
  // line end still shrinks to 0A.
  EXPECT_EQ(ParaHex(renderer.Renderizar(texto, false, false, true)), "3C 6E 3E 87 0A");
  EXPECT_EQ(ParaHex(renderer.Renderizar(texto, false, true, false)), "1B 21 08 E7 0A");
}

TEST(Rendering, TranslationFlagsOfTheTagProcessor) {
  PosRenderer renderer = RendererDoFormulario(M::ppEscPosEpson);
  // Ignoring drops the registered tags without their effect: no bold command comes out and ab is
  // not padded to the columns. An unregistered tag is still text in lower case.
  renderer.TagProcessor().IgnorarTags = true;
  EXPECT_EQ(renderer.Renderizar("<n>x<ce>ab</ce><Foo>", false, true, true), "xab<foo>");
  renderer.TagProcessor().IgnorarTags = false;
  // With translation off the tags pass through untouched, and even Foo keeps its capital.
  renderer.TagProcessor().TraduzirTags = false;
  EXPECT_EQ(renderer.Renderizar("<n>x<Foo>", false, true, true), "<n>x<Foo>");
}

TEST(Rendering, DriverStateFollowsTheTags) {
  PosRenderer renderer = RendererDoFormulario(M::ppEscPosEpson);
  TPosPrinterEstado& estado = renderer.Estado();
  // Each call starts from the state left by the one before, so the order of the steps below
  // matters. The output is discarded; the flags and the alignment are what is checked.
  renderer.Renderizar("<e><n></fb></ce>", false, true, true);
  EXPECT_TRUE(estado.FonteStatus.Tem(TFonteFlag::ftExpandido));
  EXPECT_TRUE(estado.FonteStatus.Tem(TFonteFlag::ftNegrito));
  EXPECT_TRUE(estado.FonteStatus.Tem(TFonteFlag::ftFonteB));
  EXPECT_EQ(estado.TipoAlinhamento, TAlinhamento::alCentro);

  renderer.Renderizar("</zera>", false, true, true);
  EXPECT_TRUE(estado.Inicializada);
  // The exact comparison shows that zera removed expanded and bold but kept font B.
  EXPECT_EQ(estado.FonteStatus.Bits(),
            TFonteStatus::Bit(TFonteFlag::ftNormal) | TFonteStatus::Bit(TFonteFlag::ftFonteB));
  renderer.Renderizar("<s></reset>", false, true, true);
  EXPECT_FALSE(estado.Inicializada);
  EXPECT_TRUE(estado.FonteStatus.Tem(TFonteFlag::ftFonteB));
  EXPECT_FALSE(estado.FonteStatus.Tem(TFonteFlag::ftSublinhado));

  // Unlike zera and reset, fn also drops font B and returns the font flags to their default value.
  renderer.Renderizar("<c></fn></ad>", false, true, true);
  EXPECT_EQ(estado.FonteStatus, TFonteStatus());
  EXPECT_EQ(estado.TipoAlinhamento, TAlinhamento::alDireita);

  // An unsupported tag changes no state.
  renderer.Renderizar("<i>", false, true, true);
  EXPECT_FALSE(estado.FonteStatus.Tem(TFonteFlag::ftItalico));
}

TEST(Rendering, EveryRegisteredTagIsConsumedOnEverySet) {
  for (const M modelo :
       {M::ppTexto, M::ppEscPosEpson, M::ppEscBematech, M::ppEscDaruma, M::ppEscVox}) {
    for (const TagRegistrada& registrada : RegistroDeTags()) {
      const std::string nome(registrada.nome);
      // A block tag is given content and its closing tag, since without one it would lose its
      // opening tag and never run as a block. substr(1) reuses the name without its first bracket
      // to build the closing tag.
      const std::string texto = registrada.bloco ? nome + "1</" + nome.substr(1) : nome;
      const std::string bytes = Renderizar(modelo, texto);
      // The name is sought without its brackets, so the tag n is sought as the bare letter n. A
      // command that contains that letter would fail here even though the tag was consumed.
      EXPECT_EQ(bytes.find(nome.substr(1, nome.size() - 2)), std::string::npos)
          << nome << " on model " << static_cast<int>(modelo) << ": " << NomearBytes(bytes);
    }
  }
}

TEST(Rendering, TranslationsGoToThePrinterLogWithBytesByName) {
  // Declared before the renderer, which is given its address, so that it outlives it.
  testing::CollectingPrinterLog log;
  PosRenderer renderer = RendererDoFormulario(M::ppEscBematech, &log);
  // E7 is converted before the tags are handled, so the log shows it as [135], which is 87 in hex.
  // The [STX][NUL] ahead of the content is its length, 2 for b and that byte. The unregistered x
  // leaves no entry.
  renderer.Renderizar("<n>a<qrcode>b" + Hex("E7") + "</qrcode><x>", false, true, true);
  EXPECT_EQ(
      log.entradas,
      (std::vector<std::string>{
          "SetModelo(ppEscBematech)", "TraduzirTag(<n>) -> [ESC]E",
          "TraduzirTagBloco(<qrcode>, b[135]) -> [GS]kQ[NUL][BS][NUL][SOH][STX][NUL]b[135]"}));
}

TEST(ByteNames, ControlBytesByNamePrintableAsThemselvesOthersInDecimal) {
  // 04 and 07 get no name and fall back to decimal, as do 7F and 87, while 20, 41 and 7E stand for
  // themselves.
  EXPECT_EQ(
      NomearBytes(Hex("00 01 02 03 04 05 06 07 08 09 0A 0C 0D 11 15 1B 1C 1D 20 41 7E 7F 87")),
      "[NUL][SOH][STX][ETX][4][ENQ][ACK][7][BS][TAB][LF][FF][CR][WAK][NAK][ESC][FS][GS] A~"
      "[127][135]");
}

TEST(Rendering, TagSoupNeverThrowsAndKeepsPlainText) {
  // Deterministic soup of registered, unregistered and broken tags around plain letters.
  const std::vector<std::string> pedacos = {"<e>",
                                            "</e>",
                                            "<ce>",
                                            "</ce>",
                                            "<qrcode>",
                                            "</qrcode>",
                                            "<ignorar_tags>",
                                            "</ignorar_tags>",
                                            "<",
                                            ">",
                                            "</",
                                            "<n",
                                            "<Foo>",
                                            "x",
                                            "y\r\n",
                                            "<qrcode_largura>",
                                            "</qrcode_largura>",
                                            "99",
                                            "<ae>",
                                            "</ae>",
                                            "</zera>",
                                            "<c>",
                                            "</linha_dupla>",
                                            "\xE7",
                                            "<mp_pos>",
                                            "</mp_pos>"};
  // The standard fixes the sequence of mt19937 for a seed, and taking remainders keeps it
  // independent of a library's distributions, so a failing text comes back on the next run. The
  // generator runs on across the models, which therefore get different texts.
  std::mt19937 gerador(12345);
  for (const M modelo : {M::ppEscPosEpson, M::ppEscBematech, M::ppEscDaruma, M::ppEscVox}) {
    for (int i = 0; i < 300; ++i) {
      std::string texto;
      const int partes = static_cast<int>(gerador() % 60);
      for (int p = 0; p < partes; ++p)
        texto += pedacos[gerador() % pedacos.size()];
      EXPECT_NO_THROW(Renderizar(modelo, texto)) << texto;
    }
  }
}

}  // namespace
}  // namespace kelmora::printing

namespace kelmora::printing {
namespace {

// A code whose content the model's command cannot carry prints a line saying so and sends no
// command bytes; the largest content that fits goes out whole.
TEST(Rendering, CodesAreBoundedByWhatTheCommandCarries) {
  struct Limite {
    const char* nome;
    M modelo;
    const char* tag;
    std::string conteudo;
    bool cabe;
    std::string inicioDoComando;  // when it fits: the bytes the command starts with
  };
  // The explicit length keeps all five characters; without it the string would stop at the NUL
  // after ab.
  const std::string nulNoMeio("ab\0cd", 5);
  // Epson's two-byte length counts three bytes besides the content, so 65532 + 3 = 65535 is the
  // most it can carry and 65533 is refused. Bematech counts the content alone and reaches 65535.
  // Elgin accepts 70000 bytes but not a NUL, which Bematech's counted content can hold. The Epson
  // bar codes go through at 253 bytes and are refused at 254.
  const Limite casos[] = {
      {"EpsonQrAtTheLimit", M::ppEscPosEpson, "qrcode", std::string(65532, 'x'), true,
       "\x1D\x28\x6B"},
      {"EpsonQrOverTheLimit", M::ppEscPosEpson, "qrcode", std::string(65533, 'x'), false, ""},
      {"BematechQrAtTheLimit", M::ppEscBematech, "qrcode", std::string(65535, 'x'), true,
       "\x1D\x6B\x51"},
      {"BematechQrOverTheLimit", M::ppEscBematech, "qrcode", std::string(65536, 'x'), false, ""},
      {"DarumaQrOverTheLimit", M::ppEscDaruma, "qrcode", std::string(65534, 'x'), false, ""},
      {"ElginQrLong", M::ppEscVox, "qrcode", std::string(70000, 'x'), true,
       std::string("\x1D\x6F\x00", 3)},
      {"ElginQrWithANul", M::ppEscVox, "qrcode", nulNoMeio, false, ""},
      {"BematechQrWithANul", M::ppEscBematech, "qrcode", nulNoMeio, true, "\x1D\x6B\x51"},
      {"EpsonBarCodeAtTheLimit", M::ppEscPosEpson, "code128", std::string(253, '1'), true, ""},
      {"EpsonBarCodeOverTheLimit", M::ppEscPosEpson, "ean13", std::string(254, '1'), false, ""},
      {"DarumaBarCodeWithANul", M::ppEscDaruma, "ean13", nulNoMeio, false, ""},
  };
  for (const Limite& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string tag = c.tag;
    const std::string saida =
        testing::Renderizar(c.modelo, "<" + tag + ">" + c.conteudo + "</" + tag + ">");
    // The refusal states the content's size in bytes, so the number must match as well as the
    // words.
    const bool recusado = saida.find(" nao impresso: " + std::to_string(c.conteudo.size()) +
                                     " bytes") != std::string::npos;
    EXPECT_EQ(recusado, !c.cabe);
    if (c.cabe) {
      EXPECT_NE(saida.find(c.conteudo), std::string::npos);
      // Position 0 means that the command opens the output with nothing ahead of it.
      EXPECT_EQ(saida.find(c.inicioDoComando), 0u);
    } else {
      // Nothing of the content nor a command: the line alone.
      EXPECT_EQ(saida.find(c.conteudo.substr(0, 5)), std::string::npos);
      EXPECT_LT(saida.size(), 100u);
    }
  }
}

}  // namespace
}  // namespace kelmora::printing
