#pragma once

#include <string_view>

#include "dispatch/contexto_de_impressao.h"

// The door to the kitchen printers: every kitchen ticket, of the print cycles and of the
// reprints, goes through LocalImpressao. It makes one ticket form for the one print, raises
// the print alert when the ticket did not go out and the printer gave a reason, and logs the
// outcome.
namespace kelmora::dispatch {

inline constexpr const char* kAlertaDeImpressao = "Alerta Impressão KelmoraPDV";

// Prints the ticket whose lines are the rows of RMDPedido (in their sort order) on the printer
// `caminho` of model `modelo` ("Epson", "Bematech", "Daruma", "Elgin"), as a comanda ticket
// (`tipo` "C") or an order ticket ("P"). True when it went out. Any other model prints
// nothing and raises the print alert naming the ticket's groups and the unknown model.
bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo);

// The print alert (and its log and screen lines) for items that no printer can take: the
// comanda or order (`entidade` "Comanda" or "Pedido", and its `numero`), the product
// `grupos`, the printer path and model they have, and what is missing or unknown (`falta`).
// The items wait until the group is mended in KelmoraPDV.
void AvisarSemRota(const ContextoDeImpressao& ctx, std::string_view entidade,
                   std::string_view numero, std::string_view grupos, std::string_view caminho,
                   std::string_view modelo, std::string_view falta);

}  // namespace kelmora::dispatch
