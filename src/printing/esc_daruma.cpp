/*
 * Builds the byte strings for Daruma printers: the constructor fills the cmd_ table, and the other
 * methods assemble initialisation, QR code, bar code and drawer commands from the settings in
 * driver_. Configurado links it to the activation step, which sets the flag once it has sent a
 * configuration string of its own; until then ComandoInicializa puts one in front. ComandoQrCode
 * can also change the shared QR settings, so its calls are not independent of one another.
 */
#include "printing/esc_daruma.h"

#include <algorithm>

namespace kelmora::printing {

TEscDaruma::TEscDaruma(TPosPrinterEstado& driver) : TPosPrinterClass(driver) {
  modeloStr_ = "EscDaruma";
  razaoCondensado_ = 0.8421;
  razaoExpandido_ = 2.0;
  cmd_.Zera = "\x1B\x40";
  cmd_.EspacoEntreLinhasPadrao = "\x1B\x32";
  cmd_.EspacoEntreLinhas = "\x1B\x33";
  // ESC ! 0 followed by the DesligaCondensado byte, so going back to the normal font also ends
  // condensed text.
  cmd_.FonteNormal = std::string("\x1B\x21\x00\x12", 4);
  cmd_.FonteA = "\x14";
  cmd_.FonteB = "\x1B\x0F";
  cmd_.LigaNegrito = "\x1B\x45";
  cmd_.DesligaNegrito = "\x1B\x46";
  cmd_.LigaExpandido = "\x1B\x57\x01";
  cmd_.DesligaExpandido = std::string("\x1B\x57\x00", 3);
  cmd_.LigaAlturaDupla = "\x1B\x77\x01";
  cmd_.DesligaAlturaDupla = std::string("\x1B\x77\x00", 3);
  cmd_.LigaSublinhado = "\x1B\x2D\x01";
  cmd_.DesligaSublinhado = std::string("\x1B\x2D\x00", 3);
  cmd_.LigaItalico = "\x1B\x34\x01";
  cmd_.DesligaItalico = std::string("\x1B\x34\x00", 3);
  cmd_.LigaCondensado = "\x1B\x0F";
  cmd_.DesligaCondensado = "\x12";
  cmd_.AlinhadoEsquerda = std::string("\x1B\x6A\x00", 3);
  cmd_.AlinhadoCentro = "\x1B\x6A\x01";
  cmd_.AlinhadoDireita = "\x1B\x6A\x02";
  cmd_.CorteTotal = "\x1B\x6D";
  // Same bytes as CorteTotal: both kinds of cut give the same result on this command set.
  cmd_.CorteParcial = "\x1B\x6D";
  cmd_.Beep = "\x07";
  MarcarNaoSuportada(Tag::code128c);
  MarcarNaoSuportada(Tag::mp);
}

// 2 + 30 + 1 + 9 = 42 bytes. Configurar builds the same layout with its own '0' or '1' in the
// middle, so a change of layout must be made in both.
std::string TEscDaruma::StringConfiguracao() {
  return "\x1B\xC6" + std::string(30, 'X') + "1" + std::string(9, 'X');
}

std::string TEscDaruma::ComandoInicializa() {
  std::string saida;
  if (!Configurado) saida = StringConfiguracao();
  return saida + TPosPrinterClass::ComandoInicializa();
}

// The largest content is 65533 bytes, as 65533 + 2 = 65535.
bool TEscDaruma::CabeNoQrCode(std::string_view dados) const {
  // ESC 0x81 counts the data and two more bytes in 16 bits.
  return dados.size() + 2 <= 0xFFFF;
}

bool TEscDaruma::CabeNoCodBarras(std::string_view codigo) const {
  // ESC b ends the data at a NUL byte.
  return codigo.find('\0') == std::string_view::npos;
}

std::string TEscDaruma::ComandoQrCode(std::string_view dados) {
  TConfigQRCode& qr = driver_.ConfigQRCode;
  // An unset width of 0 becomes 5; other values are held between 3 and 7, so 2 gives 3 and 9 gives
  // 7.
  const int largura = qr.LarguraModulo() == 0 ? 5 : std::clamp(qr.LarguraModulo(), 3, 7);
  static constexpr char kNiveis[] = {'\0', 'M', 'Q', 'H'};
  // ErrorLevel() is used as an index without a check and must be 0 to 3. Level 0 is sent as a zero
  // byte.
  char erro = kNiveis[qr.ErrorLevel()];
  if (dados.size() > 256) {
    // Long contents need error correction and a module of at least 4 dots; the code being
    // built keeps the width computed above, the setting serves the next one.
    if (erro == '\0') erro = 'M';
    if (qr.LarguraModulo() < 4) qr.SetLarguraModulo(4);
  }
  // The count includes the width and error bytes that follow it: 300 bytes of data are announced
  // as 302.
  std::string saida = "\x1B\x81" + DoisBytes(dados.size() + 2) + Byte(largura);
  saida += erro;
  saida += dados;
  return saida;
}

std::string TEscDaruma::ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) {
  // ESC b kind width height text data NUL
  int n = 0;
  switch (tipo) {
    case TTipoCodigoBarras::ean13:
      n = 1;
      break;
    case TTipoCodigoBarras::ean8:
      n = 2;
      break;
    case TTipoCodigoBarras::std:
      n = 3;
      break;
    case TTipoCodigoBarras::inter:
      n = 4;
      break;
    // The four code 128 variants share one kind, and no subset prefix is added to the data.
    case TTipoCodigoBarras::code128:
    case TTipoCodigoBarras::code128a:
    case TTipoCodigoBarras::code128b:
    case TTipoCodigoBarras::code128c:
      n = 5;
      break;
    case TTipoCodigoBarras::code39:
      n = 6;
      break;
    case TTipoCodigoBarras::code93:
      n = 7;
      break;
    case TTipoCodigoBarras::upca:
      n = 8;
      break;
    case TTipoCodigoBarras::codabar:
      n = 9;
      break;
    case TTipoCodigoBarras::msi:
      n = 10;
      break;
    case TTipoCodigoBarras::code11:
      n = 11;
      break;
    case TTipoCodigoBarras::upce:
      return {};
  }
  if (codigo.empty()) return {};
  const TConfigBarras& barras = driver_.ConfigBarras;
  // Unset or negative sizes take the minimum, and the others are clamped: width 8 is sent as 5,
  // height 255 as 200.
  const int largura = barras.LarguraLinha > 0 ? std::clamp(barras.LarguraLinha, 2, 5) : 2;
  const int altura = barras.Altura > 0 ? std::clamp(barras.Altura, 50, 200) : 50;
  std::string saida =
      "\x1B\x62" + Byte(n) + Byte(largura) + Byte(altura) + Byte(barras.MostrarCodigo ? 1 : 0);
  saida += codigo;
  saida += '\0';
  return saida;
}

// Neither the drawer number nor the configured pulse times have a place in this command, so every
// drawer gets the same bytes.
std::string TEscDaruma::ComandoGaveta(int) {
  return "\x1B\x70";
}

}  // namespace kelmora::printing
