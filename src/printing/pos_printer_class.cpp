/*
 * Supplies the base command set and the factory that picks one for a model, along with the model
 * name lookups. The base builders that need protocol bytes return nothing, while the spacing, feed
 * and font builders work from the cmd_ table, so a protocol class can fill the table and override
 * just what differs. Builders return bytes and leave sending to the caller; the settings they need
 * are read from the shared driver state at the moment of the call.
 */
#include "printing/pos_printer_class.h"

#include "printing/esc_bematech.h"
#include "printing/esc_daruma.h"
#include "printing/esc_pos_epson.h"

namespace kelmora::printing {

// Low byte first: 300 (0x012C) gives 2C 01. Bits above the sixteenth are dropped, so a count over
// 65535 has to be refused before it gets here.
std::string DoisBytes(std::size_t valor) {
  return {static_cast<char>(valor & 0xFF), static_cast<char>((valor >> 8) & 0xFF)};
}

// Keeps the low eight bits, so callers limit the value first; 300 would come out as 44.
std::string Byte(int valor) {
  return std::string(1, static_cast<char>(valor & 0xFF));
}

TPosPrinterClass::TPosPrinterClass(TPosPrinterEstado& driver) : driver_(driver) {}

std::string TPosPrinterClass::ComandoCodBarras(TTipoCodigoBarras, std::string_view) {
  return {};
}
std::string TPosPrinterClass::ComandoQrCode(std::string_view) {
  return {};
}
// True lets the renderer go on to ComandoQrCode and append its empty result; false would print the
// refusal line instead.
bool TPosPrinterClass::CabeNoQrCode(std::string_view) const {
  return true;
}
bool TPosPrinterClass::CabeNoCodBarras(std::string_view) const {
  return true;
}
std::string TPosPrinterClass::ComandoPaginaCodigo(TPaginaDeCodigo) {
  return {};
}
std::string TPosPrinterClass::ComandoGaveta(int) {
  return {};
}
std::string TPosPrinterClass::ComandoConfiguraModoPagina() {
  return {};
}
std::string TPosPrinterClass::ComandoPosicionaModoPagina(int, int) {
  return {};
}
std::string TPosPrinterClass::ComandoLogo() {
  return {};
}

// Zero or less selects the protocol's default spacing. Larger values follow the command as one
// byte and stop at 255, since Byte would wrap 300 to 44. A protocol with no spacing command gets
// nothing, not a stray number byte that would print as text.
std::string TPosPrinterClass::ComandoEspacoEntreLinhas(int espacos) {
  if (espacos <= 0) return cmd_.EspacoEntreLinhasPadrao;
  if (cmd_.EspacoEntreLinhas.empty()) return {};
  return cmd_.EspacoEntreLinhas + Byte(espacos > 255 ? 255 : espacos);
}

// The zera_fim tag sends this right after the reset command, so that spacing and code page hold
// again. Both calls are virtual, so a derived set's own versions are used.
std::string TPosPrinterClass::ComandoInicializa() {
  return ComandoEspacoEntreLinhas(driver_.EspacoEntreLinhas) +
         ComandoPaginaCodigo(driver_.PaginaDeCodigo);
}

// Each line fed holds one blank before its line feed, so 2 gives blank, feed, blank, feed. Zero or
// a negative count gives an empty string.
std::string TPosPrinterClass::ComandoPuloLinhas(int linhas) {
  std::string saida;
  for (int i = 0; i < linhas; ++i) {
    saida += ' ';
    saida += cmd_.PuloDeLinha;
  }
  return saida;
}

// Only looks up the bytes; the font state is recorded separately by the renderer. Font B has no
// off command of its own: switching it off selects font A. ftNormal yields nothing, because the
// renderer sends the FonteNormal command directly.
std::string TPosPrinterClass::ComandoFonte(TFonteFlag flag, bool ligar) {
  switch (flag) {
    case TFonteFlag::ftCondensado:
      return ligar ? cmd_.LigaCondensado : cmd_.DesligaCondensado;
    case TFonteFlag::ftExpandido:
      return ligar ? cmd_.LigaExpandido : cmd_.DesligaExpandido;
    case TFonteFlag::ftNegrito:
      return ligar ? cmd_.LigaNegrito : cmd_.DesligaNegrito;
    case TFonteFlag::ftSublinhado:
      return ligar ? cmd_.LigaSublinhado : cmd_.DesligaSublinhado;
    case TFonteFlag::ftInvertido:
      return ligar ? cmd_.LigaInvertido : cmd_.DesligaInvertido;
    case TFonteFlag::ftItalico:
      return ligar ? cmd_.LigaItalico : cmd_.DesligaItalico;
    case TFonteFlag::ftFonteB:
      return ligar ? cmd_.FonteB : cmd_.FonteA;
    case TFonteFlag::ftAlturaDupla:
      return ligar ? cmd_.LigaAlturaDupla : cmd_.DesligaAlturaDupla;
    case TFonteFlag::ftNormal:
      return {};
  }
  return {};
}

// The set keeps a reference to `driver`, not a copy, so later changes to the settings reach it.
// ppTexto leaves the switch and gets the base class, as would a number outside the enum, so the
// result is never null.
std::unique_ptr<TPosPrinterClass> CriarComandos(TPosPrinterModelo modelo,
                                                TPosPrinterEstado& driver) {
  switch (modelo) {
    case TPosPrinterModelo::ppEscPosEpson:
      return std::make_unique<TEscPosEpson>(driver);
    case TPosPrinterModelo::ppEscBematech:
      return std::make_unique<TEscBematech>(driver);
    case TPosPrinterModelo::ppEscDaruma:
      return std::make_unique<TEscDaruma>(driver);
    case TPosPrinterModelo::ppEscVox:
      return std::make_unique<TEscElgin>(driver);
    case TPosPrinterModelo::ppTexto:
      break;
  }
  return std::make_unique<TPosPrinterClass>(driver);
}

std::string_view NomeDoModelo(TPosPrinterModelo modelo) {
  switch (modelo) {
    case TPosPrinterModelo::ppTexto:
      return "ppTexto";
    case TPosPrinterModelo::ppEscPosEpson:
      return "ppEscPosEpson";
    case TPosPrinterModelo::ppEscBematech:
      return "ppEscBematech";
    case TPosPrinterModelo::ppEscDaruma:
      return "ppEscDaruma";
    case TPosPrinterModelo::ppEscVox:
      return "ppEscVox";
  }
  return "ppTexto";
}

std::string_view NomeComercialDoModelo(TPosPrinterModelo modelo) {
  switch (modelo) {
    case TPosPrinterModelo::ppTexto:
      return "Texto";
    case TPosPrinterModelo::ppEscPosEpson:
      return "Epson";
    case TPosPrinterModelo::ppEscBematech:
      return "Bematech";
    case TPosPrinterModelo::ppEscDaruma:
      return "Daruma";
    case TPosPrinterModelo::ppEscVox:
      return "Elgin";
  }
  return "Texto";
}

// The upper limit must follow the enum, whose values run from 0 to 4 without gaps; that makes the
// cast valid. On false `modelo` is left untouched.
bool ModeloDoNumero(int numero, TPosPrinterModelo& modelo) {
  if (numero < 0 || numero > 4) return false;
  modelo = static_cast<TPosPrinterModelo>(numero);
  return true;
}

// The plain text model has no entry, so "Texto" and "0" give false, and so do the "pp" names from
// NomeDoModelo. Blanks are not trimmed. On false `modelo` keeps its value.
bool ModeloDoTexto(std::string_view texto, TPosPrinterModelo& modelo) {
  static constexpr std::pair<std::string_view, TPosPrinterModelo> kNomes[] = {
      {"escposepson", TPosPrinterModelo::ppEscPosEpson}, {"1", TPosPrinterModelo::ppEscPosEpson},
      {"escbematech", TPosPrinterModelo::ppEscBematech}, {"2", TPosPrinterModelo::ppEscBematech},
      {"escdaruma", TPosPrinterModelo::ppEscDaruma},     {"3", TPosPrinterModelo::ppEscDaruma},
      {"escelgin", TPosPrinterModelo::ppEscVox},         {"4", TPosPrinterModelo::ppEscVox},
  };
  // Lowers ASCII letters by hand, independent of the locale: "EscDaruma" becomes "escdaruma". The
  // names in the table must therefore be written in lower case.
  std::string minusculo;
  for (const char c : texto) {
    minusculo.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
  for (const auto& [nome, valor] : kNomes) {
    if (minusculo == nome) {
      modelo = valor;
      return true;
    }
  }
  return false;
}

}  // namespace kelmora::printing
