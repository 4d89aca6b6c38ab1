#pragma once

namespace kelmora::platform {

// Puts standard output in binary mode, so printer bytes reach it unchanged (Windows would
// otherwise turn LF into CR LF). Nothing to do elsewhere.
void SaidaPadraoBinaria();

}  // namespace kelmora::platform
