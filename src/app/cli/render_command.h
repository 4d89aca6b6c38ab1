#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/code_pages.h"

namespace kelmora::app {

// `renderizar --modelo MODELO [--legivel] ARQUIVO`: the bytes a print job renders for a
// tagged ticket file, on standard output. For support technicians checking what a printer
// receives without printing.
int ExecutarRenderizar(const std::vector<std::string>& argumentos,
                       const platform::CodePageConverter& paginas, std::ostream& saida,
                       std::ostream& erro);

extern const char* const kAjudaRenderizar;

}  // namespace kelmora::app
