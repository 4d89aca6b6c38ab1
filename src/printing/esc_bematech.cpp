/*
 * Builds the byte strings for Bematech printers and, by inheritance, Elgin ones. The constructors
 * fill the cmd_ table and mark the tags that are not supported, while the overridden methods build
 * the commands that depend on data or on the settings in driver_. Bar codes are delegated to the
 * GS k builder shared with the Epson command set. The CabeNo... methods hold the limits that the
 * matching builders do not check themselves.
 */
#include "printing/esc_bematech.h"

#include "printing/esc_pos_epson.h"

namespace kelmora::printing {

TEscBematech::TEscBematech(TPosPrinterEstado& driver) : TPosPrinterClass(driver) {
  modeloStr_ = "EscBematech";
  razaoCondensado_ = 0.75;
  razaoExpandido_ = 2.0;
  cmd_.Zera = "\x1B\x40";
  cmd_.EspacoEntreLinhasPadrao = "\x1B\x32";
  cmd_.EspacoEntreLinhas = "\x1B\x33";
  // The explicit length is needed wherever a string holds a NUL: built from the bare literal, it
  // would stop there, after two of these seven bytes.
  cmd_.FonteNormal = std::string("\x1B\x21\x00\x1B\x48\x1B\x35", 7);
  cmd_.FonteA = "\x1B\x48";
  cmd_.FonteB = "\x1B\x0F";
  cmd_.LigaNegrito = "\x1B\x45";
  cmd_.DesligaNegrito = "\x1B\x46";
  cmd_.LigaExpandido = "\x1B\x57\x01";
  cmd_.DesligaExpandido = std::string("\x1B\x57\x00", 3);
  cmd_.LigaAlturaDupla = "\x1B\x64\x01";
  cmd_.DesligaAlturaDupla = std::string("\x1B\x64\x00", 3);
  cmd_.LigaSublinhado = "\x1B\x2D\x01";
  cmd_.DesligaSublinhado = std::string("\x1B\x2D\x00", 3);
  cmd_.LigaItalico = "\x1B\x34";
  cmd_.DesligaItalico = "\x1B\x35";
  // The same bytes as FonteB, just as DesligaCondensado repeats FonteA: ending condensed text also
  // returns to font A.
  cmd_.LigaCondensado = "\x1B\x0F";
  cmd_.DesligaCondensado = "\x1B\x48";
  cmd_.AlinhadoEsquerda = std::string("\x1B\x61\x00", 3);
  cmd_.AlinhadoCentro = "\x1B\x61\x01";
  cmd_.AlinhadoDireita = "\x1B\x61\x02";
  cmd_.CorteTotal = "\x1B\x77";
  cmd_.CorteParcial = "\x1B\x6D";
  cmd_.Beep = std::string("\x1B\x28\x41\x04\x00\x01\x02\x01\x00", 9);
  MarcarNaoSuportada(Tag::msi);
  MarcarNaoSuportada(Tag::code128c);
  MarcarNaoSuportada(Tag::mp);
}

std::string TEscBematech::ComandoInicializa() {
  // The mode command goes ahead of the base class's commands, so that those are already read in
  // the mode it selects.
  return std::string("\x1D\xF9\x20\x00", 4) + TPosPrinterClass::ComandoInicializa();
}

std::string TEscBematech::ComandoPaginaCodigo(TPaginaDeCodigo pagina) {
  switch (pagina) {
    case TPaginaDeCodigo::pc437:
      return "\x1B\x74\x03";
    case TPaginaDeCodigo::pc850:
      return "\x1B\x74\x02";
    case TPaginaDeCodigo::pc860:
      return "\x1B\x74\x04";
    case TPaginaDeCodigo::pcUTF8:
      return "\x1B\x74\x08";
    default:
      // A page without a command here yields an empty string, so nothing is sent for it.
      return {};
  }
}

std::string TEscBematech::ComandoQrCode(std::string_view dados) {
  const TConfigQRCode& qr = driver_.ConfigQRCode;
  // The module width is doubled: a setting of 4 is sent as 8.
  std::string saida = "\x1D\x6B\x51" + Byte(qr.ErrorLevel()) + Byte(2 * qr.LarguraModulo());
  saida += std::string("\x00\x01", 2);
  saida += DoisBytes(dados.size());
  saida += dados;
  return saida;
}

bool TEscBematech::CabeNoQrCode(std::string_view dados) const {
  // GS k Q counts the data in 16 bits.
  return dados.size() <= 0xFFFF;
}

bool TEscBematech::CabeNoCodBarras(std::string_view codigo) const {
  return CabeNoGsK(codigo);
}

std::string TEscBematech::ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) {
  return CodBarrasGsK(tipo, codigo, driver_.ConfigBarras);
}

std::string TEscBematech::ComandoGaveta(int gaveta) {
  // ESC v n pulses drawer 1; drawer 2 answers to ESC 0x80 n on the same printers.
  const int tempo = driver_.ConfigGaveta.TempoON;
  // The drawer number counts from zero: 1 is the second drawer, and every other value falls to the
  // first.
  return (gaveta == 1 ? std::string("\x1B\x80") : std::string("\x1B\x76")) + Byte(tempo);
}

// The base constructor has already filled the table and marked the unsupported tags; only the name
// changes.
TEscElgin::TEscElgin(TPosPrinterEstado& driver) : TEscBematech(driver) {
  modeloStr_ = "EscElgin";
}

bool TEscElgin::CabeNoQrCode(std::string_view dados) const {
  // The block ends at a NUL byte: data holding one would end it early and the rest would be
  // read as commands.
  return dados.find('\0') == std::string_view::npos;
}

std::string TEscElgin::ComandoQrCode(std::string_view dados) {
  static constexpr char kNiveis[] = {'L', 'M', 'Q', 'H'};
  const TConfigQRCode& qr = driver_.ConfigQRCode;
  std::string saida =
      std::string("\x1D\x6F\x00", 3) + Byte(qr.LarguraModulo()) + '\0' + Byte(qr.Tipo());
  saida += "\x1D\x6B\x0B";
  // ErrorLevel() indexes the table unchecked and must be 0 to 3.
  saida += kNiveis[qr.ErrorLevel()];
  saida += "A,";
  saida += dados;
  // Appended as a character, since appending the literal "\0" would add nothing.
  saida += '\0';
  return saida;
}

}  // namespace kelmora::printing
