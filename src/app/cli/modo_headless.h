#pragma once

#include "app/cli/subcomando.h"

namespace kelmora::app {

// `--headless [--data-dir DIR] [--api-url URL] [--ca-file FILE] [--ticks N] [--intervalo S]`:
// the controller without a window. Runs the start-up and polls until SIGINT or SIGTERM (or N
// ticks); the console's lines go to standard output. A mode: the flag may stand anywhere on
// the command line.
Subcomando ModoHeadless();

}  // namespace kelmora::app
