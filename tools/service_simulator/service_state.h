#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "api/json_value.h"

// What the simulated POS service knows: its users and their communication codes, the
// company, the product groups with their printers, the open comandas and the delivery orders
// waiting or accepted. Comandas and orders are kept in the service's own JSON form; an item
// stops being listed once a confirmation names it, and an order moves from waiting to accepted
// when it is accepted. Safe to use from the server's threads.
namespace kelmora::simulador {

using api::JsonValue;

struct RespostaDoServico {
  int status = 200;
  JsonValue corpo;
};

class EstadoDoServico {
 public:
  // `cenario`: {"usuarios": [...], "validadeCodigoMinutos": 60, "empresa": {...},
  // "grupos": [...], "comandas": [...], "pedidos": [...], "geracao": {...}} (README).
  explicit EstadoDoServico(const JsonValue& cenario);

  RespostaDoServico Autenticar(const JsonValue& corpo);
  // Nothing when the code is known and valid; else the refusal to answer with.
  std::optional<RespostaDoServico> VerificarCodigo(const std::string& codigo);

  RespostaDoServico Empresa(const std::string& codigo);
  RespostaDoServico Grupos();
  RespostaDoServico ListarComandas();
  RespostaDoServico ListarPedidos(const std::string& situacao);
  RespostaDoServico IntegrarComandas(const JsonValue& corpo);
  RespostaDoServico IntegrarPedidos(const JsonValue& corpo);
  RespostaDoServico AceitarPedido(const std::string& codigo);

  // New comandas and orders (service form); codes that are missing or 0 get fresh ones.
  JsonValue AdicionarComandas(const JsonValue& comandas);
  JsonValue AdicionarPedidos(const JsonValue& pedidos, const std::string& situacao);
  // One round of the scenario's "geracao" templates; false when it has none.
  bool GerarNovos();
  // Every code made so far expires now.
  void ExpirarCodigos();
  // What was confirmed and accepted, and what is still listed.
  JsonValue Resumo();

 private:
  struct Comanda {
    JsonValue cabecalho;  // the comanda without its item list
    std::vector<JsonValue> itens;
  };
  struct Pedido {
    std::string situacao;
    JsonValue cabecalho;  // the order without its item list
    std::vector<JsonValue> itens;
  };
  struct Codigo {
    std::string texto;
    std::chrono::system_clock::time_point expira;
  };

  void AdicionarComanda(JsonValue comanda);
  void AdicionarPedido(JsonValue pedido, const std::string& situacao);
  int NovoCodigo() { return ++ultimoCodigo_; }

  std::mutex mutex_;
  std::vector<JsonValue> usuarios_;
  int validadeMinutos_ = 60;
  JsonValue empresa_;
  JsonValue grupos_;
  JsonValue geracao_;
  std::vector<Comanda> comandas_;
  std::vector<Pedido> pedidos_;
  std::vector<Codigo> codigos_;
  std::set<int> itensComandaConfirmados_;
  std::set<int> itensPedidoConfirmados_;
  std::vector<int> pedidosAceitos_;
  int ultimoCodigo_ = 100000;
  int proximoModelo_ = 0;
};

}  // namespace kelmora::simulador
