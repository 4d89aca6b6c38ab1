/*
 * Checks, byte for byte, what the printer command sets produce for fonts, feeds, cuts, code pages
 * and QR codes, and how a model is selected. CriarComandos ties a set to a TPosPrinterEstado owned
 * by the test, and the set reads that state when a command is built, so a change made after
 * creation shows in the next command. Expected bytes are written as hex text and turned into raw
 * bytes by Hex; both sides then go through ParaHex, so a mismatch prints readable hex. The last
 * tests switch models through PosRenderer and parse model names.
 */
#include <gtest/gtest.h>

#include "collecting_printer_log.h"
#include "printing/esc_daruma.h"
#include "printing/pos_comandos.h"
#include "printing/pos_printer_class.h"
#include "printing/pos_renderer.h"
#include "support/hex.h"

namespace kelmora::printing {
namespace {

using testing::Hex;
using testing::ParaHex;
using M = TPosPrinterModelo;

// The command tables, field by field, as the protocols define them. "" = no such command.
struct LinhaDaTabela {
  const char* campo;
  // A pointer to member lets one row read the same field from each of the five sets, so the loop
  // needs no code per field.
  std::string TPosComandos::*membro;
  const char* epson;
  const char* bematech;  // Elgin takes the same table
  const char* daruma;
};

// Some entries are prefixes rather than whole commands: EspacoEntreLinhas is 1B 33, and
// ComandoEspacoEntreLinhas adds the spacing byte. On Epson, width and height share 1D 21, where 10
// asks for double width, 01 for double height and 00 clears both, so the two Desliga fields are
// equal there. Bematech and Daruma switch width and height with separate commands.
const LinhaDaTabela kTabela[] = {
    {"Zera", &TPosComandos::Zera, "1B 40", "1B 40", "1B 40"},
    {"PuloDeLinha", &TPosComandos::PuloDeLinha, "0A", "0A", "0A"},
    {"PuloDePagina", &TPosComandos::PuloDePagina, "0C", "0C", "0C"},
    {"EspacoEntreLinhasPadrao", &TPosComandos::EspacoEntreLinhasPadrao, "1B 32", "1B 32", "1B 32"},
    {"EspacoEntreLinhas", &TPosComandos::EspacoEntreLinhas, "1B 33", "1B 33", "1B 33"},
    {"FonteNormal", &TPosComandos::FonteNormal, "1B 21 00", "1B 21 00 1B 48 1B 35", "1B 21 00 12"},
    {"FonteA", &TPosComandos::FonteA, "1B 4D 00", "1B 48", "14"},
    {"FonteB", &TPosComandos::FonteB, "1B 4D 01", "1B 0F", "1B 0F"},
    {"LigaNegrito", &TPosComandos::LigaNegrito, "1B 45 01", "1B 45", "1B 45"},
    {"DesligaNegrito", &TPosComandos::DesligaNegrito, "1B 45 00", "1B 46", "1B 46"},
    {"LigaExpandido", &TPosComandos::LigaExpandido, "1D 21 10", "1B 57 01", "1B 57 01"},
    {"DesligaExpandido", &TPosComandos::DesligaExpandido, "1D 21 00", "1B 57 00", "1B 57 00"},
    {"LigaAlturaDupla", &TPosComandos::LigaAlturaDupla, "1D 21 01", "1B 64 01", "1B 77 01"},
    {"DesligaAlturaDupla", &TPosComandos::DesligaAlturaDupla, "1D 21 00", "1B 64 00", "1B 77 00"},
    {"LigaSublinhado", &TPosComandos::LigaSublinhado, "1B 2D 01", "1B 2D 01", "1B 2D 01"},
    {"DesligaSublinhado", &TPosComandos::DesligaSublinhado, "1B 2D 00", "1B 2D 00", "1B 2D 00"},
    {"LigaInvertido", &TPosComandos::LigaInvertido, "1D 42 01", "", ""},
    {"DesligaInvertido", &TPosComandos::DesligaInvertido, "1D 42 00", "", ""},
    {"LigaItalico", &TPosComandos::LigaItalico, "", "1B 34", "1B 34 01"},
    {"DesligaItalico", &TPosComandos::DesligaItalico, "", "1B 35", "1B 34 00"},
    {"LigaCondensado", &TPosComandos::LigaCondensado, "0F", "1B 0F", "1B 0F"},
    {"DesligaCondensado", &TPosComandos::DesligaCondensado, "12", "1B 48", "12"},
    {"AlinhadoEsquerda", &TPosComandos::AlinhadoEsquerda, "1B 61 00", "1B 61 00", "1B 6A 00"},
    {"AlinhadoCentro", &TPosComandos::AlinhadoCentro, "1B 61 01", "1B 61 01", "1B 6A 01"},
    {"AlinhadoDireita", &TPosComandos::AlinhadoDireita, "1B 61 02", "1B 61 02", "1B 6A 02"},
    {"CorteTotal", &TPosComandos::CorteTotal, "1D 56 00", "1B 77", "1B 6D"},
    {"CorteParcial", &TPosComandos::CorteParcial, "1D 56 01", "1B 6D", "1B 6D"},
    {"Beep", &TPosComandos::Beep, "1B 28 41 05 00 61 64 01 32 32", "1B 28 41 04 00 01 02 01 00",
     "07"},
    {"LigaModoPagina", &TPosComandos::LigaModoPagina, "1B 4C", "", ""},
    {"DesligaModoPagina", &TPosComandos::DesligaModoPagina, "1B 53", "", ""},
    {"ImprimePagina", &TPosComandos::ImprimePagina, "1B 0C", "", ""},
};

// Empty cells are compared as well, so a set that gains a command its column leaves out fails here
// just as one with a wrong byte does.
TEST(CommandSets, TablesHoldEveryByteOfEachProtocol) {
  TPosPrinterEstado estado;
  const auto epson = CriarComandos(M::ppEscPosEpson, estado);
  const auto bematech = CriarComandos(M::ppEscBematech, estado);
  const auto elgin = CriarComandos(M::ppEscVox, estado);
  const auto daruma = CriarComandos(M::ppEscDaruma, estado);
  const auto texto = CriarComandos(M::ppTexto, estado);
  for (const LinhaDaTabela& linha : kTabela) {
    // The rows share the same EXPECT statements, so this trace is what names the field in a
    // failure.
    SCOPED_TRACE(linha.campo);
    EXPECT_EQ(ParaHex(epson->Cmd().*linha.membro), ParaHex(Hex(linha.epson)));
    EXPECT_EQ(ParaHex(bematech->Cmd().*linha.membro), ParaHex(Hex(linha.bematech)));
    EXPECT_EQ(ParaHex(elgin->Cmd().*linha.membro), ParaHex(Hex(linha.bematech)));
    EXPECT_EQ(ParaHex(daruma->Cmd().*linha.membro), ParaHex(Hex(linha.daruma)));
    // The base set has a line feed and a form feed and nothing else.
    const std::string base = linha.membro == &TPosComandos::PuloDeLinha    ? "0A"
                             : linha.membro == &TPosComandos::PuloDePagina ? "0C"
                                                                           : "";
    EXPECT_EQ(ParaHex(texto->Cmd().*linha.membro), ParaHex(Hex(base)));
  }
}

// The numbers matter beyond the enum, since ModeloDoTexto takes the text "3" for ppEscDaruma; the
// enumerators cannot be reordered freely. ppEscVox reports itself as EscElgin, which is also the
// name ModeloDoTexto accepts for it.
TEST(CommandSets, ModelStringsRatiosAndNumbers) {
  TPosPrinterEstado estado;
  struct Caso {
    M modelo;
    int numero;
    const char* modeloStr;
    double condensado;
  };
  for (const Caso& c :
       {Caso{M::ppTexto, 0, "Texto", 1.0}, Caso{M::ppEscPosEpson, 1, "EscPosEpson", 0.75},
        Caso{M::ppEscBematech, 2, "EscBematech", 0.75},
        Caso{M::ppEscDaruma, 3, "EscDaruma", 0.8421}, Caso{M::ppEscVox, 4, "EscElgin", 0.75}}) {
    const auto set = CriarComandos(c.modelo, estado);
    EXPECT_EQ(static_cast<int>(c.modelo), c.numero);
    EXPECT_EQ(set->ModeloStr(), c.modeloStr);
    EXPECT_DOUBLE_EQ(set->RazaoCondensado(), c.condensado);
    // The plain text set has no command for wide print, so its ratio stays 1; the four printer
    // protocols double the width.
    EXPECT_DOUBLE_EQ(set->RazaoExpandido(), c.modelo == M::ppTexto ? 1.0 : 2.0);
  }
}

struct CasoDeComando {
  const char* nome;
  M modelo;
  // Takes the base class, so one helper serves several models and the table row alone decides
  // which set it runs on. A plain function pointer is enough because the helpers capture nothing.
  std::string (*comando)(TPosPrinterClass&);
  const char* esperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as the struct. Without it a failing case would be shown as a dump of the struct's
// bytes.
void PrintTo(const CasoDeComando& c, std::ostream* os) {
  *os << c.nome;
}

class Builder : public ::testing::TestWithParam<CasoDeComando> {};

// State and set are built anew for each case, so no font flag or QR setting can leak from one row
// into the next.
TEST_P(Builder, GivesTheProtocolBytes) {
  TPosPrinterEstado estado;
  // The Epson font byte is computed from the flags held here, so the cases must start from a
  // default status for the byte to show just the flag asked for.
  estado.FonteStatus = TFonteStatus();
  const auto set = CriarComandos(GetParam().modelo, estado);
  EXPECT_EQ(ParaHex(GetParam().comando(*set)), ParaHex(Hex(GetParam().esperado)));
}

// The second argument switches the flag on; the helper does not touch FonteStatus, so the command
// has to take the request itself into account.
std::string Negrito(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftNegrito, true);
}
// A feed is a blank followed by 0A, repeated per line, so three lines give six bytes.
std::string Pulo3(TPosPrinterClass& s) {
  return s.ComandoPuloLinhas(3);
}
// The lower limit: no lines must give an empty string, not a single feed.
std::string Pulo0(TPosPrinterClass& s) {
  return s.ComandoPuloLinhas(0);
}
std::string Inicializa(TPosPrinterClass& s) {
  return s.ComandoInicializa();
}
// The spacing goes out as one raw byte after the prefix: 30 becomes 1E. The plain text set has no
// prefix and must then return nothing, not a stray 1E.
std::string Espaco30(TPosPrinterClass& s) {
  return s.ComandoEspacoEntreLinhas(30);
}
// The number sent for a page depends on the set: 437 is 00 on Epson but 03 on Bematech and Elgin,
// and Daruma sends nothing.
std::string Pagina437(TPosPrinterClass& s) {
  return s.ComandoPaginaCodigo(TPaginaDeCodigo::pc437);
}
std::string Pagina852(TPosPrinterClass& s) {
  return s.ComandoPaginaCodigo(TPaginaDeCodigo::pc852);
}
std::string Pagina860(TPosPrinterClass& s) {
  return s.ComandoPaginaCodigo(TPaginaDeCodigo::pc860);
}
std::string Pagina1252(TPosPrinterClass& s) {
  return s.ComandoPaginaCodigo(TPaginaDeCodigo::pc1252);
}
// Bematech has a number for UTF-8, 08, while Epson returns an empty string, so a caller cannot
// assume that asking for a page switches the printer to it.
std::string PaginaUtf8(TPosPrinterClass& s) {
  return s.ComandoPaginaCodigo(TPaginaDeCodigo::pcUTF8);
}
std::string FonteB(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftFonteB, true);
}
std::string Invertido(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftInvertido, true);
}
std::string Sublinhado(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftSublinhado, true);
}
std::string Condensado(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftCondensado, true);
}
std::string AlturaDupla(TPosPrinterClass& s) {
  return s.ComandoFonte(TFonteFlag::ftAlturaDupla, true);
}

