/*
 * Changes the mode of the descriptor behind stdout, for later writes.
 */
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform/saida_padrao_binaria.h"

namespace kelmora::platform {

void SaidaPadraoBinaria() {
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace kelmora::platform
