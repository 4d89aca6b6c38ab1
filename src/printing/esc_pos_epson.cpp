/*
 * Builds the byte strings for Epson ESC/POS printers, and holds the GS k bar code builder and its
 * size check, which the Bematech command set uses too. The constructor fills the cmd_ table with
 * fixed commands, and the methods compose the rest from the settings and font state in driver_.
 * Font changes get special care, because one ESC ! byte carries five styles together. The builders
 * return bytes and send nothing; a bar code that cannot be built comes back as an empty string.
 */
#include "printing/esc_pos_epson.h"

#include <algorithm>

namespace kelmora::printing {

TEscPosEpson::TEscPosEpson(TPosPrinterEstado& driver) : TPosPrinterClass(driver) {
  modeloStr_ = "EscPosEpson";
  razaoCondensado_ = 0.75;
  razaoExpandido_ = 2.0;
  cmd_.Zera = "\x1B\x40";
  cmd_.EspacoEntreLinhasPadrao = "\x1B\x32";
  cmd_.EspacoEntreLinhas = "\x1B\x33";
  cmd_.FonteNormal = std::string("\x1B\x21\x00", 3);
  cmd_.FonteA = std::string("\x1B\x4D\x00", 3);
  cmd_.FonteB = "\x1B\x4D\x01";
  cmd_.LigaNegrito = "\x1B\x45\x01";
  cmd_.DesligaNegrito = std::string("\x1B\x45\x00", 3);
  cmd_.LigaExpandido = "\x1D\x21\x10";
  // The same bytes as DesligaAlturaDupla: GS ! sets width and height together, so either string
  // cancels both. ComandoFonte below does not use these entries, as it goes through ESC !.
  cmd_.DesligaExpandido = std::string("\x1D\x21\x00", 3);
  cmd_.LigaAlturaDupla = "\x1D\x21\x01";
  cmd_.DesligaAlturaDupla = std::string("\x1D\x21\x00", 3);
  cmd_.LigaSublinhado = "\x1B\x2D\x01";
  cmd_.DesligaSublinhado = std::string("\x1B\x2D\x00", 3);
  cmd_.LigaInvertido = "\x1D\x42\x01";
  cmd_.DesligaInvertido = std::string("\x1D\x42\x00", 3);
  cmd_.LigaCondensado = "\x0F";
  cmd_.DesligaCondensado = "\x12";
  cmd_.AlinhadoEsquerda = std::string("\x1B\x61\x00", 3);
  cmd_.AlinhadoCentro = "\x1B\x61\x01";
  cmd_.AlinhadoDireita = "\x1B\x61\x02";
  cmd_.CorteTotal = std::string("\x1D\x56\x00", 3);
  cmd_.CorteParcial = "\x1D\x56\x01";
  // The bytes 05 00 count the five that follow, which makes 3 + 2 + 5 = 10 in all. A change to the
  // data must keep the count and the length argument in step.
  cmd_.Beep = std::string("\x1B\x28\x41\x05\x00\x61\x64\x01\x32\x32", 10);
  cmd_.LigaModoPagina = "\x1B\x4C";
  cmd_.DesligaModoPagina = "\x1B\x53";
  cmd_.ImprimePagina = "\x1B\x0C";
  MarcarNaoSuportada(Tag::msi);
  MarcarNaoSuportada(Tag::i);
  MarcarNaoSuportada(Tag::i_fim);
}

// ESC ! replaces all its styles at once, so sending only the style that changes would switch the
// others off. The byte is therefore rebuilt from the current state plus the change: turning
// expanded on while bold is active gives 0x20 + 0x08 = 0x28. Styles outside that byte go to the
// base class.
std::string TEscPosEpson::ComandoFonte(TFonteFlag flag, bool ligar) {
  switch (flag) {
    case TFonteFlag::ftCondensado:
    case TFonteFlag::ftExpandido:
    case TFonteFlag::ftNegrito:
    case TFonteFlag::ftSublinhado:
    case TFonteFlag::ftAlturaDupla:
      break;
    default:
      return TPosPrinterClass::ComandoFonte(flag, ligar);
  }
  // A copy, so the driver's own font state is not changed by building the command.
  TFonteStatus fonte = driver_.FonteStatus;
  fonte.Definir(flag, ligar);
  int n = 0;
  if (fonte.Tem(TFonteFlag::ftCondensado)) n |= 1 << 0;
  if (fonte.Tem(TFonteFlag::ftNegrito)) n |= 1 << 3;
  if (fonte.Tem(TFonteFlag::ftAlturaDupla)) n |= 1 << 4;
  if (fonte.Tem(TFonteFlag::ftExpandido)) n |= 1 << 5;
  if (fonte.Tem(TFonteFlag::ftSublinhado)) n |= 1 << 7;
  std::string saida = "\x1B\x21" + Byte(n);
  // Inverted and italic have no bit in the byte above, so they are sent again after it when
  // active.
  if (fonte.Tem(TFonteFlag::ftInvertido)) saida += cmd_.LigaInvertido;
  if (fonte.Tem(TFonteFlag::ftItalico)) saida += cmd_.LigaItalico;
  return saida;
}

std::string TEscPosEpson::ComandoPaginaCodigo(TPaginaDeCodigo pagina) {
  switch (pagina) {
    case TPaginaDeCodigo::pc437:
      return std::string("\x1B\x74\x00", 3);
    case TPaginaDeCodigo::pc850:
      return "\x1B\x74\x02";
    case TPaginaDeCodigo::pc852:
      return "\x1B\x74\x12";
    case TPaginaDeCodigo::pc860:
      return "\x1B\x74\x03";
    case TPaginaDeCodigo::pc1252:
      return "\x1B\x74\x10";
    default:
      return {};
  }
}

bool TEscPosEpson::CabeNoQrCode(std::string_view dados) const {
  // GS ( k pL pH counts the data and three more bytes in 16 bits.
  return dados.size() + 3 <= 0xFFFF;
}

bool TEscPosEpson::CabeNoCodBarras(std::string_view codigo) const {
  return CabeNoGsK(codigo);
}

// The two bytes are reserved even for kinds without a prefix, so the limit is 253 for all. A code
// that passes also meets the 255 limit in CodBarrasGsK.
bool CabeNoGsK(std::string_view codigo) {
  // GS k m n counts the data (and code 128's two-byte prefix) in one byte.
  return codigo.size() + 2 <= 0xFF;
}

std::string TEscPosEpson::ComandoQrCode(std::string_view dados) {
  const TConfigQRCode& qr = driver_.ConfigQRCode;
  std::string saida;
  saida.reserve(dados.size() + 40);
  // Model, module size and error level come first, then the data is stored, and the last command
  // prints what was stored, so it has to stay at the end. Each block starts with its own byte
  // count.
  saida += std::string("\x1D\x28\x6B\x04\x00\x31\x41", 7) + Byte('0' + qr.Tipo()) + '\0';
  saida += std::string("\x1D\x28\x6B\x03\x00\x31\x43", 7) + Byte(qr.LarguraModulo());
  // Model and error level are sent as digit characters, so level 1 goes out as 0x31, while the
  // module width is a plain number.
  saida += std::string("\x1D\x28\x6B\x03\x00\x31\x45", 7) + Byte('0' + qr.ErrorLevel());
  // The count covers the three bytes 31 50 30 as well as the data: 100 bytes are announced as 103.
  saida += "\x1D\x28\x6B" + DoisBytes(dados.size() + 3) + "\x31\x50\x30";
  saida += dados;
  saida += std::string("\x1D\x28\x6B\x03\x00\x31\x51\x30", 8);
  return saida;
}

std::string CodBarrasGsK(TTipoCodigoBarras tipo, std::string_view codigo,
                         const TConfigBarras& config) {
  int m = 0;
  std::string prefixo;
  switch (tipo) {
    case TTipoCodigoBarras::upca:
      m = 65;
      break;
    case TTipoCodigoBarras::upce:
      m = 66;
      break;
    case TTipoCodigoBarras::ean13:
      m = 67;
      break;
    case TTipoCodigoBarras::ean8:
      m = 68;
      break;
    case TTipoCodigoBarras::code39:
      m = 69;
      break;
    case TTipoCodigoBarras::inter:
      m = 70;
      break;
    case TTipoCodigoBarras::codabar:
      m = 71;
      break;
    case TTipoCodigoBarras::code93:
      m = 72;
      break;
    case TTipoCodigoBarras::code128:
    case TTipoCodigoBarras::code128b:
      m = 73, prefixo = "{B";
      break;
    case TTipoCodigoBarras::code128a:
      m = 73, prefixo = "{A";
      break;
    case TTipoCodigoBarras::code128c:
      m = 73, prefixo = "{C";
      break;
    // Kinds without a GS k number here, such as std, msi and code11, give an empty string.
    default:
      return {};
  }
  // The prefix counts as data: code 128 "12345" is sent as "{B12345" with a length of 7.
  const std::size_t tamanho = prefixo.size() + codigo.size();
  if (codigo.empty() || tamanho > 255) return {};
  std::string saida;
  // With no width or height configured, the command is left out and the printer keeps the value it
  // has. Otherwise width is held between 2 and 6 and height goes up to 255, so 300 becomes 255.
  if (config.LarguraLinha > 0)
    saida += "\x1D\x77" + Byte(std::min(std::max(config.LarguraLinha, 2), 6));
  if (config.Altura > 0) saida += "\x1D\x68" + Byte(std::min(config.Altura, 255));
  // GS H 2 prints the digits below the bars, and 0 prints none.
  saida += "\x1D\x48" + Byte(config.MostrarCodigo ? 2 : 0);
  saida += "\x1D\x6B" + Byte(m) + Byte(static_cast<int>(tamanho)) + prefixo;
  saida += codigo;
  return saida;
}

std::string TEscPosEpson::ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) {
  return CodBarrasGsK(tipo, codigo, driver_.ConfigBarras);
}

