/*
 * Measures, cuts, pads and upper-cases UTF-8 text for ticket layouts, and formats numbers for
 * them. Widths count code points rather than bytes, so an accented letter takes one column, and
 * the cutting and padding functions build on that same count. The money, decimal and quantity
 * formats share one routine that rounds on decimal digits, and differ only in the places they ask
 * for and the currency they add.
 */
#include "printing/texto_do_layout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/activity_log.h"

namespace kelmora::printing {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
bool Continuacao(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A negative count must become zero here, since converted to size_t it would be a huge length.
std::size_t Brancos(int quantidade) {
  return quantidade > 0 ? static_cast<std::size_t>(quantidade) : 0;
}

// Adds one to a string of decimal digits.
void SomarUm(std::string& digitos) {
  for (std::size_t i = digitos.size(); i-- > 0;) {
    if (digitos[i] != '9') {
      ++digitos[i];
      return;
    }
    digitos[i] = '0';
  }
  digitos.insert(digitos.begin(), '1');
}

// `casas` must not be negative. With 2 places 1234.565 gives the digits 123456500000000 and
// exponent 3, so 6 digits are kept; the next one is 5, and 123456 becomes 123457, written
// "1234,57" with a comma as separator.
std::string Numero(double valor, int casas, char separador) {
  if (std::isnan(valor)) return "NAN";
  if (std::isinf(valor)) return valor < 0 ? "-INF" : "INF";
  // 15 significant digits: d.dddddddddddddde±XX.
  char texto[40];
  std::snprintf(texto, sizeof texto, "%.14e", std::fabs(valor));
  std::string significativos(1, texto[0]);
  // Skips position 1, the decimal point, so the locale's choice of point does not matter.
  significativos.append(texto + 2, 14);
  const int expoente = std::atoi(texto + 17);
  // The value is 0.<significativos> x 10^(expoente + 1); keep the digits down to 10^-casas.
  const int manter = expoente + 1 + casas;
  std::string digitos;
  if (manter <= 0) {
    // With 2 places 0.005 keeps no digit but rounds up to one unit, 0.01; anything below 0.001 is
    // zero.
    digitos = manter == 0 && significativos[0] >= '5' ? "1" : "0";
  } else if (manter >= 15) {
    digitos = significativos + std::string(static_cast<std::size_t>(manter - 15), '0');
  } else {
    digitos = significativos.substr(0, static_cast<std::size_t>(manter));
    // The carry may add a digit: 9.999 keeps 999, which becomes 1000 and is written as 10.00.
    if (significativos[static_cast<std::size_t>(manter)] >= '5') SomarUm(digitos);
  }
  const auto minimo = static_cast<std::size_t>(casas) + 1;
  // Ensures one digit before the separator: 0.05 keeps only "5", which is padded to "005".
  if (digitos.size() < minimo) digitos.insert(0, minimo - digitos.size(), '0');
  std::size_t zeros = 0;
  while (digitos.size() - zeros > minimo && digitos[zeros] == '0')
    ++zeros;
  digitos.erase(0, zeros);
  // A negative value that rounds to zero loses its sign, so -0.004 is written as zero.
  const bool zero = digitos.find_first_not_of('0') == std::string::npos;
  std::string saida = valor < 0 && !zero ? "-" : "";
  const std::size_t inteiros = digitos.size() - static_cast<std::size_t>(casas);
  saida.append(digitos, 0, inteiros);
  if (casas > 0) {
    saida += separador;
    saida.append(digitos, inteiros, std::string::npos);
  }
  return saida;
}

}  // namespace

std::size_t Comprimento(std::string_view texto) {
  std::size_t n = 0;
  for (const char c : texto)
    if (!Continuacao(c)) ++n;
  return n;
}

// Positions count characters, so no character is split. A start past the end gives an empty view,
// and the result points into `texto`, which must outlive it.
std::string_view Trecho(std::string_view texto, std::size_t inicio, std::size_t quantidade) {
  std::size_t i = 0;
  auto avancar = [&texto, &i](std::size_t caracteres) {
    while (i < texto.size() && caracteres > 0) {
      ++i;
      while (i < texto.size() && Continuacao(texto[i]))
        ++i;
      --caracteres;
    }
  };
  avancar(inicio);
  const std::size_t comeco = i;
  avancar(quantidade);
  return texto.substr(comeco, i - comeco);
}

std::string Centralizar(std::string_view texto, int largura) {
  const std::string_view aparado = platform::AparaBrancos(texto);
  // Both halves round down: "ab" in 10 columns gets 4 blanks on each side. A text wider than
  // `largura` gets none and is not cut.
  const std::size_t lado = Brancos(largura / 2 - static_cast<int>(Comprimento(aparado) / 2));
  std::string saida(lado, ' ');
  saida += aparado;
  saida.append(lado, ' ');
  return saida;
}

std::string CompletarTexto(char lado, std::string_view texto, int largura) {
  const auto comprimento = static_cast<long long>(Comprimento(texto));
  // Only 'E' (blanks on the left) and 'D' (on the right) pad. A longer text comes back whole,
  // while one of exactly `largura` still gets one blank.
  if (comprimento > largura || (lado != 'E' && lado != 'D')) return std::string(texto);
  const auto brancos = static_cast<std::size_t>(largura - comprimento + 1);
  return lado == 'E' ? std::string(brancos, ' ') + std::string(texto)
                     : std::string(texto) + std::string(brancos, ' ');
}

std::string AlinharDireita(std::string_view texto, int n) {
  return std::string(Brancos(n - 1), ' ') + std::string(texto);
}

std::string TrocarCaractere(std::string_view texto, char de, char para) {
  std::string saida(texto);
  for (char& c : saida)
    if (c == de) c = para;
  return saida;
}

std::string ParaAscii(std::string_view texto, const platform::CodePageConverter& paginas) {
  // The way back from ASCII to UTF-8 changes no byte, so one conversion is enough.
  return paginas.Converter(texto, platform::CodePage::Utf8, platform::CodePage::UsAscii);
}

// Covers ASCII and the accented Latin-1 letters, whose capitals lie 0x20 lower: à (0xE0) becomes À
// (0xC0). ÿ needs its own case, because 0x20 below it is ß.
std::string Maiusculas(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t inicio = i;
    const char32_t codigo = platform::LerUtf8(texto, i);
    if (codigo >= U'a' && codigo <= U'z') {
      saida.push_back(static_cast<char>(codigo - 0x20));
    } else if (codigo >= 0xE0 && codigo <= 0xFE && codigo != 0xF7) {
      platform::EscreverUtf8(codigo - 0x20, saida);  // à..þ, but not the division sign
    } else if (codigo == 0xFF) {
      platform::EscreverUtf8(0x178, saida);  // ÿ -> Ÿ
    } else {
      saida.append(texto, inicio, i - inicio);  // kept byte for byte, even a broken sequence
    }
  }
  return saida;
}

std::string FormatarDecimal(double valor, char separadorDecimal) {
  return Numero(valor, 2, separadorDecimal);
}

std::string FormatarMoeda(double valor, char separadorDecimal) {
  const std::string numero = Numero(valor, 2, separadorDecimal);
  // The sign goes before the currency, as the pattern formatter of the shops' systems puts it.
  if (numero.starts_with('-')) return "-R$ " + numero.substr(1);
  return "R$ " + numero;
}

// A whole quantity prints without places, 3 as "3", and other values with two, so 2.5 shows as
// "2,50" with a comma.
std::string FormatarQuantidade(double quantidade, char separadorDecimal) {
  const bool inteira = std::isfinite(quantidade) && quantidade == std::trunc(quantidade);
  return Numero(quantidade, inteira ? 0 : 2, separadorDecimal);
}

}  // namespace kelmora::printing
