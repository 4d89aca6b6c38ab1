#pragma once

#include "platform/local_date_time.h"

// The source of "now" for everything that stamps or names things by time. Tests pass a manual
// clock; the program passes SystemClock.
namespace kelmora::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Agora() const = 0;
};

class SystemClock final : public Clock {
 public:
  LocalDateTime Agora() const override;
};

}  // namespace kelmora::platform
