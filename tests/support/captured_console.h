#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace kelmora::testing {

// Keeps what the core told the operator, for tests to check.
class CapturedConsole final : public platform::Console {
 public:
  void AtualizarStatus(std::string_view texto) override { status.emplace_back(texto); }
  void AdicionarLinhaLog(std::string_view linha) override { linhasLog.emplace_back(linha); }

  std::vector<std::string> status;     // every status line set, in order
  std::vector<std::string> linhasLog;  // every on-screen log line, in order
};

}  // namespace kelmora::testing
