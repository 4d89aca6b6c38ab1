/*
 * Selects the link and /dev rules of CaminhoDaPorta.
 */
#include "platform/caminho_da_porta.h"

namespace kelmora::platform {

SistemaDasPortas SistemaDestaMaquina() {
  return SistemaDasPortas::Posix;
}

}  // namespace kelmora::platform
