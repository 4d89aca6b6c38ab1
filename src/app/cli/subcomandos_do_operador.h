#pragma once

#include <vector>

#include "app/cli/subcomando.h"

// The operator's actions as subcommands, for technicians and scripts: the printed comandas and
// orders with their items, reprints, the receipt reprint, discarding pending items, clearing
// the tables and the printer test page. Each opens the controller on the stored settings
// (without polling), does one action, prints what it did and exits with 0 on success, 1 when
// the action failed, 2 on a bad command line and 3 when the data folder is not configured.
namespace kelmora::app {

std::vector<Subcomando> SubcomandosDoOperador();

}  // namespace kelmora::app