// Epson packs bold, underline, condensed and double height into the one byte after 1B 21, while
// Bematech, Elgin and Daruma send the table entry for bold. The initialisation strings do not
// contain the Zera bytes 1B 40; Epson's is the default line spacing followed by the code page. The
// lambda turns nome into the test name, so each nome must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Sets, Builder,
    ::testing::Values(
        CasoDeComando{"EpsonBoldFromFreshDriver", M::ppEscPosEpson, Negrito, "1B 21 08"},
        CasoDeComando{"BematechBold", M::ppEscBematech, Negrito, "1B 45"},
        CasoDeComando{"ElginBold", M::ppEscVox, Negrito, "1B 45"},
        CasoDeComando{"DarumaBold", M::ppEscDaruma, Negrito, "1B 45"},
        CasoDeComando{"EpsonUnderlineIsBit7", M::ppEscPosEpson, Sublinhado, "1B 21 80"},
        CasoDeComando{"EpsonCondensedIsBit0", M::ppEscPosEpson, Condensado, "1B 21 01"},
        CasoDeComando{"EpsonDoubleHeightIsBit4", M::ppEscPosEpson, AlturaDupla, "1B 21 10"},
        CasoDeComando{"EpsonFontBUsesTheTable", M::ppEscPosEpson, FonteB, "1B 4D 01"},
        CasoDeComando{"EpsonInverseUsesTheTable", M::ppEscPosEpson, Invertido, "1D 42 01"},
        CasoDeComando{"DarumaInverseIsEmpty", M::ppEscDaruma, Invertido, ""},
        CasoDeComando{"EpsonFeed3", M::ppEscPosEpson, Pulo3, "20 0A 20 0A 20 0A"},
        CasoDeComando{"BematechFeed3", M::ppEscBematech, Pulo3, "20 0A 20 0A 20 0A"},
        CasoDeComando{"DarumaFeed3", M::ppEscDaruma, Pulo3, "20 0A 20 0A 20 0A"},
        CasoDeComando{"ElginFeed0", M::ppEscVox, Pulo0, ""},
        CasoDeComando{"EpsonInit", M::ppEscPosEpson, Inicializa, "1B 32 1B 74 02"},
        CasoDeComando{"BematechInit", M::ppEscBematech, Inicializa, "1D F9 20 00 1B 32 1B 74 02"},
        CasoDeComando{"ElginInit", M::ppEscVox, Inicializa, "1D F9 20 00 1B 32 1B 74 02"},
        CasoDeComando{"DarumaInitNotConfigured", M::ppEscDaruma, Inicializa,
                      "1B C6 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58 58"
                      " 58 58 58 58 58 58 58 31 58 58 58 58 58 58 58 58 58 1B 32"},
        CasoDeComando{"TextoInitIsEmpty", M::ppTexto, Inicializa, ""},
        CasoDeComando{"EpsonSpacing30", M::ppEscPosEpson, Espaco30, "1B 33 1E"},
        CasoDeComando{"TextoSpacing30IsEmpty", M::ppTexto, Espaco30, ""},
        CasoDeComando{"Epson437", M::ppEscPosEpson, Pagina437, "1B 74 00"},
        CasoDeComando{"Epson852", M::ppEscPosEpson, Pagina852, "1B 74 12"},
        CasoDeComando{"Epson860", M::ppEscPosEpson, Pagina860, "1B 74 03"},
        CasoDeComando{"Epson1252", M::ppEscPosEpson, Pagina1252, "1B 74 10"},
        CasoDeComando{"EpsonUtf8IsEmpty", M::ppEscPosEpson, PaginaUtf8, ""},
        CasoDeComando{"Bematech437", M::ppEscBematech, Pagina437, "1B 74 03"},
        CasoDeComando{"Bematech860", M::ppEscBematech, Pagina860, "1B 74 04"},
        CasoDeComando{"BematechUtf8", M::ppEscBematech, PaginaUtf8, "1B 74 08"},
        CasoDeComando{"Bematech852IsEmpty", M::ppEscBematech, Pagina852, ""},
        CasoDeComando{"Elgin437", M::ppEscVox, Pagina437, "1B 74 03"},
        CasoDeComando{"Daruma437IsEmpty", M::ppEscDaruma, Pagina437, ""}),
    [](const auto& p) { return std::string(p.param.nome); });

