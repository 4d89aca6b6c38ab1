/*
 * Rewrites a copy of the text in one pass, byte for byte, remembering whether a "<" has been seen.
 */
#include "printing/texto_inerte.h"

namespace kelmora::printing {

namespace {

bool Controle(char c) {
  // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and be blanked as
  // controls.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

}  // namespace

std::string TextoInerte(std::string_view texto) {
  std::string saida(texto);
  bool depoisDeAbrir = false;
  for (char& c : saida) {
    if (c == '<') {
      c = '[';
      depoisDeAbrir = true;
    } else if (c == '>' && depoisDeAbrir) {
      c = ']';
    } else if (Controle(c)) {
      c = ' ';
    }
  }
  return saida;
}

}  // namespace kelmora::printing
