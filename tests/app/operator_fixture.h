#pragma once

#include <string>
#include <utility>
#include <vector>

#include "api/capturar_valor_json.h"
#include "road_fixture.h"
#include "support/substituir.h"

namespace kelmora::testing {

// A shop with two comandas and two accepted orders, over the kitchen (Epson) and the bar
// (Bematech), and two product groups: the kitchen's and one of model Daruma, which the printer
// test does not drive.
//
//   comanda 1 (Nº 7): 11 Pizza + add-on 21 Borda recheada (kitchen), 12 Coca-Cola (bar),
//                     13 Pudim (kitchen), 14 Água (no printer), 15 Gelo (model missing)
//   comanda 2 (Nº 8): 31 Suco (bar)
//   order 500: 501 Calabresa + add-on 511 Catupiry (kitchen), 502 Mate (bar), 503 Sorvete
//              (kitchen)
//   order 600: 601 Chope (bar)
inline api::JsonValue CenarioDaLoja(const Estrada& e) {
  std::string texto = R"({
  "grupos": [{"CodigoComanda": 1, "Nome": "Cozinha", "Caminho": "{COZINHA}", "Modelo": "Epson"},
             {"CodigoComanda": 2, "Nome": "Bar", "Caminho": "{BAR}", "Modelo": "Daruma"}],
  "comandas": [
   {"CodigoComanda": 1, "Numero": 7, "Data": "05/01/2021 09:07:03", "ListaComandaProduto": [
    {"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1, "Grupo": {"CodigoProdutoGrupo": 1,
      "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}},
     "ListaSubProduto": [{"CodigoComandaProduto": 21, "Nome": "Borda recheada", "Quantidade": 1}]},
    {"CodigoComandaProduto": 12, "Nome": "Coca-Cola", "Quantidade": 2, "Grupo": {"CodigoProdutoGrupo": 2,
      "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}},
    {"CodigoComandaProduto": 13, "Nome": "Pudim", "Quantidade": 1, "Grupo": {"CodigoProdutoGrupo": 3,
      "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}},
    {"CodigoComandaProduto": 14, "Nome": "Água", "Quantidade": 1, "Grupo": null},
    {"CodigoComandaProduto": 15, "Nome": "Gelo", "Quantidade": 1, "Grupo": {"CodigoProdutoGrupo": 4,
      "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": ""}}}]},
   {"CodigoComanda": 2, "Numero": 8, "ListaComandaProduto": [
    {"CodigoComandaProduto": 31, "Nome": "Suco", "Quantidade": 1, "Grupo": {"CodigoProdutoGrupo": 2,
      "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}}]}],
  "pedidos": [
   {"Situacao": "ACEITO", "CodigoPedido": 500, "ValorTotal": 80, "Pessoa": {"Nome": "Ana"},
    "ListaProduto": [
     {"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 50, "Produto": {"Nome": "Calabresa",
       "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}},
      "ListaSubProduto": [{"CodigoPedidoProduto": 511, "CodigoPedidoSubProduto": 501,
                           "Quantidade": 1, "Produto": {"Nome": "Catupiry"}}]},
     {"CodigoPedidoProduto": 502, "Quantidade": 1, "Total": 10, "Produto": {"Nome": "Mate",
       "Grupo": {"CodigoProdutoGrupo": 2, "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}}},
     {"CodigoPedidoProduto": 503, "Quantidade": 1, "Total": 20, "Produto": {"Nome": "Sorvete",
       "Grupo": {"CodigoProdutoGrupo": 3, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}}}]},
   {"Situacao": "ACEITO", "CodigoPedido": 600, "ValorTotal": 12, "Pessoa": {"Nome": "Bruno"},
    "ListaProduto": [
     {"CodigoPedidoProduto": 601, "Quantidade": 1, "Total": 12, "Produto": {"Nome": "Chope",
       "Grupo": {"CodigoProdutoGrupo": 2, "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}}}]}]
  })";
  api::JsonValue cenario = CenarioBasico();
  const auto loja = api::LerJson(Substituir(
      std::move(texto), {{"{COZINHA}", e.cozinha.PortaTcp()}, {"{BAR}", e.bar.PortaTcp()}}));
  if (!loja) throw std::runtime_error("the shop's scenario is not JSON");
  for (const auto& [nome, valor] : loja->Membros())
    cenario.Definir(nome, valor);
  return cenario;
}

// The codes a one-column query returns, in its order.
inline std::vector<int> Codigos(store::BancoLocal& banco, const std::string& sql) {
  std::vector<int> codigos;
  store::RecordSet linhas = banco.Preparar(sql).Abrir();
  for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo()) {
    codigos.push_back(
        static_cast<int>(store::ComoInteiro(linhas.ValorDe(linhas.Campos()[0].nome))));
  }
  return codigos;
}

// The values of field `campo` of every row a record set shows, in its order.
inline std::vector<int> Coluna(const store::RecordSet& rs, const char* campo) {
  std::vector<int> valores;
  const std::size_t indice = rs.IndiceDoCampo(campo);
  for (std::size_t i = 0; i < rs.Quantidade(); ++i) {
    valores.push_back(static_cast<int>(store::ComoInteiro(rs.Celula(i, indice))));
  }
  return valores;
}

// The shop's item and add-on names a job's text holds, joined by "+".
inline std::string Nomes(const std::string& trabalho) {
  std::string nomes;
  for (const char* nome : {"Pizza", "Borda recheada", "Coca-Cola", "Pudim", "Suco", "Calabresa",
                           "Catupiry", "Mate", "Sorvete", "Chope"}) {
    if (trabalho.find(nome) != std::string::npos)
      nomes += (nomes.empty() ? "" : "+") + std::string(nome);
  }
  return nomes;
}

}  // namespace kelmora::testing