// Because 1B 21 replaces the whole font byte, the command has to combine the flags already in the
// state with the one requested; sending bold alone would drop double width.
TEST(CommandSets, EpsonFontCommandDescribesTheWholeFont) {
  TPosPrinterEstado estado;
  const auto set = CriarComandos(M::ppEscPosEpson, estado);
  estado.FonteStatus.Incluir(TFonteFlag::ftExpandido);
  estado.FonteStatus.Incluir(TFonteFlag::ftInvertido);
  estado.FonteStatus.Incluir(TFonteFlag::ftItalico);  // Epson has no italic: nothing for it
  // Expanded is 20 and bold is 08, so the byte is 28. Inverse has no bit in it and follows as its
  // own command, 1D 42 01.
  EXPECT_EQ(ParaHex(set->ComandoFonte(TFonteFlag::ftNegrito, true)),
            ParaHex(Hex("1B 21 28 1D 42 01")));
  // The request wins over the stored flag: ftExpandido is still in FonteStatus, yet its bit is
  // gone. The bold bit is gone too, which shows that the earlier ComandoFonte call did not store
  // bold in the state.
  EXPECT_EQ(ParaHex(set->ComandoFonte(TFonteFlag::ftExpandido, false)),
            ParaHex(Hex("1B 21 00 1D 42 01")));
}

