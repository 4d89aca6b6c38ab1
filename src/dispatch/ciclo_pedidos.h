#pragma once

#include "dispatch/contexto_impressao.h"

// The order print cycle: each new order's delivery receipt in the configured copies (and its
// acceptance, when the shop accepts automatically), then the kitchen tickets of the order
// items as in the comanda cycle; items without any printer are settled without a ticket.
namespace kelmora::dispatch {

void BuscarDadosPedidosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx);
// Marks every line of RMDPedido as printed (PEDIDOPRODUTO.IMPRESSO = 1).
void AtualizarPedidoBancoLocal(const ContextoDeImpressao& ctx);
// Marks the order's receipt as printed (PEDIDO.IMPRESSO = 1).
void AtualizarPedidoImpressoBancoLocal(const ContextoDeImpressao& ctx, int codigoPedido);

// The add-on lines of one order item as ticket lines of RMDPedido (parameters CODIGOPEDIDO and
// CODIGOPEDIDOPRODUTO); the reprint of an order uses the same query.
extern const char* const kAdicionaisDoItemDoPedido;

}  // namespace kelmora::dispatch
