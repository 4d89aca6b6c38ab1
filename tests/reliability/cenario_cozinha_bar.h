#pragma once

#include <string>

#include "api/capturar_valor_json.h"
#include "app/road_fixture.h"

namespace kelmora::testing {

// One comanda for the kitchen and one accepted order for the bar, with its receipt on the
// receipt printer: a fault on one printer or on one list must leave the rest of the tick
// alone.
inline api::JsonValue CenarioCozinhaEBar(const Estrada& e) {
  api::JsonValue cenario = CenarioBasico();
  cenario.Definir("comandas", *api::LerJson(R"([{"CodigoComanda": 1, "Numero": 7,
    "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
      "Grupo": )" + api::EscreverJson(Grupo(1, "Cozinha", e.cozinha.PortaTcp(), "Epson")) +
                                            "}]}]"));
  cenario.Definir(
      "pedidos",
      *api::LerJson(R"([{"Situacao": "ACEITO", "CodigoPedido": 500,
    "RetirarLocal": true, "ValorTotal": 12, "Pessoa": {"Nome": "Bruno"},
    "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
      "Produto": {"Nome": "Guaraná", "Grupo": )" +
                    api::EscreverJson(Grupo(2, "Bar", e.bar.PortaTcp(), "Bematech")) + "}}]}]"));
  return cenario;
}

}  // namespace kelmora::testing