TEST(CommandSets, DarumaConfiguredInitialisationIsLineSpacingOnly) {
  TPosPrinterEstado estado;
  // Built directly instead of through CriarComandos, because the test needs the concrete type to
  // set Configurado. With the flag off, the same call puts the long 1B C6 block before the line
  // spacing.
  TEscDaruma daruma(estado);
  daruma.Configurado = true;
  EXPECT_EQ(ParaHex(daruma.ComandoInicializa()), "1B 32");
}

// Runs on the default settings: type 2, module width 4, error level 0. Each protocol orders and
// encodes these differently, so the expected headers have little in common.
TEST(QrCode, SystemSettingsPerSet) {
  TPosPrinterEstado estado;
  const std::string dados(200, 'x');
  const auto epson = CriarComandos(M::ppEscPosEpson, estado);
  // Type and error level go out as ASCII digits, 32 and 30, but the width as a raw 04. The length
  // in the store block counts three bytes besides the content: 200 + 3 = 203, sent low byte first
  // as CB 00. The print block must come last, after the content is stored.
  EXPECT_EQ(ParaHex(epson->ComandoQrCode(dados)),
            ParaHex(Hex("1D 28 6B 04 00 31 41 32 00 1D 28 6B 03 00 31 43 04 1D 28 6B 03 00 31 45 "
                        "30 1D 28 6B CB 00 31 50 30") +
                    dados + Hex("1D 28 6B 03 00 31 51 30")));
  const auto bematech = CriarComandos(M::ppEscBematech, estado);
  // The width is doubled, 4 to 08, and the length 03 00 counts the content alone, unlike on Epson
  // and Daruma.
  EXPECT_EQ(ParaHex(bematech->ComandoQrCode("abc")),
            ParaHex(Hex("1D 6B 51 00 08 00 01 03 00") + "abc"));
  const auto elgin = CriarComandos(M::ppEscVox, estado);
  // Here the error level is a letter, 4C for "L", and there is no length field: a 00 byte ends the
  // content.
  EXPECT_EQ(ParaHex(elgin->ComandoQrCode("abc")),
            ParaHex(Hex("1D 6F 00 04 00 02 1D 6B 0B 4C 41 2C") + "abc" + Hex("00")));
  const auto daruma = CriarComandos(M::ppEscDaruma, estado);
  // The length counts two bytes more than the content, the width and the error level, so "abc"
  // gives 05 00.
  EXPECT_EQ(ParaHex(daruma->ComandoQrCode("abc")), ParaHex(Hex("1B 81 05 00 04 00") + "abc"));
}

