#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The program's UTF-8 texts as the wide texts of the Windows API.
namespace kelmora::platform {

inline std::wstring Largo(std::string_view texto) {
  if (texto.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0);
  std::wstring saida(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(), n);
  return saida;
}

}  // namespace kelmora::platform
