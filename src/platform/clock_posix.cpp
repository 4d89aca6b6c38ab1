/*
 * Splits one reading of the system clock into local calendar fields and milliseconds.
 */
#include <chrono>
#include <ctime>

#include "platform/clock.h"

namespace kelmora::platform {

LocalDateTime SystemClock::Agora() const {
  const auto agora = std::chrono::system_clock::now();
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(agora.time_since_epoch()).count();
  // Seconds and milliseconds come from the same count, so the fraction belongs to its second.
  const std::time_t segundos = static_cast<std::time_t>(ms / 1000);
  std::tm partes{};
  localtime_r(&segundos, &partes);
  // tm counts years from 1900 and months from 0.
  return LocalDateTime{partes.tm_year + 1900,
                       partes.tm_mon + 1,
                       partes.tm_mday,
                       partes.tm_hour,
                       partes.tm_min,
                       partes.tm_sec,
                       static_cast<int>(ms % 1000)};
}

}  // namespace kelmora::platform
