/*
 * Builds date and time texts by padding each number with zeros to a minimum width and joining the
 * pieces with the instance's separators; DataHora is put together from the other two.
 */
#include "platform/regional_formats.h"

namespace kelmora::platform {

namespace {

std::string Preenchido(int valor, int largura) {
  std::string texto = std::to_string(valor < 0 ? -valor : valor);
  if (static_cast<int>(texto.size()) < largura) {
    texto.insert(0, static_cast<std::size_t>(largura) - texto.size(), '0');
  }
  // The sign goes on after the padding and outside the width: -5 at width 2 gives "-05", while 123
  // is not cut and stays "123".
  return valor < 0 ? "-" + texto : texto;
}

}  // namespace

std::string DoisDigitos(int valor) {
  return Preenchido(valor, 2);
}
std::string TresDigitos(int valor) {
  return Preenchido(valor, 3);
}
std::string QuatroDigitos(int valor) {
  return Preenchido(valor, 4);
}

std::string RegionalFormats::DataCurta(const LocalDateTime& t) const {
  return DoisDigitos(t.dia) + separadorData + DoisDigitos(t.mes) + separadorData +
         QuatroDigitos(t.ano);
}

std::string RegionalFormats::HoraLonga(const LocalDateTime& t) const {
  return DoisDigitos(t.hora) + separadorHora + DoisDigitos(t.minuto) + separadorHora +
         DoisDigitos(t.segundo);
}

std::string RegionalFormats::DataHora(const LocalDateTime& t) const {
  // Milliseconds count too: 00:00:00.500 is not midnight and shows as 00:00:00.
  const bool meiaNoite = t.hora == 0 && t.minuto == 0 && t.segundo == 0 && t.milissegundo == 0;
  if (meiaNoite) return DataCurta(t);
  return DataCurta(t) + ' ' + HoraLonga(t);
}

}  // namespace kelmora::platform
