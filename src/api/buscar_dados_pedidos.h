#pragma once

#include "api/contexto_do_servico.h"
#include "api/etapas_do_ciclo.h"
#include "api/json_value.h"
#include "api/leitura_da_lista.h"
#include "store/record_set.h"
#include "store/record_sets.h"

// The order download of every tick: the delivery and take-away orders with customer, delivery
// data, payment, items and add-ons into RMDPedidos, RMDPedidosProdutos and
// RMDPedidosSubProdutos, then, per list, the store merge and the print cycle.
namespace kelmora::api {

// `somenteAceitos`: only the accepted orders ("pedido/integracao/ACEITO"); otherwise the
// waiting ones first, then the accepted ones. Returns false when a failure stopped it (the
// caller switches polling back on).
bool BuscarDadosPedidos(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas, bool somenteAceitos);

// One order object, whose code is `codigo`, into the current row of RMDPedidos (the caller
// appends and posts it); a payment that is not an object is logged and skipped.
void LerPedido(LeituraDaLista& leitura, const JsonValue& pedido, int codigo,
               store::RecordSet& rmdPedidos);

// The items and add-ons of one order; an order whose items cannot be read is logged and
// skipped, keeping the rows read so far.
void BuscaDadosPedidosProduto(LeituraDaLista& leitura, const JsonValue& pedido, int codigoPedido,
                              store::RecordSet& produtos, store::RecordSet& subProdutos);

}  // namespace kelmora::api
