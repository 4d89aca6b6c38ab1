#pragma once

#include <filesystem>
#include <string>

#include "platform/activity_log.h"

// The stores the store benchmarks start from, made once per process and copied for each run:
// a new one as the first start makes it, and one with a large history.
namespace kelmora::bench {

inline constexpr int kItensPorComandaDoHistorico = 5;
inline constexpr int kItensDoHistorico = 1'000'000;

class LogNulo final : public platform::ActivityLog {
 public:
  void RegistrarLog(std::string_view, std::string_view, std::string_view) noexcept override {}
};
LogNulo& Log();

// A fresh folder under the system's temp folder, with the program's folder in it.
std::filesystem::path PastaTemporaria(const std::string& nome);

// A folder that goes with the process.
struct PastaDoProcesso {
  explicit PastaDoProcesso(const std::string& nome) : pasta(PastaTemporaria(nome)) {}
  ~PastaDoProcesso();
  std::filesystem::path pasta;
};

// A new store as the first start makes it, so that making the tables does not load the disk
// between timed runs.
const std::filesystem::path& LojaNova();

// 200,000 comandas with 1,000,000 printed items and 1,000,000 add-ons (codes 0 up).
const std::filesystem::path& Historico();

}  // namespace kelmora::bench
