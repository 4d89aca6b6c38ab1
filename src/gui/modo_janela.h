#pragma once

#include "app/cli/subcomando.h"

namespace kelmora::gui {

// `[--data-dir DIR] [--api-url URL] [--ca-file FILE]` with no subcommand: the controller with
// its window, as the operator starts it. Without a display it says so and points to
// --headless.
app::Subcomando ModoJanela();

// Whether a display can take the window (always on Windows; elsewhere an X or Wayland display,
// or a Qt platform chosen explicitly).
bool TemTela();

}  // namespace kelmora::gui
