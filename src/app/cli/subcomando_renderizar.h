#pragma once

#include "app/cli/subcomando.h"

namespace kelmora::app {

// `renderizar --modelo MODELO [--legivel] ARQUIVO`: the bytes a print job renders for a
// tagged ticket file, on standard output. For support technicians checking what a printer
// receives without printing.
Subcomando SubcomandoRenderizar();

}  // namespace kelmora::app
