/*
 * Leaves standard output as it is: POSIX does not translate line ends.
 */
#include "platform/saida_padrao_binaria.h"

namespace kelmora::platform {

void SaidaPadraoBinaria() {}

}  // namespace kelmora::platform
