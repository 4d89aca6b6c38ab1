#pragma once

#include <string>

#include "api/capturar_valor_json.h"
#include "app/road_fixture.h"

namespace kelmora::testing {

// One comanda for the kitchen and one accepted order for the bar, with its receipt on the
// receipt printer: a fault on one printer or on one list must leave the rest of the tick
// alone. `observacao` is the note of both items.
inline api::JsonValue CenarioCozinhaEBarComObservacao(const Estrada& e,
                                                      const std::string& observacao) {
  const std::string obs =
      observacao.empty()
          ? std::string()
          : "\"Observacao\": " + api::EscreverJson(api::JsonValue::Texto(observacao)) + ", ";
  api::JsonValue cenario = CenarioBasico();
  cenario.Definir(
      "comandas",
      *api::LerJson(R"([{"CodigoComanda": 1, "Numero": 7,
    "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
      )" + obs + R"("Grupo": )" +
                    api::EscreverJson(Grupo(1, "Cozinha", e.cozinha.PortaTcp(), "Epson")) +
                    "}]}]"));
  cenario.Definir(
      "pedidos",
      *api::LerJson(R"([{"Situacao": "ACEITO", "CodigoPedido": 500,
    "RetirarLocal": true, "ValorTotal": 12, "Pessoa": {"Nome": "Bruno"},
    "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
      )" + obs + R"("Produto": {"Nome": "Guaraná", "Grupo": )" +
                    api::EscreverJson(Grupo(2, "Bar", e.bar.PortaTcp(), "Bematech")) + "}}]}]"));
  return cenario;
}

inline api::JsonValue CenarioCozinhaEBar(const Estrada& e) {
  return CenarioCozinhaEBarComObservacao(e, "");
}

}  // namespace kelmora::testing
