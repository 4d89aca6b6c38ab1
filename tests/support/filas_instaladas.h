#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/spooler.h"

namespace kelmora::testing {

// The system's spooler as a test sets it: these queue names installed, every document taken.
class FilasInstaladas final : public platform::Spooler {
 public:
  explicit FilasInstaladas(std::vector<std::string> filas) : filas_(std::move(filas)) {}
  std::vector<std::string> Impressoras() const override { return filas_; }
  std::optional<std::string> ImpressoraPadrao() const override { return std::nullopt; }
  std::optional<platform::ErroSpooler> ImprimirRaw(const std::string&, const std::string&,
                                                   std::string_view) override {
    return std::nullopt;
  }

 private:
  std::vector<std::string> filas_;
};

}  // namespace kelmora::testing
