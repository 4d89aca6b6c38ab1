#pragma once

#include <optional>
#include <string>

#include "app/cli/subcomando.h"

namespace kelmora::app {

// `--headless [--data-dir DIR] [--api-url URL] [--ca-file FILE] [--ticks N] [--intervalo S]`:
// the controller without a window. Runs the start-up and polls until SIGINT or SIGTERM (or N
// ticks); the console's lines go to standard output. A mode: the flag may stand anywhere on
// the command line.
Subcomando ModoHeadless();

// The value of `--intervalo`: seconds with an optional fraction ("30", "0.5"), from a
// millisecond on; nothing when absent or not such a number.
std::optional<double> SegundosDoIntervalo(const std::optional<std::string>& texto);

}  // namespace kelmora::app
