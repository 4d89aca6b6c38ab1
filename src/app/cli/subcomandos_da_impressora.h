#pragma once

#include "app/cli/subcomando.h"

// `imprimir` and `status`: a ticket file printed exactly as the ticket form prints it, and a
// printer's status read, on a printer named by its port text. For technicians checking a
// printer and its port without the whole controller.
namespace kelmora::app {

// `imprimir [--data-dir DIR] --porta PORTA --modelo MODELO ARQUIVO`: writes
// "vSaiuImpressao=true|false", "vMensageRetornoErro=..." and "vMensageRetornoLerStatus=..."
// and returns 0 exactly when the print went out (1 when it did not, 2 on a bad command line).
Subcomando SubcomandoImprimir();

// `status [--data-dir DIR] --porta PORTA --modelo MODELO`: the names of the status flags the
// printer reports, one per line, nothing when it is fit; 1 when the status cannot be asked.
Subcomando SubcomandoStatus();

}  // namespace kelmora::app
