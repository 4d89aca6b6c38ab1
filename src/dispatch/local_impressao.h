#pragma once

#include <string_view>

#include "dispatch/contexto_de_impressao.h"

// The door to the kitchen printers: every kitchen ticket, of the print cycles and of the
// reprints, goes through LocalImpressao. It makes one ticket form for the one print, raises
// the print alert when the ticket did not go out and the printer gave a reason, and logs the
// outcome.
namespace kelmora::dispatch {

// Prints the ticket whose lines are the rows of RMDPedido (in their sort order) on the printer
// `caminho` of model `modelo` ("Epson", "Bematech", "Daruma", "Elgin"; anything else prints
// nothing), as a comanda ticket (`tipo` "C") or an order ticket ("P"). True when it went out.
bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo);

}  // namespace kelmora::dispatch
