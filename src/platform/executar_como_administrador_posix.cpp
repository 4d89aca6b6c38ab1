#include "platform/executar_como_administrador.h"

namespace kelmora::platform {

// No shell verb elevates here; nothing off Windows asks for it.
bool ExecutarComoAdministrador(JanelaNativa, const std::filesystem::path&, const std::string&,
                               std::chrono::milliseconds) noexcept {
  return false;
}

}  // namespace kelmora::platform
