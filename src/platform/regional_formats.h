#pragma once

#include <string>

#include "platform/local_date_time.h"

// The regional formats the system shows dates, times and amounts in. The default is the
// Brazilian one the shops use (14/12/2026 16:03:18, 1,50); every text the operator or a log
// reader sees goes through one instance of this.
namespace kelmora::platform {

struct RegionalFormats {
  char separadorData = '/';
  char separadorHora = ':';
  char separadorDecimal = ',';
  char separadorMilhar = '.';

  // Short date, day first: 14/12/2026.
  std::string DataCurta(const LocalDateTime& t) const;
  // Long time: 16:03:18.
  std::string HoraLonga(const LocalDateTime& t) const;
  // Short date, a blank and the long time; the time is left out at exactly midnight, as the
  // usual date-time text does (14/12/2026 16:03:18, or 15/12/2026).
  std::string DataHora(const LocalDateTime& t) const;
};

// Two-digit, three-digit and four-digit zero-padded numbers, the pieces of every stamp.
std::string DoisDigitos(int valor);
std::string TresDigitos(int valor);
std::string QuatroDigitos(int valor);

}  // namespace kelmora::platform
