/*
 * Converts between bytes and hex text. Hex reads either letter case and throws on other characters
 * or an unpaired digit; ParaHex writes uppercase pairs that Hex can read back.
 */
#include "support/hex.h"

#include <stdexcept>

namespace kelmora::testing {

namespace {

int Digito(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw std::invalid_argument(std::string("not a hex digit: ") + c);
}

}  // namespace

std::string Hex(std::string_view pares) {
  std::string bytes;
  // The first digit of a pair waits here, -1 meaning none: "1B" holds 1, then gives 1 * 16 + 11 =
  // 27.
  int alto = -1;
  for (const char c : pares) {
    if (c == ' ' || c == '\n' || c == '\t') continue;
    if (alto < 0) {
      alto = Digito(c);
    } else {
      bytes.push_back(static_cast<char>(alto * 16 + Digito(c)));
      alto = -1;
    }
  }
  if (alto >= 0) throw std::invalid_argument("odd number of hex digits");
  return bytes;
}

std::string ParaHex(std::string_view bytes) {
  static constexpr char kDigitos[] = "0123456789ABCDEF";
  std::string texto;
  for (const char c : bytes) {
    // Where char is signed, bytes from 0x80 up would otherwise give a negative index.
    const auto b = static_cast<unsigned char>(c);
    if (!texto.empty()) texto += ' ';
    texto += kDigitos[b >> 4];
    texto += kDigitos[b & 15];
  }
  return texto;
}

}  // namespace kelmora::testing