std::string TEscPosEpson::ComandoGaveta(int gaveta) {
  // Drawers count from zero: 1 selects the second, and every other number the first.
  return "\x1B\x70" + Byte(gaveta == 1 ? 1 : 0) + Byte(driver_.ConfigGaveta.TempoON) +
         Byte(driver_.ConfigGaveta.TempoOFF);
}

std::string TEscPosEpson::ComandoConfiguraModoPagina() {
  const TConfigModoPagina& mp = driver_.ConfigModoPagina;
  // A direction outside 0 to 3 falls back to 0.
  std::string saida = "\x1B\x54" + Byte(mp.Direcao < 0 || mp.Direcao > 3 ? 0 : mp.Direcao);
  // Negative values are raised to 0 before the cast, which would otherwise turn them into huge
  // unsigned numbers.
  saida += "\x1B\x57" + DoisBytes(static_cast<std::size_t>(std::max(mp.Esquerda, 0))) +
           DoisBytes(static_cast<std::size_t>(std::max(mp.Topo, 0))) +
           DoisBytes(static_cast<std::size_t>(std::max(mp.Largura, 0))) +
           DoisBytes(static_cast<std::size_t>(std::max(mp.Altura, 0)));
  saida += ComandoEspacoEntreLinhas(mp.EspacoEntreLinhas);
  return saida;
}

std::string TEscPosEpson::ComandoPosicionaModoPagina(int esquerda, int topo) {
  return "\x1B\x24" + DoisBytes(static_cast<std::size_t>(std::max(esquerda, 0))) + "\x1D\x24" +
         DoisBytes(static_cast<std::size_t>(std::max(topo, 0)));
}

std::string TEscPosEpson::ComandoLogo() {
  const TConfigLogo& logo = driver_.ConfigLogo;
  // The bytes 06 00 count what follows: 30 45, the two key codes and the two scale factors.
  return std::string("\x1D\x28\x4C\x06\x00\x30\x45", 7) + Byte(logo.KeyCode1) +
         Byte(logo.KeyCode2) + Byte(logo.FatorX) + Byte(logo.FatorY);
}

}  // namespace kelmora::printing
