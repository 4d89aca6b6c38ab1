#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/record_set.h"

// The columns of the operator's grids (the printed histories and the pending items), as every
// front end shows them: a caption in words for each field, and the fields a list starts with.
// The fields keep the names the database and the service give them; only what the operator
// reads is here, in one table for comandas and orders.
namespace kelmora::app {

// The caption of field `campo` (any letter case) in the grid of `conjunto` (a record set's
// name, "RMDPedidoImpressao", or an item table's, "PEDIDOPRODUTO"): the table's caption for that
// grid, else its caption for every grid, else `rotuloDoCampo` (the field's own label), else the
// name itself.
std::string RotuloDaColuna(std::string_view conjunto, std::string_view campo,
                           std::string_view rotuloDoCampo = {});

// The fields of `lista` in the order its grid shows them: first the ones the operator looks for
// (a comanda's number, time, user and note; an order's number, time, customer, total and
// pick-up), then every other field in the set's order.
std::vector<std::string> ColunasDaLista(const store::RecordSet& lista);

}  // namespace kelmora::app
