/*
 * Flushes a folder through fsync on a read-only descriptor of it, and returns a failure as text
 * with the system's reason.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sincronizar_pasta.h"

namespace kelmora::platform {

std::optional<std::string> SincronizarPasta(const std::filesystem::path& pasta) noexcept {
  const int descritor = open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descritor < 0) {
    return "não foi possível abrir a pasta " + pasta.string() + ": " + std::strerror(errno);
  }
  std::optional<std::string> falha;
  if (fsync(descritor) != 0) {
    falha =
        "não foi possível gravar a pasta " + pasta.string() + " no disco: " + std::strerror(errno);
  }
  // Closed after the message is built, since close may change errno.
  close(descritor);
  return falha;
}

}  // namespace kelmora::platform
