#pragma once

#include <chrono>

// A wall-clock reading in the machine's local time zone, down to the millisecond. Log lines,
// log file names and the time stamps of the printer log are all built from it.
namespace kelmora::platform {

struct LocalDateTime {
  int ano = 1970;
  int mes = 1;
  int dia = 1;
  int hora = 0;
  int minuto = 0;
  int segundo = 0;
  int milissegundo = 0;

  bool operator==(const LocalDateTime&) const = default;
};

// `t` plus `duracao` on the calendar (across midnight, month and year ends). The reading is
// local: a change of daylight saving time in between is not accounted for.
inline LocalDateTime Somar(const LocalDateTime& t, std::chrono::milliseconds duracao) {
  using namespace std::chrono;
  const sys_days dia = year{t.ano} / month{static_cast<unsigned>(t.mes)} /
                       std::chrono::day{static_cast<unsigned>(t.dia)};
  const sys_time<milliseconds> instante = dia + hours{t.hora} + minutes{t.minuto} +
                                          seconds{t.segundo} + milliseconds{t.milissegundo} +
                                          duracao;
  const sys_days novoDia = floor<days>(instante);
  const year_month_day ymd{novoDia};
  const hh_mm_ss<milliseconds> hms{instante - novoDia};
  return {static_cast<int>(ymd.year()),
          static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())),
          static_cast<int>(hms.hours().count()),
          static_cast<int>(hms.minutes().count()),
          static_cast<int>(hms.seconds().count()),
          static_cast<int>(hms.subseconds().count())};
}

}  // namespace kelmora::platform
