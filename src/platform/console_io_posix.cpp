/*
 * Supplies an empty SaidaPadraoBinaria, since POSIX streams do not distinguish text from binary.
 */
#include "platform/console_io.h"

namespace kelmora::platform {

void SaidaPadraoBinaria() {}

}  // namespace kelmora::platform
