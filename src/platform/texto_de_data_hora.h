#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/local_date_time.h"

// Date-times as text and as counts of seconds. The local database keeps every date-time as
// text "YYYY-MM-DD HH:MM:SS" (24-hour clock, a fraction of a second may follow); queries cut
// it back into day-first text "DD/MM/YYYY HH:MM:SS", which the record sets read again. The
// seconds count a civil time from 1970-01-01 00:00:00 without any time zone, for comparing
// two readings of the same clock (an expiry against now).
namespace kelmora::platform {

// The zero date-time of the day-count convention the service and the stored files share.
inline constexpr LocalDateTime kDataHoraZero{1899, 12, 30, 0, 0, 0, 0};

// Whether the date-time exists in the calendar (month 1-12, day within the month, hour 0-23,
// minute and second 0-59, millisecond 0-999).
bool DataHoraExiste(const LocalDateTime& t);

// "2024-03-05 14:07:09", or "2024-03-05 14:07:09.250" when there are milliseconds.
std::string TextoDoBanco(const LocalDateTime& t);

// Reads "YYYY-MM-DD", "YYYY-MM-DD HH:MM", "YYYY-MM-DD HH:MM:SS" and the same with a fraction
// of a second (any number of digits, milliseconds kept) or a "T" between date and time.
// Nothing when the text is not such a date-time or names one that does not exist.
std::optional<LocalDateTime> LerTextoDoBanco(std::string_view texto);

// Reads day-first text: "DD/MM/YYYY", "DD/MM/YYYY HH:MM" or "DD/MM/YYYY HH:MM:SS", with one-
// or two-digit day, month, hour, minute and second and `separadorData` between the date parts.
// Nothing when the text is not such a date-time or names one that does not exist.
std::optional<LocalDateTime> LerTextoDiaPrimeiro(std::string_view texto, char separadorData = '/');

// Whole seconds from 1970-01-01 00:00:00 (negative before it); milliseconds are dropped.
std::int64_t SegundosDesde1970(const LocalDateTime& t);
// The civil date-time that many seconds from 1970-01-01 00:00:00.
LocalDateTime DeSegundosDesde1970(std::int64_t segundos);

}  // namespace kelmora::platform
