/*
 * Chooses the default folders on POSIX systems, with temp inside the root. An empty environment
 * variable counts as unset.
 */
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/data_root.h"

namespace kelmora::platform {

std::filesystem::path RaizPadrao() {
  if (const char* raiz = std::getenv("NORVADELIX_HOME"); raiz != nullptr && *raiz != '\0') {
    return raiz;
  }
  std::filesystem::path casa;
  // Without HOME, the password database gives the home folder, and the system temp folder is the
  // last resort.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    casa = home;
  } else if (const passwd* usuario = getpwuid(getuid()); usuario != nullptr) {
    casa = usuario->pw_dir;
  } else {
    casa = std::filesystem::temp_directory_path();
  }
  return casa / ".local" / "share" / "Norvadelix";
}

std::filesystem::path TempPadrao(const std::filesystem::path& raiz) {
  return raiz / "temp";
}

}  // namespace kelmora::platform
