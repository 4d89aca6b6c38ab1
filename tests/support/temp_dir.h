#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/data_root.h"

namespace kelmora::testing {

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Caminho() const { return caminho_; }
  // A data root inside this folder, as --data-dir would give it.
  platform::DataRoot Raiz() const;

 private:
  std::filesystem::path caminho_;
};

// A clock that says what the test sets.
class ManualClock final : public platform::Clock {
 public:
  explicit ManualClock(platform::LocalDateTime agora = {2026, 12, 14, 16, 3, 18, 42})
      : agora_(agora) {}
  platform::LocalDateTime Agora() const override { return agora_; }
  void Definir(platform::LocalDateTime agora) { agora_ = agora; }

 private:
  platform::LocalDateTime agora_;
};

std::string LerTudo(const std::filesystem::path& arquivo);
std::vector<std::filesystem::path> ArquivosSob(const std::filesystem::path& pasta);

}  // namespace kelmora::testing
