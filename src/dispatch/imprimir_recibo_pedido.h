#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/filas_de_impressao.h"
#include "dispatch/local_impressao.h"
#include "printing/pos_printer_types.h"

// The delivery receipt of an order: printed on the receipt printer of the settings, in the
// configured copies for every new order before the order's kitchen tickets, and again on the
// operator's request.
namespace kelmora::dispatch {

// The command set a receipt printer model of the settings prints with: Bematech, Epson,
// Elgin, and Sweda (on the Epson set); nothing for any other text.
std::optional<printing::TPosPrinterModelo> ModeloDoRecibo(std::string_view modelo);

// Loads the stored order into RMDArquivoPedido and RMDArquivoPedidoProduto and lays its
// delivery receipt out for the receipt printer of the settings. No job when the order is not
// stored, its work file could not be written, or the settings' model prints with no command set.
TicketPreparado PrepararRecibo(const ContextoDeImpressao& ctx, int codigoPedido);

// PrepararRecibo printed now, on this thread: one delivery receipt; the print alert is raised
// when it did not go out and the printer gave a reason. False when it did not go out, also when
// the order is not stored.
bool ImprimirReciboPedido(const ContextoDeImpressao& ctx, int codigoPedido);

// Marks the order's receipt as printed (PEDIDO.IMPRESSO = 1). The database's error when it
// refused (logged, shown on the screen log, rolled back).
std::optional<std::string> AtualizarPedidoImpressoBancoLocal(const ContextoDeImpressao& ctx,
                                                             int codigoPedido);

// After a restore: the receipts the restored copy holds as not printed, of orders the service no
// longer lists in `pedidos` (the order rows of a download read whole): they printed since the
// copy was made (the order went on and out of the lists), so they are marked without printing,
// each logged. Returns how many; -1 when the database refused a marking.
int MarcarRecibosNaoListados(const ContextoDeImpressao& ctx, const store::RecordSet& pedidos);

// What the settings lack for a receipt to print (the printer's port, a model it prints with),
// in words for the operator; nothing when they have it.
std::optional<std::string> FaltaNaImpressoraDoRecibo(const store::Configuracao& configuracao);

// The receipts of every order not receipted yet, highest code first, each in the configured
// copies (the first copy that goes out marks it), queued on the receipt printer's lane of
// `filas`; when the shop accepts automatically, the order is accepted once its copies ended.
// Settings without a receipt printer raise the receipt alert instead, every cycle. A receipt
// that went out unmarked is never printed again by this run; it is marked when the database
// takes writes again (printing stops for the cycle meanwhile).
void EnfileirarRecibosNovos(const ContextoDeImpressao& ctx, FilasDeImpressao& filas);
// The same on lanes of its own, waiting for them.
void ImprimirRecibosNovos(const ContextoDeImpressao& ctx);

// Accepts, when the shop accepts automatically and once per cycle each: the orders whose
// acceptance failed before, and the orders the last download listed as waiting whose receipt
// was printed, or all of those when no receipt will be printed (no copies or no receipt
// printer). A refused acceptance is logged and alerted, and tried again at the next cycle.
void AceitarPedidosAguardando(const ContextoDeImpressao& ctx);

// The acceptance of one order, counted as sent in this cycle. False when refused or lost.
bool AceitarPedido(const ContextoDeImpressao& ctx, int codigoPedido);

}  // namespace kelmora::dispatch
