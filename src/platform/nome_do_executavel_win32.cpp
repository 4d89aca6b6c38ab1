/*
 * Takes the last component of the path Windows reports for the running executable.
 */
#include <windows.h>

#include <filesystem>

#include "platform/nome_do_executavel.h"

namespace kelmora::platform {

std::string NomeDoExecutavel(const std::string& reserva) {
  wchar_t caminho[MAX_PATH * 4];
  const DWORD n = GetModuleFileNameW(nullptr, caminho, static_cast<DWORD>(std::size(caminho)));
  // A result that fills the buffer means a truncated path, whose last component could be wrong.
  if (n == 0 || n >= std::size(caminho)) return reserva;
  return std::filesystem::path(std::wstring(caminho, n)).filename().string();
}

}  // namespace kelmora::platform
