#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "api/http_request.h"
#include "api/transporte_http.h"

namespace kelmora::testing {

// The service in memory, at the HTTP transport: it logs every login in, confirms every report,
// accepts every order and lists nothing, unless a test gives a path an answer of its own or
// drops its requests. It keeps every request it got.
class ServicoEmMemoria final : public api::TransporteHttp {
 public:
  static constexpr const char* kEndereco = "http://servico.teste/api/";

  struct Requisicao {
    std::string verbo;
    std::string caminho;  // after the base address
    std::string corpo;
  };

  // From now on, requests to paths beginning with `caminho` get `corpo` with `status`.
  void Responder(std::string caminho, std::string corpo, long status = 200) {
    respostas_[std::move(caminho)] = Resposta{status, std::move(corpo)};
  }
  // The service refuses the reports (and acceptances) to paths beginning with `caminho`.
  void Recusar(std::string caminho) {
    Responder(std::move(caminho), R"({"success": false, "message": "recusado"})", 400);
  }

  // Requests to paths beginning with `caminho` get no answer (a dropped connection), until
  // Religar.
  void Derrubar(std::string caminho) { derrubados_.insert(std::move(caminho)); }
  void Religar() {
    derrubados_.clear();
    respostas_.clear();
  }

  // The requests to paths beginning with `caminho`, in order.
  std::vector<Requisicao> Para(std::string_view caminho) const {
    std::vector<Requisicao> achadas;
    for (const Requisicao& r : requisicoes) {
      if (r.caminho.rfind(caminho, 0) == 0) achadas.push_back(r);
    }
    return achadas;
  }

  api::RespostaHttp Enviar(const api::RequisicaoHttp& requisicao,
                           const api::HttpConfiguracao&) override {
    const std::string caminho = requisicao.endereco.substr(std::string_view(kEndereco).size());
    requisicoes.push_back({requisicao.verbo, caminho, requisicao.corpo.value_or("")});
    for (const std::string& prefixo : derrubados_) {
      if (caminho.rfind(prefixo, 0) == 0) {
        throw api::ErroDeTransporte(
            requisicao.verbo + " " + requisicao.endereco + ": Connection reset by peer", false);
      }
    }
    // The longest path given an answer of its own wins.
    const Resposta* escolhida = nullptr;
    std::size_t maior = 0;
    for (const auto& [prefixo, resposta] : respostas_) {
      if (caminho.rfind(prefixo, 0) == 0 && prefixo.size() >= maior) {
        escolhida = &resposta;
        maior = prefixo.size();
      }
    }
    const Resposta resposta = escolhida != nullptr ? *escolhida : Padrao(caminho);
    return api::RespostaHttp{resposta.status, "HTTP/1.1 " + std::to_string(resposta.status),
                             "application/json; charset=utf-8", resposta.corpo};
  }

  std::vector<Requisicao> requisicoes;

 private:
  struct Resposta {
    long status = 200;
    std::string corpo;
  };

  static Resposta Padrao(const std::string& caminho) {
    if (caminho == "autenticar") {
      return {200, R"({"CodigoComunicacao": "c0d1g0", "DataExpiracao": "31/12/2099 23:59:59",
                      "CodigoUsuario": 7, "CodigoEmpresa": 42})"};
    }
    if (caminho.rfind("comanda/listar", 0) == 0) return {200, R"({"ListaComandas": []})"};
    if (caminho.rfind("pedido/integracao", 0) == 0) return {200, R"({"ListaPedidos": []})"};
    return {200, R"({"success": true})"};
  }

  std::map<std::string, Resposta> respostas_;
  std::set<std::string> derrubados_;
};

}  // namespace kelmora::testing
