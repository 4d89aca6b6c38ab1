#pragma once

#include "app/cli/subcomando.h"

namespace kelmora::app {

// `configurar`: validates and saves the settings row as the settings view's "Confirmar" does,
// then fetches the company with the new login. The password comes from standard input.
// Exit status 0 when the settings were saved.
Subcomando SubcomandoConfigurar();

}  // namespace kelmora::app
