#include <windows.h>

#include <string>

#include "platform/locais_de_partida.h"

namespace kelmora::platform {

// Windows starts the program with its own scheduled task; these folders are the Linux
// desktop's and the service manager's.
std::optional<std::filesystem::path> CaminhoDoPrograma() {
  return std::nullopt;
}

std::optional<std::filesystem::path> PastaDeInicioAutomatico() {
  return std::nullopt;
}

std::optional<std::filesystem::path> PastaDeServicosDoUsuario() {
  return std::nullopt;
}

std::optional<std::filesystem::path> PastaDeServicosDoSistema() {
  return std::nullopt;
}

std::optional<std::filesystem::path> PastaDaTarefaDeLogon() {
  // Long installation paths: the buffer grows until the whole name fits.
  std::wstring caminho(MAX_PATH, L'\0');
  for (int tentativa = 0; tentativa < 6; ++tentativa) {
    const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (n == 0) return std::nullopt;
    if (n < caminho.size()) {
      caminho.resize(n);
      return std::filesystem::path(caminho).parent_path();
    }
    caminho.resize(caminho.size() * 2);
  }
  return std::nullopt;
}

bool Administrador() {
  return false;
}

}  // namespace kelmora::platform
