#include <windows.h>

#include "platform/instancia_unica.h"

namespace kelmora::platform {

namespace {

class TravaWin32 final : public InstanciaUnica {
 public:
  explicit TravaWin32(HANDLE arquivo) : arquivo_(arquivo) {}
  ~TravaWin32() override { CloseHandle(arquivo_); }

 private:
  HANDLE arquivo_;
};

}  // namespace

std::unique_ptr<InstanciaUnica> TentarInstanciaUnica(const std::filesystem::path& arquivo) {
  std::error_code erro;
  std::filesystem::create_directories(arquivo.parent_path(), erro);
  // No sharing: a second process cannot open the file while this one holds it.
  HANDLE h = CreateFileW(arquivo.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<TravaWin32>(h);
}

}  // namespace kelmora::platform
