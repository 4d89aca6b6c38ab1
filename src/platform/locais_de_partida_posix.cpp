/*
 * Builds the autostart and user-unit folders from one configuration folder, looked up again on
 * each call, and reads the program's path from /proc. The folder paths are only composed: nothing
 * here creates them or checks that they exist.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/locais_de_partida.h"

namespace kelmora::platform {

namespace {

std::optional<std::filesystem::path> PastaDeConfiguracao() {
  // The value must start with a slash, so an empty or relative one is passed over:
  // XDG_CONFIG_HOME=conf with HOME=/home/u gives /home/u/.config.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return std::filesystem::path(home) / ".config";
  }
  // Without a usable HOME, the account database supplies the home folder of the real user id,
  // whereas Administrador tests the effective one.
  if (const passwd* usuario = getpwuid(getuid()); usuario != nullptr && usuario->pw_dir) {
    return std::filesystem::path(usuario->pw_dir) / ".config";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> CaminhoDoPrograma() {
  std::error_code erro;
  std::filesystem::path caminho = std::filesystem::read_symlink("/proc/self/exe", erro);
  if (erro || caminho.empty()) return std::nullopt;
  return caminho;
}

std::optional<std::filesystem::path> PastaDeInicioAutomatico() {
  const auto config = PastaDeConfiguracao();
  if (!config) return std::nullopt;
  return *config / "autostart";
}

std::optional<std::filesystem::path> PastaDeServicosDoUsuario() {
  const auto config = PastaDeConfiguracao();
  if (!config) return std::nullopt;
  return *config / "systemd" / "user";
}

std::optional<std::filesystem::path> PastaDeServicosDoSistema() {
  return std::filesystem::path("/etc/systemd/system");
}

std::optional<std::filesystem::path> PastaDaTarefaDeLogon() {
  return std::nullopt;
}

bool Administrador() {
  return geteuid() == 0;
}

}  // namespace kelmora::platform
