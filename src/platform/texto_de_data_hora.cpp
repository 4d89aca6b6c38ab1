/*
 * Converts civil date-times to and from text and second counts. The two text readers walk a
 * position through the string with small helpers, each of which checks one number or separator,
 * and accept the result only if the calendar has that date. The second counts rest on a pair of
 * inverse day-count formulas that start the year in March, which puts the leap day last.
 */
#include "platform/texto_de_data_hora.h"

#include "platform/regional_formats.h"

namespace kelmora::platform {

namespace {

bool Bissexto(int ano) {
  return (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
}

int DiasDoMes(int ano, int mes) {
  static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table, so it must already be within 1 to 12.
  return mes == 2 && Bissexto(ano) ? 29 : kDias[mes - 1];
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian calendar).
std::int64_t DiasDesde1970(std::int64_t ano, unsigned mes, unsigned dia) {
  // January and February count as the end of the previous year, so a leap day never shifts the
  // months after it.
  ano -= mes <= 2 ? 1 : 0;
  // Rounds down for negative years too: year -1 belongs to era -1, not 0, which keeps the year of
  // the era within 0 to 399.
  const std::int64_t era = (ano >= 0 ? ano : ano - 399) / 400;
  const auto anoDaEra = static_cast<unsigned>(ano - era * 400);
  // Months from March run in groups of five with 153 days. April is month 1: (153 + 2) / 5 = 31
  // days before it; May is month 2: 308 / 5 = 61.
  const unsigned diaDoAno = (153 * (mes > 2 ? mes - 3 : mes + 9) + 2) / 5 + dia - 1;
  const unsigned diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 1970-01-01 itself: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(diaDaEra) - 719468;
}

// Reads exactly `minimo` to `maximo` decimal digits at `pos`.
bool LerNumero(std::string_view texto, std::size_t& pos, std::size_t minimo, std::size_t maximo,
               int& valor) {
  std::size_t lidos = 0;
  valor = 0;
  // Stops at `maximo` even if more digits follow; with a maximum of 2, "123/" leaves the 3, on
  // which the separator check then fails.
  while (pos < texto.size() && lidos < maximo && texto[pos] >= '0' && texto[pos] <= '9') {
    valor = valor * 10 + (texto[pos] - '0');
    ++pos;
    ++lidos;
  }
  return lidos >= minimo;
}

bool Ler(std::string_view texto, std::size_t& pos, char esperado) {
  if (pos >= texto.size() || texto[pos] != esperado) return false;
  ++pos;
  return true;
}

// "HH:MM[:SS[.fff...]]" from `pos` to the end of the text.
bool LerHora(std::string_view texto, std::size_t pos, std::size_t digitos, bool fracao,
             LocalDateTime& t) {
  // `digitos` is the minimum per field: 2 demands "09", 1 also takes "9". Seconds left out keep
  // the value the caller put in `t`.
  if (!LerNumero(texto, pos, digitos, 2, t.hora) || !Ler(texto, pos, ':') ||
      !LerNumero(texto, pos, digitos, 2, t.minuto)) {
    return false;
  }
  if (pos == texto.size()) return true;
  if (!Ler(texto, pos, ':') || !LerNumero(texto, pos, digitos, 2, t.segundo)) return false;
  if (pos == texto.size()) return true;
  if (!fracao || !Ler(texto, pos, '.')) return false;
  int casas = 0;
  t.milissegundo = 0;
  for (; pos < texto.size() && texto[pos] >= '0' && texto[pos] <= '9'; ++pos, ++casas) {
    // Digits after the third are read but dropped, not rounded: ".9996" gives 999.
    if (casas < 3) t.milissegundo = t.milissegundo * 10 + (texto[pos] - '0');
  }
  if (casas == 0 || pos != texto.size()) return false;
  // Short fractions are padded to milliseconds: ".5" becomes 5, 50, 500.
  for (; casas < 3; ++casas)
    t.milissegundo *= 10;
  return true;
}

}  // namespace

bool DataHoraExiste(const LocalDateTime& t) {
  // The month is tested before DiasDoMes uses it as an index; the order matters.
  return t.mes >= 1 && t.mes <= 12 && t.dia >= 1 && t.dia <= DiasDoMes(t.ano, t.mes) &&
         t.hora >= 0 && t.hora <= 23 && t.minuto >= 0 && t.minuto <= 59 && t.segundo >= 0 &&
         t.segundo <= 59 && t.milissegundo >= 0 && t.milissegundo <= 999;
}

std::string TextoDoBanco(const LocalDateTime& t) {
  std::string texto = QuatroDigitos(t.ano) + '-' + DoisDigitos(t.mes) + '-' + DoisDigitos(t.dia) +
                      ' ' + DoisDigitos(t.hora) + ':' + DoisDigitos(t.minuto) + ':' +
                      DoisDigitos(t.segundo);
  if (t.milissegundo != 0) texto += '.' + TresDigitos(t.milissegundo);
  return texto;
}

std::optional<LocalDateTime> LerTextoDoBanco(std::string_view texto) {
  LocalDateTime t{};
  std::size_t pos = 0;
  if (!LerNumero(texto, pos, 4, 4, t.ano) || !Ler(texto, pos, '-') ||
      !LerNumero(texto, pos, 2, 2, t.mes) || !Ler(texto, pos, '-') ||
      !LerNumero(texto, pos, 2, 2, t.dia)) {
    return std::nullopt;
  }
  if (pos < texto.size()) {
    if (texto[pos] != ' ' && texto[pos] != 'T') return std::nullopt;
    if (!LerHora(texto, pos + 1, 2, true, t)) return std::nullopt;
  }
  // The digits of "2023-02-29" parse well; only this check turns the date down.
  if (!DataHoraExiste(t)) return std::nullopt;
  return t;
}

std::optional<LocalDateTime> LerTextoDiaPrimeiro(std::string_view texto, char separadorData) {
  LocalDateTime t{};
  std::size_t pos = 0;
  if (!LerNumero(texto, pos, 1, 2, t.dia) || !Ler(texto, pos, separadorData) ||
      !LerNumero(texto, pos, 1, 2, t.mes) || !Ler(texto, pos, separadorData) ||
      !LerNumero(texto, pos, 4, 4, t.ano)) {
    return std::nullopt;
  }
  if (pos < texto.size()) {
    if (texto[pos] != ' ' || !LerHora(texto, pos + 1, 1, false, t)) return std::nullopt;
  }
  if (!DataHoraExiste(t)) return std::nullopt;
  return t;
}

std::int64_t SegundosDesde1970(const LocalDateTime& t) {
  const std::int64_t dias =
      DiasDesde1970(t.ano, static_cast<unsigned>(t.mes), static_cast<unsigned>(t.dia));
  return dias * 86400 + t.hora * 3600 + t.minuto * 60 + t.segundo;
}

LocalDateTime DeSegundosDesde1970(std::int64_t segundos) {
  std::int64_t dias = segundos / 86400;
  std::int64_t resto = segundos % 86400;
  // Division rounds towards zero, so times before 1970 need a borrow: -1 becomes day -1 and second
  // 86399, which is 1969-12-31 23:59:59.
  if (resto < 0) {
    resto += 86400;
    --dias;
  }
  // The inverse of DiasDesde1970.
  dias += 719468;
  const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
  const auto diaDaEra = static_cast<unsigned>(dias - era * 146097);
  // Takes out the leap days passed so far, so that dividing by 365 gives the year; the last term
  // keeps day 146096, the era's final one, in year 399.
  const unsigned anoDaEra =
      (diaDaEra - diaDaEra / 1460 + diaDaEra / 36524 - diaDaEra / 146096) / 365;
  const unsigned diaDoAno = diaDaEra - (365 * anoDaEra + anoDaEra / 4 - anoDaEra / 100);
  // Month counted from March, 0 to 11. Day 31 gives 157 / 153 = 1, April, and the next line makes
  // it day 1.
  const unsigned mp = (5 * diaDoAno + 2) / 153;
  const unsigned dia = diaDoAno - (153 * mp + 2) / 5 + 1;
  const unsigned mes = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t ano = static_cast<std::int64_t>(anoDaEra) + era * 400 + (mes <= 2 ? 1 : 0);
  LocalDateTime t;
  t.ano = static_cast<int>(ano);
  t.mes = static_cast<int>(mes);
  t.dia = static_cast<int>(dia);
  t.hora = static_cast<int>(resto / 3600);
  t.minuto = static_cast<int>(resto % 3600 / 60);
  t.segundo = static_cast<int>(resto % 60);
  t.milissegundo = 0;
  return t;
}

}  // namespace kelmora::platform
