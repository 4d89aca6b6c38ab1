/*
 * Takes the last component of the path that /proc/self/exe links to.
 */
#include <unistd.h>

#include <filesystem>

#include "platform/nome_do_executavel.h"

namespace kelmora::platform {

std::string NomeDoExecutavel(const std::string& reserva) {
  char caminho[4096];
  const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return reserva;
  // readlink writes no terminator; the size passed above leaves one byte for it.
  caminho[n] = '\0';
  return std::filesystem::path(caminho).filename().string();
}

}  // namespace kelmora::platform
