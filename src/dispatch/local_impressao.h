#pragma once

#include <string_view>

#include "dispatch/contexto_impressao.h"

// The doors to the printers: every kitchen ticket goes through LocalImpressao, every delivery
// receipt through ImprimirReciboPedido. Both make one ticket form for the one print, raise the
// print alert when it did not go out and the printer gave a reason, and log the outcome.
namespace kelmora::dispatch {

// Prints the ticket whose lines are the rows of RMDPedido (in their sort order) on the printer
// `caminho` of model `modelo` ("Epson", "Bematech", "Daruma", "Elgin"; anything else prints
// nothing), as a comanda ticket (`tipo` "C") or an order ticket ("P"). True when it went out.
bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo);

// Loads the stored order into RMDArquivoPedido and RMDArquivoPedidoProduto and prints one
// delivery receipt on the receipt printer of the settings. False when it did not go out, also
// when the order is not stored.
bool ImprimirReciboPedido(const ContextoDeImpressao& ctx, int codigoPedido);

}  // namespace kelmora::dispatch
