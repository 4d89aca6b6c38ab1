/*
 * Asks Windows for the Unicode value of each byte of a code page, and for the system's own page
 * when a 256-entry table can describe it.
 */
#include <windows.h>

#include "platform/code_pages.h"

namespace kelmora::platform {

std::array<char32_t, 256> TabelaDaPagina(int numeroPagina) {
  std::array<char32_t, 256> tabela{};
  for (std::size_t b = 0; b < 256; ++b) {
    tabela[b] = static_cast<char32_t>(b);
    const char entrada = static_cast<char>(b);
    wchar_t saida[2] = {};
    const int n = MultiByteToWideChar(static_cast<UINT>(numeroPagina), MB_ERR_INVALID_CHARS,
                                      &entrada, 1, saida, 2);
    // An invalid byte gives 0 and keeps its identity value.
    if (n == 1) tabela[b] = static_cast<char32_t>(saida[0]);
  }
  return tabela;
}

int NumeroPaginaAnsiDoSistema() {
  CPINFO info{};
  const UINT pagina = GetACP();
  // A multi-byte page does not fit one entry per byte, so 1252 stands in.
  if (GetCPInfo(pagina, &info) && info.MaxCharSize == 1) return static_cast<int>(pagina);
  return 1252;
}

}  // namespace kelmora::platform
