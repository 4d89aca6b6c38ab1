/*
 * Splits text into lines, joins lines into text, or does both in one pass; NormalizarLinhas must
 * keep giving the same result as the other two in turn.
 */
#include "printing/separar_linhas.h"

namespace kelmora::printing {

std::vector<std::string> SepararLinhas(std::string_view texto) {
  std::vector<std::string> linhas;
  std::size_t inicio = 0;
  const std::size_t n = texto.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = texto[i];
    if (c != '\r' && c != '\n') continue;
    linhas.emplace_back(texto.substr(inicio, i - inicio));
    // CR LF counts as one line end; without this skip "a\r\nb" would gain an empty line in the
    // middle.
    if (c == '\r' && i + 1 < n && texto[i + 1] == '\n') ++i;
    inicio = i + 1;
  }
  // Only a tail with text counts: "a\n" gives one line and an empty text gives none.
  if (inicio < n) linhas.emplace_back(texto.substr(inicio));
  return linhas;
}

std::string JuntarLinhas(const std::vector<std::string>& linhas) {
  std::size_t total = 0;
  for (const std::string& linha : linhas)
    total += linha.size() + 2;
  std::string texto;
  texto.reserve(total);
  for (const std::string& linha : linhas) {
    texto += linha;
    texto += "\r\n";
  }
  return texto;
}

std::string NormalizarLinhas(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size() + texto.size() / 16 + 2);
  const std::size_t n = texto.size();
  std::size_t i = 0;
  while (i < n) {
    std::size_t j = i;
    while (j < n && texto[j] != '\r' && texto[j] != '\n')
      ++j;
    saida.append(texto.data() + i, j - i);
    // Also reached at the end of the text, which gives an unterminated last line its CR LF.
    saida += "\r\n";
    if (j + 1 < n && texto[j] == '\r' && texto[j + 1] == '\n') ++j;
    i = j + 1;
  }
  return saida;
}

}  // namespace kelmora::printing
