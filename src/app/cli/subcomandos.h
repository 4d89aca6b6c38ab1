#pragma once

#include <vector>

#include "app/cli/subcomando.h"

namespace kelmora::app {

// The program's command table: its modes and subcommands, in the order the program's help
// lists them. Built on first use and kept for the rest of the run.
const std::vector<Subcomando>& Subcomandos();

}  // namespace kelmora::app
