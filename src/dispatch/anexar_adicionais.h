#pragma once

#include <string_view>

#include "store/banco_local.h"
#include "store/record_set.h"

// The lines of a ticket or receipt: item lines, each followed by its add-on lines.
namespace kelmora::dispatch {

// The order a ticket's lines print in: each item, then its add-ons.
inline constexpr const char* kOrdemDoTicket = "CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A";

// Appends to `destino` the rows of `consulta` for every line of `linhas` (the add-ons of each
// item), with `parametroNumero` bound to the line's NUMERO and `parametroItem` to its
// CODIGOCOMANDAPRODUTO.
void AnexarAdicionais(store::BancoLocal& banco, store::RecordSet& destino, store::RecordSet& linhas,
                      std::string_view consulta, const char* parametroNumero,
                      const char* parametroItem);

}  // namespace kelmora::dispatch
