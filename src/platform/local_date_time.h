#pragma once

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

}  // namespace kelmora::platform
