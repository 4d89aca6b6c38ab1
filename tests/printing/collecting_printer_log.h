#pragma once

#include <string>
#include <vector>

#include "printing/printer_log.h"

namespace kelmora::testing {

// Keeps every printer-log entry, for tests that check what the driver traced.
class CollectingPrinterLog final : public printing::PrinterLog {
 public:
  void Registrar(std::string_view texto) noexcept override { entradas.emplace_back(texto); }
  std::vector<std::string> entradas;
};

}  // namespace kelmora::testing
