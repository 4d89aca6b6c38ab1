#pragma once

#include <cstddef>

#include "dispatch/contexto_impressao.h"

// The history of what the controller stored: every comanda header and every order, highest code
// first (RMDComandaImpressao, RMDPedidoImpressao), and the items with a printer of the selected
// one (RMDComandaProdutoImpressao, RMDPedidoProdutoImpressao), each loaded marked (MARCAR) so a
// reprint takes them all unless the operator unmarks some. Database errors reach the caller.
namespace kelmora::dispatch {

// Refills the comanda history and selects its first comanda (loading that comanda's items).
void BuscarComandaImpressao(const ContextoDeImpressao& ctx);
// Refills the order history and selects its first order (loading that order's items).
void BuscarPedidosImpressao(const ContextoDeImpressao& ctx);

// Reloads the items of the current history row, every mark on; an empty history empties them.
void CarregarItensComandaImpressao(const ContextoDeImpressao& ctx);
void CarregarItensPedidoImpressao(const ContextoDeImpressao& ctx);

// Makes row `linha` of the history current and reloads its items. False when there is no such
// row (nothing changes then).
bool SelecionarComandaImpressao(const ContextoDeImpressao& ctx, std::size_t linha);
bool SelecionarPedidoImpressao(const ContextoDeImpressao& ctx, std::size_t linha);

// Flips the mark of row `linha` of an item list and leaves it current. False when there is no
// such row.
bool AlternarMarca(store::RecordSet& itens, std::size_t linha);

}  // namespace kelmora::dispatch
