#pragma once

#include <string>
#include <string_view>

// Pieces that several of the dispatch's queries write the same way, so that each is written
// once; the queries built from them keep their exact texts.
namespace kelmora::dispatch {

// A stored date-time column turned into day-first text by character position
// ("2021-01-05 09:07:03" -> "05/01/2021 09:07:03").
std::string DiaMesAno(std::string_view coluna);

// The order header's columns, as the history lists orders and the receipt reads one: the
// query up to its filter ("select p.codigopedido, ... from pedido p ").
std::string ColunasDoPedido();

// The texts given, one after the other.
template <typename... Partes>
std::string Juntar(const Partes&... partes) {
  std::string texto;
  ((texto += std::string_view(partes)), ...);
  return texto;
}

}  // namespace kelmora::dispatch
