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

bool Administrador() {
  return false;
}

}  // namespace kelmora::platform
