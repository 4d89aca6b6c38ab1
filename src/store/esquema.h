#pragma once

#include <span>
#include <string_view>

// The local database's eight tables and the indexes added to them.
//
// The tables are created once, on the first start, and never altered: every release reads
// and writes files made by every other, so names, column order and declared types stay as
// they are, with no keys, defaults or constraints. Rows are told apart only by the service's
// codes in the WHERE clauses of the merges and the print cycles.
//
// The indexes serve exactly those WHERE clauses, so that a merge or a print query costs the
// same in a shop with years of history as on the first day. They are created with IF NOT
// EXISTS on new files and on files of earlier releases alike; an index changes no table, and
// a release that does not know it just keeps it up to date. The partial indexes hold only the
// unprinted rows ("coalesce(IMPRESSO,0)=0", the very term the print queries use), so the
// pending lists stay small however much was printed before.
namespace kelmora::store {

// The CREATE TABLE statements, in creation order: APIINTEGRACAO, APIINTEGRACAOUSUARIO,
// COMANDA, COMANDAPRODUTO, COMANDASUBPRODUTO, PEDIDO, PEDIDOPRODUTO, PEDIDOSUBPRODUTO.
std::span<const std::string_view> ComandosCriacaoTabelas();

// The CREATE INDEX IF NOT EXISTS statements.
std::span<const std::string_view> ComandosCriacaoIndices();

}  // namespace kelmora::store
