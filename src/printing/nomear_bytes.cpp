/*
 * Turns raw bytes into readable text, each byte judged without its neighbours; NomearBytes starts
 * from an empty string, while AnexarBytesNomeados keeps what the caller already gathered.
 */
#include "printing/nomear_bytes.h"

namespace kelmora::printing {

namespace {

// A null result means the byte has no name here, and the caller falls back to its decimal value:
// 0x07 becomes "[7]".
const char* NomeDeControle(unsigned char b) {
  switch (b) {
    case 0x00:
      return "[NUL]";
    case 0x01:
      return "[SOH]";
    case 0x02:
      return "[STX]";
    case 0x03:
      return "[ETX]";
    case 0x05:
      return "[ENQ]";
    case 0x06:
      return "[ACK]";
    case 0x08:
      return "[BS]";
    case 0x09:
      return "[TAB]";
    case 0x0A:
      return "[LF]";
    case 0x0C:
      return "[FF]";
    case 0x0D:
      return "[CR]";
    case 0x11:
      return "[WAK]";
    case 0x15:
      return "[NAK]";
    case 0x1B:
      return "[ESC]";
    case 0x1C:
      return "[FS]";
    case 0x1D:
      return "[GS]";
    default:
      return nullptr;
  }
}

}  // namespace

void AnexarBytesNomeados(std::string_view bytes, std::string& saida) {
  // A lower bound, as a bracketed byte takes three to five characters.
  saida.reserve(saida.size() + bytes.size());
  for (const char c : bytes) {
    // Where char is signed, 0x87 would otherwise read as -121 instead of 135.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b <= 0x7E) {
      saida.push_back(c);
    } else if (const char* nome = NomeDeControle(b)) {
      saida += nome;
    } else {
      saida += '[';
      saida += std::to_string(b);
      saida += ']';
    }
  }
}

std::string NomearBytes(std::string_view bytes) {
  std::string saida;
  AnexarBytesNomeados(bytes, saida);
  return saida;
}

}  // namespace kelmora::printing