// Non-default values show which byte carries which setting. Error level 3 becomes 33 on Epson, 03
// on Bematech and 48, the letter "H", on Elgin and Daruma.
TEST(QrCode, SettingsFollowTheDriver) {
  TPosPrinterEstado estado;
  estado.ConfigQRCode.SetTipo(1);
  estado.ConfigQRCode.SetLarguraModulo(6);
  estado.ConfigQRCode.SetErrorLevel(3);
  EXPECT_EQ(ParaHex(CriarComandos(M::ppEscPosEpson, estado)->ComandoQrCode("a")),
            ParaHex(Hex("1D 28 6B 04 00 31 41 31 00 1D 28 6B 03 00 31 43 06 1D 28 6B 03 00 31 45 "
                        "33 1D 28 6B 04 00 31 50 30 61 1D 28 6B 03 00 31 51 30")));
  // Width 6 is sent as 0C. The type does not appear: these bytes would be the same with type 2.
  EXPECT_EQ(ParaHex(CriarComandos(M::ppEscBematech, estado)->ComandoQrCode("a")),
            ParaHex(Hex("1D 6B 51 03 0C 00 01 01 00 61")));
  EXPECT_EQ(ParaHex(CriarComandos(M::ppEscVox, estado)->ComandoQrCode("a")),
            ParaHex(Hex("1D 6F 00 06 00 01 1D 6B 0B 48 41 2C 61 00")));
  EXPECT_EQ(ParaHex(CriarComandos(M::ppEscDaruma, estado)->ComandoQrCode("a")),
            ParaHex(Hex("1B 81 03 00 06 48 61")));
}

