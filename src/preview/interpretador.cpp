/*
 * Splits printer bytes into runs of text and commands, and appends the events they stand for to
 * the caller's list. Alimentar joins new bytes to those left in pendente_ and calls Passo until it
 * returns 0; Passo hands ESC and GS sequences to Esc and Gs, and Esc tries the shared commands
 * before the protocol's own handler. The returned lengths drive the loop, so a command without an
 * event must still report its full size, or its parameters would print as text. Style and QR
 * settings carry over between calls.
 */
#include "preview/interpretador.h"

#include <cctype>

namespace kelmora::preview {

namespace {

// Plain char may be signed, and then a byte such as 0xE5 would be negative and miss both the >=
// 0x20 test and the case labels.
unsigned char U(char c) {
  return static_cast<unsigned char>(c);
}

// Reads a two-byte count, low byte first: 0x2C 0x01 gives 44 + 256 = 300. Callers make sure that b
// reaches index i + 1.
std::size_t Contagem(std::string_view b, std::size_t i) {
  return U(b[i]) | (static_cast<std::size_t>(U(b[i + 1])) << 8);
}

Evento Simples(Evento::Tipo tipo) {
  Evento e;
  e.tipo = tipo;
  return e;
}

Evento Consulta(std::string_view bytes) {
  Evento e;
  e.tipo = Evento::Tipo::Consulta;
  e.dados = std::string(bytes);
  return e;
}

Evento Corte(bool parcial) {
  Evento e;
  e.tipo = Evento::Tipo::Corte;
  e.cortePacial = parcial;
  return e;
}

Evento Qr(std::string dados, int modulo, char nivel) {
  Evento e;
  e.tipo = Evento::Tipo::QrCode;
  e.dados = std::move(dados);
  e.moduloQr = modulo;
  e.nivelQr = nivel;
  return e;
}

// Clamps so that the index stays inside the table: -5 gives L, 1 gives M and 7 gives H.
char NivelDoNumero(int n) {
  static constexpr char kNiveis[] = {'L', 'M', 'Q', 'H'};
  return kNiveis[n < 0 ? 0 : (n > 3 ? 3 : n)];
}

}  // namespace

// Compares the whole name in lower case, so "EscVox" matches, while an empty name or one with
// spaces around it gives nullopt.
std::optional<Protocolo> ProtocoloDoNome(std::string_view nome) {
  std::string n;
  for (const char c : nome)
    n.push_back(static_cast<char>(std::tolower(U(c))));
  if (n == "epson" || n == "escposepson" || n == "1") return Protocolo::Epson;
  if (n == "bematech" || n == "escbematech" || n == "2") return Protocolo::Bematech;
  if (n == "daruma" || n == "escdaruma" || n == "3") return Protocolo::Daruma;
  if (n == "elgin" || n == "escelgin" || n == "escvox" || n == "4") return Protocolo::Elgin;
  return std::nullopt;
}

const char* NomeDoProtocolo(Protocolo protocolo) {
  switch (protocolo) {
    case Protocolo::Epson:
      return "epson";
    case Protocolo::Bematech:
      return "bematech";
    case Protocolo::Daruma:
      return "daruma";
    case Protocolo::Elgin:
      return "elgin";
  }
  return "epson";
}

void Interpretador::Alimentar(std::string_view bytes, std::vector<Evento>& eventos) {
  pendente_.append(bytes.data(), bytes.size());
  std::size_t i = 0;
  while (i < pendente_.size()) {
    // The view points into pendente_, so that string must not change inside the loop; the consumed
    // bytes are erased after it.
    const std::size_t n = Passo(std::string_view(pendente_).substr(i), eventos);
    // Zero means that the rest is an unfinished command. It is read again from its first byte on
    // the next call, so a handler must not emit events or change state before it knows the command
    // is whole, or the effects would be repeated.
    if (n == 0) break;
    i += n;
  }
  pendente_.erase(0, i);
}

void Interpretador::MudarEstilo(const Estilo& novo, std::vector<Evento>& eventos) {
  if (novo == estilo_) return;
  estilo_ = novo;
  Evento e = Simples(Evento::Tipo::Estilo);
  e.estilo = estilo_;
  eventos.push_back(e);
}

void Interpretador::Alinhar(int n, std::vector<Evento>& eventos) {
  Evento e = Simples(Evento::Tipo::Alinhamento);
  // Takes the number as a binary value or as a digit: 1 and '1' (49 - 48) both centre, 2 and '2'
  // go right, and other values fall back to left.
  const int m = n >= '0' ? n - '0' : n;
  e.alinhamento =
      m == 1 ? Alinhamento::Centro : (m == 2 ? Alinhamento::Direita : Alinhamento::Esquerda);
  eventos.push_back(e);
}

// ESC ! n: bit 0 condensed, 3 bold, 4 double height, 5 double width, 7 underline.
void Interpretador::EstiloPorModo(unsigned char n, std::vector<Evento>& eventos) {
  // Starts from the current style because the command has no bits for italic and inverse, which
  // must survive it. With 0x38, bold, double height and double width go on, while condensed and
  // underline go off.
  Estilo novo = estilo_;
  novo.condensado = (n & 0x01) != 0;
  novo.negrito = (n & 0x08) != 0;
  novo.alturaDupla = (n & 0x10) != 0;
  novo.expandido = (n & 0x20) != 0;
  novo.sublinhado = (n & 0x80) != 0;
  MudarEstilo(novo, eventos);
}

std::size_t Interpretador::Passo(std::string_view b, std::vector<Evento>& eventos) {
  const unsigned char c = U(b[0]);
  if (c >= 0x20 && c != 0x7F) {
    // A run does not wait for more bytes, so text split between two calls comes out as two events.
    std::size_t n = 1;
    while (n < b.size() && U(b[n]) >= 0x20 && U(b[n]) != 0x7F)
      ++n;
    Evento e = Simples(Evento::Tipo::Texto);
    e.dados = std::string(b.substr(0, n));
    eventos.push_back(e);
    return n;
  }
  switch (c) {
    // A carriage return falls to the default branch instead, so CR LF ends one line, not two.
    case 0x0A:
    case 0x0C:
      eventos.push_back(Simples(Evento::Tipo::FimDeLinha));
      return 1;
    case 0x09: {
      Evento e = Simples(Evento::Tipo::Texto);
      e.dados = "    ";
      eventos.push_back(e);
      return 1;
    }
    case 0x07:
      if (protocolo_ == Protocolo::Daruma) eventos.push_back(Simples(Evento::Tipo::Bip));
      return 1;
    // The byte is consumed under the other protocols too, since returning 0 would stall the
    // stream.
    case 0x05:
      if (protocolo_ == Protocolo::Daruma || protocolo_ == Protocolo::Elgin) {
        eventos.push_back(Consulta(b.substr(0, 1)));
      }
      return 1;
    case 0x0F: {
      Estilo novo = estilo_;
      novo.condensado = true;
      MudarEstilo(novo, eventos);
      return 1;
    }
    case 0x12: {
      Estilo novo = estilo_;
      novo.condensado = false;
      MudarEstilo(novo, eventos);
      return 1;
    }
    case 0x10:
      // DLE EOT n (DLE EOT 7 and 8 carry one byte more).
      if (b.size() < 3) return 0;
      if (U(b[1]) == 0x04) {
        const std::size_t n = (U(b[2]) == 7 || U(b[2]) == 8) ? 4 : 3;
        if (b.size() < n) return 0;
        if (protocolo_ == Protocolo::Epson) eventos.push_back(Consulta(b.substr(0, n)));
        return n;
      }
      return 2;
    case 0x1B:
      return Esc(b, eventos);
    case 0x1D:
      return Gs(b, eventos);
    default:
      return 1;  // other control bytes print nothing
  }
}

std::size_t Interpretador::Esc(std::string_view b, std::vector<Evento>& eventos) {
  if (b.size() < 2) return 0;
  const unsigned char cmd = U(b[1]);
  // Commands every protocol shares.
  switch (cmd) {
    // Sets the style directly, because MudarEstilo would stay silent if it was already plain; the
    // reset is reported in full as reset, style and left alignment.
    case '@': {
      estilo_ = Estilo();
      eventos.push_back(Simples(Evento::Tipo::Inicializa));
      Evento e = Simples(Evento::Tipo::Estilo);
      e.estilo = estilo_;
      eventos.push_back(e);
      Alinhar(0, eventos);
      return 2;
    }
    case '2':
      return 2;
    case '3':
    case 't':
    case 'J':
      return b.size() < 3 ? 0 : 3;
    case '!':
      if (b.size() < 3) return 0;
      EstiloPorModo(U(b[2]), eventos);
      return 3;
    case '-': {
      if (b.size() < 3) return 0;
      Estilo novo = estilo_;
      novo.sublinhado = (U(b[2]) & 0x03) != 0 && U(b[2]) != '0';
      MudarEstilo(novo, eventos);
      return 3;
    }
    case '(': {
      // ESC ( A pL pH ...: the beep; ESC ( x in general carries a counted payload.
      if (b.size() < 5) return 0;
      // Five bytes precede the payload, so a count of 3 makes a command of 8 bytes.
      const std::size_t total = 5 + Contagem(b, 3);
      if (b.size() < total) return 0;
      if (U(b[2]) == 'A') eventos.push_back(Simples(Evento::Tipo::Bip));
      return total;
    }
    default:
      break;
  }
  // A case for '!' or '-' in a protocol handler would have no effect, as the switch above has
  // already taken it. Other letters differ by protocol: ESC d feeds lines on Epson but sets double
  // height on Bematech and Elgin.
  switch (protocolo_) {
    case Protocolo::Epson:
      return EscEpson(b, eventos);
    case Protocolo::Daruma:
      return EscDaruma(b, eventos);
    case Protocolo::Bematech:
    case Protocolo::Elgin:
      return EscBematech(b, eventos);
  }
  return 2;
}

std::size_t Interpretador::EscEpson(std::string_view b, std::vector<Evento>& eventos) {
  const unsigned char cmd = U(b[1]);
  switch (cmd) {
    case 'E': {
      if (b.size() < 3) return 0;
      Estilo novo = estilo_;
      novo.negrito = (U(b[2]) & 0x01) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    }
    case 'a':
      if (b.size() < 3) return 0;
      Alinhar(U(b[2]), eventos);
      return 3;
    case 'd':
      if (b.size() < 3) return 0;
      for (int i = 0; i < U(b[2]); ++i)
        eventos.push_back(Simples(Evento::Tipo::FimDeLinha));
      return 3;
    case 'M':
    case 'G':
    case 'V':
    case 'R':
    case 'r':
    case 'c':
    case 'T':
    case '{':
    case 'U':
      return b.size() < 3 ? 0 : 3;
    case 'p':
      return b.size() < 5 ? 0 : 5;
    case '$':
    case '\\':
      return b.size() < 4 ? 0 : 4;
    case 'W':
      return b.size() < 10 ? 0 : 10;
    default:
      return 2;  // ESC L, ESC S, ESC FF and the unknown
  }
}

std::size_t Interpretador::EscBematech(std::string_view b, std::vector<Evento>& eventos) {
  const unsigned char cmd = U(b[1]);
  Estilo novo = estilo_;
  switch (cmd) {
    case 'E':
    case 'F':
      novo.negrito = cmd == 'E';
      MudarEstilo(novo, eventos);
      return 2;
    case '4':
    case '5':
      novo.italico = cmd == '4';
      MudarEstilo(novo, eventos);
      return 2;
    case 0x0F:
      novo.condensado = true;
      MudarEstilo(novo, eventos);
      return 2;
    case 'H':
      novo.condensado = false;
      MudarEstilo(novo, eventos);
      return 2;
    case 'W':
      if (b.size() < 3) return 0;
      novo.expandido = (U(b[2]) & 0x01) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    case 'd':
      if (b.size() < 3) return 0;
      novo.alturaDupla = (U(b[2]) & 0x01) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    case 'a':
      if (b.size() < 3) return 0;
      Alinhar(U(b[2]), eventos);
      return 3;
    case 'w':
      eventos.push_back(Corte(false));
      return 2;
    case 'm':
      eventos.push_back(Corte(true));
      return 2;
    case 'v':
      return b.size() < 4 ? 0 : 4;
    default:
      return 2;
  }
}

std::size_t Interpretador::EscDaruma(std::string_view b, std::vector<Evento>& eventos) {
  const unsigned char cmd = U(b[1]);
  Estilo novo = estilo_;
  switch (cmd) {
    case 'E':
    case 'F':
      novo.negrito = cmd == 'E';
      MudarEstilo(novo, eventos);
      return 2;
    case 0x0F:
      novo.condensado = true;
      MudarEstilo(novo, eventos);
      return 2;
    case 'W':
    case 'w':
    case '4':
      if (b.size() < 3) return 0;
      if (cmd == 'W') novo.expandido = (U(b[2]) & 0x01) != 0;
      if (cmd == 'w') novo.alturaDupla = (U(b[2]) & 0x01) != 0;
      if (cmd == '4') novo.italico = (U(b[2]) & 0x01) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    case 'j':
      if (b.size() < 3) return 0;
      Alinhar(U(b[2]), eventos);
      return 3;
    case 'm':
      eventos.push_back(Corte(true));
      return 2;
    case 0x81: {
      // ESC 0x81 nL nH width error data: n counts width, error and data.
      if (b.size() < 4) return 0;
      const std::size_t n = Contagem(b, 2);
      if (b.size() < 4 + n) return 0;
      // The count covers the width and error bytes, so the content is n - 2 bytes from offset 6: n
      // = 5 gives 3 bytes and a command of 9. Below 2 there is no content, and the command is just
      // consumed.
      if (n >= 2) {
        const char erro = b[5] == '\0' ? 'L' : b[5];
        eventos.push_back(Qr(std::string(b.substr(6, n - 2)), U(b[4]), erro));
      }
      return 4 + n;
    }
    case 0xC6:
      // The configuration string: forty bytes.
      return b.size() < 42 ? 0 : 42;
    case 0xC7:
    case 0xC3:
    case 0xE5:
      eventos.push_back(Consulta(b.substr(0, 2)));
      return 2;
    case 'b': {
      // ESC b kind width height text data NUL
      if (b.size() < 6) return 0;
      // The search starts past the four parameter bytes, since a zero in one of them would
      // otherwise end the command early.
      const std::size_t fim = b.find('\0', 6);
      return fim == std::string_view::npos ? 0 : fim + 1;
    }
    default:
      return 2;
  }
}

std::size_t Interpretador::CodigoDeBarras(std::string_view b, std::vector<Evento>& eventos) {
  // GS k m ...
  if (b.size() < 3) return 0;
  const unsigned char m = U(b[2]);
  // Must come before the counted form at the end, which would take b[3], here the error level, as
  // the data length.
  if (protocolo_ == Protocolo::Bematech && m == 'Q') {
    // GS k Q error size 0 1 kL kH data
    if (b.size() < 9) return 0;
    const std::size_t n = Contagem(b, 7);
    if (b.size() < 9 + n) return 0;
    eventos.push_back(Qr(std::string(b.substr(9, n)), U(b[4]) / 2, NivelDoNumero(U(b[3]))));
    return 9 + n;
  }
  if (m <= 6 || (protocolo_ == Protocolo::Elgin && m == 0x0B)) {
    const std::size_t fim = b.find('\0', 3);
    if (fim == std::string_view::npos) return 0;
    // For "LA,ABC" the NUL is at offset 9, so the content is the 3 bytes ABC and 10 bytes are
    // consumed. A NUL before offset 6 leaves no room for content and gives no event.
    if (m == 0x0B && fim >= 6) {
      // Elgin QR: error letter, "A,", data.
      eventos.push_back(Qr(std::string(b.substr(6, fim - 6)), moduloQr_, b[3]));
    }
    return fim + 1;
  }
  if (b.size() < 4) return 0;
  // The remaining types carry their length in b[3]: 12 makes a command of 16 bytes, skipped
  // without an event.
  const std::size_t total = 4 + U(b[3]);
  return b.size() < total ? 0 : total;
}

std::size_t Interpretador::Gs(std::string_view b, std::vector<Evento>& eventos) {
  if (b.size() < 2) return 0;
  const unsigned char cmd = U(b[1]);
  switch (cmd) {
    case 0x05:
      if (protocolo_ == Protocolo::Daruma) eventos.push_back(Consulta(b.substr(0, 2)));
      return 2;
    case 'I':
      if (b.size() < 3) return 0;
      if (protocolo_ == Protocolo::Epson) eventos.push_back(Consulta(b.substr(0, 3)));
      return 3;
    case 0xF8:
      if (b.size() < 3) return 0;
      if (protocolo_ == Protocolo::Bematech) eventos.push_back(Consulta(b.substr(0, 3)));
      return 3;
    case 0xF9:
      return b.size() < 4 ? 0 : 4;
    case '!': {
      if (b.size() < 3) return 0;
      Estilo novo = estilo_;
      // Width is in the high four bits and height in the low four. Estilo knows just normal and
      // double, so larger factors count as double: 0x30 widens, 0x11 does both.
      novo.expandido = (U(b[2]) & 0xF0) != 0;
      novo.alturaDupla = (U(b[2]) & 0x0F) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    }
    case 'B': {
      if (b.size() < 3) return 0;
      Estilo novo = estilo_;
      novo.invertido = (U(b[2]) & 0x01) != 0;
      MudarEstilo(novo, eventos);
      return 3;
    }
    case 'V': {
      if (b.size() < 3) return 0;
      const unsigned char m = U(b[2]);
      // From 65 up a further parameter byte follows, so 66 is a partial cut of four bytes and '1'
      // (49) one of three.
      const std::size_t n = m >= 65 ? 4 : 3;
      if (b.size() < n) return 0;
      eventos.push_back(Corte(m == 1 || m == '1' || m == 66));
      return n;
    }
    case 'o':
      // Elgin QR settings: 0 module 0 type.
      if (b.size() < 6) return 0;
      moduloQr_ = U(b[3]);
      return 6;
    case 'k':
      return CodigoDeBarras(b, eventos);
    case '(': {
      if (b.size() < 5) return 0;
      const std::size_t n = Contagem(b, 3);
      if (b.size() < 5 + n) return 0;
      // With n >= 3 the byte b[7] is sure to exist. Settings and content come in separate commands
      // and stay in the object; print sends a copy, so a second print repeats the same code.
      // Content starts after three counted bytes: n = 8 stores 5.
      if (U(b[2]) == 'k' && n >= 3 && U(b[5]) == '1') {
        // GS ( k: the QR code's settings, content and print.
        const unsigned char fn = U(b[6]);
        if (fn == 'C') moduloQr_ = U(b[7]);
        if (fn == 'E') nivelQr_ = NivelDoNumero(U(b[7]) - '0');
        if (fn == 'P') qrGuardado_ = std::string(b.substr(8, n - 3));
        if (fn == 'Q') eventos.push_back(Qr(qrGuardado_, moduloQr_, nivelQr_));
      }
      return 5 + n;
    }
    case 'h':
    case 'w':
    case 'H':
    case 'f':
    case 'L':
    case 'W':
      return b.size() < 3 + (cmd == 'L' || cmd == 'W' ? 1 : 0)
                 ? 0
                 : 3 + (cmd == 'L' || cmd == 'W' ? 1 : 0);
    default:
      return 2;
  }
}

}  // namespace kelmora::preview
