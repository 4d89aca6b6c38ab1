/*
 * Gives each of the 256 bytes of a code page its Unicode value by sending the bytes through iconv
 * one at a time. The table starts as the identity, so a byte iconv refuses keeps its own number,
 * and so does the whole table when iconv cannot open the page.
 */
#include <iconv.h>

#include <string>

#include "platform/code_pages.h"

namespace kelmora::platform {

std::array<char32_t, 256> TabelaDaPagina(int numeroPagina) {
  std::array<char32_t, 256> tabela{};
  for (std::size_t b = 0; b < 256; ++b)
    tabela[b] = static_cast<char32_t>(b);
  const std::string nome = "CP" + std::to_string(numeroPagina);
  iconv_t conversor = iconv_open("UTF-32LE", nome.c_str());
  if (conversor == reinterpret_cast<iconv_t>(-1)) return tabela;
  for (std::size_t b = 0; b < 256; ++b) {
    char entrada = static_cast<char>(b);
    unsigned char saida[8] = {};
    char* pEntrada = &entrada;
    char* pSaida = reinterpret_cast<char*>(saida);
    std::size_t restaEntrada = 1;
    std::size_t restaSaida = sizeof saida;
    // Clears the conversion state, so a byte that failed cannot affect the next one.
    iconv(conversor, nullptr, nullptr, nullptr, nullptr);
    // Exactly four bytes out means one code point: in page 1252, byte 0x80 gives AC 20 00 00,
    // joined as 0x20AC.
    if (iconv(conversor, &pEntrada, &restaEntrada, &pSaida, &restaSaida) !=
            static_cast<size_t>(-1) &&
        restaSaida == sizeof saida - 4) {
      tabela[b] = static_cast<char32_t>(saida[0] | (saida[1] << 8) | (saida[2] << 16) |
                                        (static_cast<unsigned>(saida[3]) << 24));
    }
  }
  iconv_close(conversor);
  return tabela;
}

int NumeroPaginaAnsiDoSistema() {
  return 1252;
}

}  // namespace kelmora::platform
