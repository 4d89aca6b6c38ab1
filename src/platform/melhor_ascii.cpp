#include "platform/code_pages.h"

namespace kelmora::platform {

namespace {

// U+00C0 to U+017F: the plain letter of each accented Latin letter, "?" for the rest (the
// multiplication and division signs, ligatures and the like).
constexpr const char* kLatinoSemAcento =
    "AAAAAA?CEEEEIIII?NOOOOO?OUUUUY??"
    "aaaaaa?ceeeeiiii?nooooo?ouuuuy?y"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIi??JjKk?LlLlLlL"
    "lLlNnNnNn???OoOoOo??RrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz?";

}  // namespace

char MelhorAscii(char32_t codigo) {
  if (codigo < 0x80) return static_cast<char>(codigo);
  if (codigo >= 0xC0 && codigo < 0x180) return kLatinoSemAcento[codigo - 0xC0];
  return '?';
}

}  // namespace kelmora::platform