// TConfigQRCode accepts widths from 1 to 16, so the narrower Daruma range has to be applied while
// the command is built: 1 is sent as 03 and 12 as 07.
TEST(QrCode, DarumaWidthIsKeptWithinThreeToSeven) {
  TPosPrinterEstado estado;
  const auto daruma = CriarComandos(M::ppEscDaruma, estado);
  estado.ConfigQRCode.SetLarguraModulo(1);
  EXPECT_EQ(ParaHex(daruma->ComandoQrCode("a")), ParaHex(Hex("1B 81 03 00 03 00 61")));
  estado.ConfigQRCode.SetLarguraModulo(12);
  EXPECT_EQ(ParaHex(daruma->ComandoQrCode("a")), ParaHex(Hex("1B 81 03 00 07 00 61")));
}

// Building this command can also change the shared settings, so the order of the two calls
// matters: the second header carries width 04 because the first call raised it from 3.
TEST(QrCode, DarumaLongContentNeedsErrorCorrectionAndAWiderModuleNextTime) {
  TPosPrinterEstado estado;
  const auto daruma = CriarComandos(M::ppEscDaruma, estado);
  estado.ConfigQRCode.SetLarguraModulo(3);
  const std::string dados(300, 'y');
  // k + 2 = 302 = 2E 01; width 3 as computed before the raise; error "M".
  EXPECT_EQ(ParaHex(daruma->ComandoQrCode(dados)), ParaHex(Hex("1B 81 2E 01 03 4D") + dados));
  EXPECT_EQ(estado.ConfigQRCode.LarguraModulo(), 4);
  // Exactly 256 bytes keeps level 0.
  EXPECT_EQ(ParaHex(daruma->ComandoQrCode(std::string(256, 'y')).substr(0, 6)),
            "1B 81 02 01 04 00");
}

