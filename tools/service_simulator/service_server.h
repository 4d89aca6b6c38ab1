#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "service_state.h"

namespace httplib {
class Server;
}

// The simulated POS service over HTTP or HTTPS: the service's paths under /api/, plus control
// paths under /_sim/ for tests, the demo and technicians (README). Every /api/ request is
// recorded; faults can be injected per path.
namespace kelmora::simulador {

// A fault for the requests whose path (below /api/) starts with `caminho` ("" = every path)
// and, when given, whose method is `metodo`. Applies `vezes` times (-1: until cleared).
struct Falha {
  std::string caminho;
  std::string metodo;
  int status = 0;     // answer with this status and `corpo` instead of the real answer
  std::string corpo;  // raw text: may be malformed JSON on purpose
  std::string tipoConteudo = "application/json; charset=utf-8";
  int atrasoMs = 0;       // wait this long before answering
  bool derrubar = false;  // start the answer, then drop the connection
  int vezes = -1;
};

struct RequisicaoRegistrada {
  std::string metodo;
  std::string caminho;  // below /api/
  std::vector<std::pair<std::string, std::string>> cabecalhos;
  std::string corpo;
  std::string Cabecalho(const std::string& nome) const;
};

class SimuladorServico {
 public:
  struct Opcoes {
    std::string host = "127.0.0.1";
    int porta = 0;  // 0: any free port
    bool https = true;
    std::filesystem::path pastaCertificado;  // cert.pem and key.pem, made when missing
  };

  SimuladorServico(const JsonValue& cenario, Opcoes opcoes);
  ~SimuladorServico();
  SimuladorServico(const SimuladorServico&) = delete;
  SimuladorServico& operator=(const SimuladorServico&) = delete;

  // Binds and serves on threads of its own; throws when it cannot.
  void Iniciar();
  void Parar();

  int Porta() const { return porta_; }
  // "https://127.0.0.1:<port>/api/"
  std::string UrlBase() const;
  std::filesystem::path Certificado() const;

  EstadoDoServico& Estado() { return estado_; }
  std::vector<RequisicaoRegistrada> Requisicoes() const;
  void LimparRequisicoes();
  void AdicionarFalha(Falha falha);
  void LimparFalhas();

 private:
  class Conexoes;
  void Rotas();
  std::optional<Falha> FalhaPara(const std::string& metodo, const std::string& caminho);
  RespostaDoServico Api(const std::string& metodo, const std::string& caminho,
                        const RequisicaoRegistrada& requisicao);

  EstadoDoServico estado_;
  Opcoes opcoes_;
  std::unique_ptr<httplib::Server> servidor_;
  std::unique_ptr<Conexoes> conexoes_;
  std::thread thread_;
  int porta_ = 0;
  mutable std::mutex mutex_;
  std::vector<RequisicaoRegistrada> requisicoes_;
  std::vector<Falha> falhas_;
};

// A fault from its JSON form {"caminho", "metodo", "status", "corpo", "tipoConteudo",
// "atrasoMs", "derrubar", "vezes"}.
Falha FalhaDoJson(const JsonValue& objeto);

}  // namespace kelmora::simulador
