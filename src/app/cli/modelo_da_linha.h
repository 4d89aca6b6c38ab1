#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printing/pos_printer_types.h"

// The printer model as people write it after --modelo: the names the settings and the service
// use (Bematech, Epson, Elgin, Sweda, Daruma), the driver's command set names (EscPosEpson,
// EscBematech, EscDaruma, EscElgin) or their numbers (1 to 4), in any letter case. One
// vocabulary for every subcommand, so a technician can copy a model from the settings or from
// a product group to `imprimir`, `status` or `renderizar`.
namespace kelmora::app {

// What a model text that is none of these is told to use.
inline constexpr const char* kModelosAceitos =
    "Epson, Bematech, Elgin, Sweda, Daruma, EscPosEpson, EscBematech, EscDaruma, EscElgin ou 1 "
    "a 4";

// The command set a print job of `imprimir`, `status` or `renderizar` uses for `texto`. A
// settings name gives the set its receipts and test pages print with (Elgin the Elgin set,
// Sweda the Epson set); Daruma, which the settings do not offer, the set its kitchen tickets
// print with. Nothing for any other text.
std::optional<printing::TPosPrinterModelo> ModeloDaLinha(std::string_view texto);

// The stored settings name for what `configurar --modelo` was given: a settings name in its
// stored letter case, or for a command set the settings name whose receipts print with it
// (EscPosEpson and 1 give Epson, EscElgin and 4 Elgin). Any other text comes back as it was,
// for the settings' own rule to refuse.
std::string ModeloParaAsConfiguracoes(std::string_view texto);

}  // namespace kelmora::app