// Out-of-range values are pulled to the nearest limit, not rejected: type 1 to 2, width 1 to 16,
// error level 0 to 3. The command builders therefore read values already within these limits.
TEST(QrCode, SettingsAreClampedWhenStored) {
  TConfigQRCode qr;
  EXPECT_EQ(qr.Tipo(), 2);
  EXPECT_EQ(qr.LarguraModulo(), 4);
  EXPECT_EQ(qr.ErrorLevel(), 0);
  struct Caso {
    int valor, tipo, largura, erro;
  };
  // One value goes to all three setters, so a row shows where each range ends: 17 is stored as
  // type 2, width 16 and level 3, and -5 as 1, 1 and 0.
  for (const Caso& c : {Caso{-5, 1, 1, 0}, Caso{0, 1, 1, 0}, Caso{1, 1, 1, 1}, Caso{2, 2, 2, 2},
                        Caso{3, 2, 3, 3}, Caso{4, 2, 4, 3}, Caso{17, 2, 16, 3}}) {
    qr.SetTipo(c.valor);
    qr.SetLarguraModulo(c.valor);
    qr.SetErrorLevel(c.valor);
    EXPECT_EQ(qr.Tipo(), c.tipo) << c.valor;
    EXPECT_EQ(qr.LarguraModulo(), c.largura) << c.valor;
    EXPECT_EQ(qr.ErrorLevel(), c.erro) << c.valor;
  }
}

// SetModelo returns true when the set was replaced. Asking for the current model must keep the
// object, since settings such as Configurado live in it and would be lost; going away and coming
// back does lose them.
TEST(ModelSelection, SameModelChangesNothingNewModelStartsFresh) {
  platform::CodePageConverter paginas;
  // The renderer gets a pointer to this log and writes to it in later calls, so the log is
  // declared first and is destroyed after the renderer.
  testing::CollectingPrinterLog log;
  PosRenderer renderer(paginas, &log);
  EXPECT_TRUE(renderer.SetModelo(M::ppEscDaruma));
  // The cast to a reference throws std::bad_cast if another set is active. The set is fetched
  // again after each switch, because a reference from before a model change must not be reused.
  auto& daruma = dynamic_cast<TEscDaruma&>(renderer.Comandos());
  daruma.Configurado = true;
  EXPECT_FALSE(renderer.SetModelo(M::ppEscDaruma));
  EXPECT_TRUE(dynamic_cast<TEscDaruma&>(renderer.Comandos()).Configurado);
  EXPECT_TRUE(renderer.SetModelo(M::ppEscPosEpson));
  EXPECT_TRUE(renderer.SetModelo(M::ppEscDaruma));
  EXPECT_FALSE(dynamic_cast<TEscDaruma&>(renderer.Comandos()).Configurado);
  // Four calls leave three entries: the repeated ppEscDaruma request is not logged.
  EXPECT_EQ(log.entradas,
            (std::vector<std::string>{"SetModelo(ppEscDaruma)", "SetModelo(ppEscPosEpson)",
                                      "SetModelo(ppEscDaruma)"}));
}

// Names match without regard to case, and a number may stand in for the name.
TEST(ModelSelection, ModelNamesAndNumbersFromText) {
  M m{};
  EXPECT_TRUE(ModeloDoTexto("EscPosEpson", m));
  EXPECT_EQ(m, M::ppEscPosEpson);
  EXPECT_TRUE(ModeloDoTexto("escelgin", m));
  EXPECT_EQ(m, M::ppEscVox);
  EXPECT_TRUE(ModeloDoTexto("3", m));
  EXPECT_EQ(m, M::ppEscDaruma);
  // The match is on the whole text, so a trailing blank, a shortened name or the enumerator's own
  // name fails. "0" is refused although ppTexto has that number, so plain text cannot be chosen
  // this way.
  for (const char* ruim : {"", "0", "5", "Epson", "EscPosEpson ", "ppEscPosEpson"}) {
    EXPECT_FALSE(ModeloDoTexto(ruim, m)) << ruim;
  }
}

}  // namespace
}  // namespace kelmora::printing
