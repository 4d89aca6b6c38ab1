#pragma once

#include <string>
#include <string_view>

#include "printing/pos_renderer.h"

// What a print job hands to rendering for a ticket file: the ticket form's driver settings
// and the model's own adjustments to the text.
namespace kelmora::printing {

// The settings the ticket form gives its driver: 42 columns, three feed lines before a cut,
// QR type 2, module width 4, error level 0.
void ConfigurarDriverDoFormulario(TPosPrinterEstado& estado);

// The text of a ticket file as the job renders it: every line ended by CR LF, four empty lines
// more on Daruma; Bematech feeds no lines before the cut.
std::string TextoDoTrabalho(std::string_view arquivo, TPosPrinterModelo modelo,
                            TPosPrinterEstado& estado);

}  // namespace kelmora::printing
