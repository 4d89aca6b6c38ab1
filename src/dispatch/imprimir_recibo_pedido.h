#pragma once

#include <optional>
#include <string_view>

#include "dispatch/contexto_de_impressao.h"
#include "printing/pos_printer_types.h"

// The delivery receipt of an order: printed on the receipt printer of the settings, in the
// configured copies for every new order before the order's kitchen tickets, and again on the
// operator's request.
namespace kelmora::dispatch {

// The command set a receipt printer model of the settings prints with: Bematech, Epson,
// Elgin, and Sweda (on the Epson set); nothing for any other text.
std::optional<printing::TPosPrinterModelo> ModeloDoRecibo(std::string_view modelo);

// Loads the stored order into RMDArquivoPedido and RMDArquivoPedidoProduto and prints one
// delivery receipt on the receipt printer of the settings; the print alert is raised when it
// did not go out and the printer gave a reason. False when it did not go out, also when the
// order is not stored.
bool ImprimirReciboPedido(const ContextoDeImpressao& ctx, int codigoPedido);

// Marks the order's receipt as printed (PEDIDO.IMPRESSO = 1).
void AtualizarPedidoImpressoBancoLocal(const ContextoDeImpressao& ctx, int codigoPedido);

// The receipts of every order not receipted yet, highest code first, each in the configured
// copies (the first copy that goes out marks it), and the order's acceptance when the shop
// accepts automatically.
void ImprimirRecibosNovos(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
