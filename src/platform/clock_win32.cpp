/*
 * Copies the system's local time unchanged, as SYSTEMTIME already counts months from 1.
 */
#include <windows.h>

#include "platform/clock.h"

namespace kelmora::platform {

LocalDateTime SystemClock::Agora() const {
  SYSTEMTIME t{};
  GetLocalTime(&t);
  return LocalDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace kelmora::platform
