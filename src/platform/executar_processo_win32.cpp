#include "platform/executar_processo.h"

namespace kelmora::platform {

// Nothing on Windows runs another program through this seam: the service and start-up
// commands that use it are the Linux ones.
ResultadoDoProcesso ExecutarProcesso(const std::vector<std::string>& argumentos,
                                     std::chrono::milliseconds) noexcept {
  ResultadoDoProcesso r;
  r.falha = "executar " + (argumentos.empty() ? std::string("um programa") : argumentos[0]) +
            " não é usado no Windows";
  return r;
}

}  // namespace kelmora::platform
