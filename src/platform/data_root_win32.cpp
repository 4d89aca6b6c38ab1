#include <cstdlib>

#include "platform/data_root.h"

namespace kelmora::platform {

std::filesystem::path RaizPadrao() {
  if (const char* raiz = std::getenv("NORVADELIX_HOME"); raiz != nullptr && *raiz != '\0') {
    return raiz;
  }
  return std::filesystem::path("C:\\Norvadelix");
}

// The shops' machines keep the print work files in C:\temp; a moved root keeps them inside.
std::filesystem::path TempPadrao(const std::filesystem::path& raiz) {
  if (raiz == std::filesystem::path("C:\\Norvadelix")) return std::filesystem::path("C:\\temp");
  return raiz / "temp";
}

}  // namespace kelmora::platform
