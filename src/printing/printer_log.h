#pragma once

#include <string_view>

// Where the printer driver writes its trace: activation, every tag translated, every send and
// every status exchange. The print job writes it to the printer log file; tests collect it.
namespace kelmora::printing {

class PrinterLog {
 public:
  virtual ~PrinterLog() = default;
  // One entry; the sink adds its time stamp and line break. Never throws.
  virtual void Registrar(std::string_view texto) noexcept = 0;
};

}  // namespace kelmora::printing
