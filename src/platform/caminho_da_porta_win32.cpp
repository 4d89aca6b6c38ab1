#include "platform/caminho_da_porta.h"

namespace kelmora::platform {

std::string CaminhoDaPortaSerial(std::string_view nome, const std::filesystem::path&) {
  // COM10 and above open only through the device namespace.
  if (nome.rfind("\\\\.\\", 0) == 0) return std::string(nome);
  return "\\\\.\\" + std::string(nome);
}

std::string CaminhoDaPortaParalela(std::string_view nome, const std::filesystem::path&) {
  return std::string(nome);
}

}  // namespace kelmora::platform
