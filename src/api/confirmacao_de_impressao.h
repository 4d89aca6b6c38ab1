#pragma once

#include "api/contexto_do_servico.h"
#include "store/record_set.h"

// Telling the service what went out: the comanda items and the order items of the ticket just
// printed (the rows of RMDPedido), and the acceptance of an order. Reports go to the logs; the
// two item reports also return whether the service accepted them. A failure they do not
// handle reaches the caller.
namespace kelmora::api {

bool AtualizarComandaProduto(const ContextoDoServico& ctx, store::RecordSet& rmdPedido);
bool AtualizarPedidoProduto(const ContextoDoServico& ctx, store::RecordSet& rmdPedido);
// True when the service accepted the order. A refusal or a request without answer is
// logged, raises the connection alert and returns false.
bool AtualizarPedidoSituacao(const ContextoDoServico& ctx, int codigoPedido);

}  // namespace kelmora::api
