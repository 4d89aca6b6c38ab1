#include "service_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <httplib.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "api/capturar_valor_json.h"
#include "certificate.h"

namespace kelmora::simulador {

namespace {

using api::CapturarValorJson;
using api::CapturarValorJsonB;
using api::CapturarValorJsonI;
using api::EscreverJson;
using api::LerJson;

constexpr const char* kJson = "application/json; charset=utf-8";

std::string Minusculo(std::string texto) {
  for (char& c : texto) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return texto;
}

JsonValue Mensagem(const std::string& texto) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("message", JsonValue::Texto(texto));
  return objeto;
}

void Responder(httplib::Response& res, int status, const JsonValue& corpo) {
  res.status = status;
  res.set_content(EscreverJson(corpo), kJson);
}

// The numeric address and port of one end of a socket (getsockname or getpeername), written as
// httplib writes them into a request; false when `fd` is not a connected IP socket.
bool Endereco(int (*extremo)(int, sockaddr*, socklen_t*), int fd, std::string& ip, int& porta) {
  sockaddr_storage endereco{};
  socklen_t tamanho = sizeof(endereco);
  if (extremo(fd, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) return false;
  if (endereco.ss_family == AF_INET) {
    porta = ntohs(reinterpret_cast<const sockaddr_in*>(&endereco)->sin_port);
  } else if (endereco.ss_family == AF_INET6) {
    porta = ntohs(reinterpret_cast<const sockaddr_in6*>(&endereco)->sin6_port);
  } else {
    return false;
  }
  char texto[NI_MAXHOST] = {};
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&endereco), tamanho, texto, sizeof(texto),
                  nullptr, 0, NI_NUMERICHOST) != 0) {
    return false;
  }
  ip = texto;
  return true;
}

// A duplicate of this process's descriptor for the connection `req` came on, or -1. Called
// while that request is being served, so the library holds the descriptor open meanwhile: the
// one whose two ends match is still that connection when it is duplicated.
int DuplicarDescritor(const httplib::Request& req) {
  DIR* pasta = opendir("/proc/self/fd");
  if (pasta == nullptr) return -1;
  int duplicado = -1;
  while (const dirent* entrada = readdir(pasta)) {
    if (entrada->d_name[0] < '0' || entrada->d_name[0] > '9') continue;
    const int fd = std::atoi(entrada->d_name);
    std::string ip;
    int porta = -1;
    if (!Endereco(getsockname, fd, ip, porta) || porta != req.local_port || ip != req.local_addr) {
      continue;
    }
    if (!Endereco(getpeername, fd, ip, porta) || porta != req.remote_port ||
        ip != req.remote_addr) {
      continue;
    }
    duplicado = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    break;
  }
  closedir(pasta);
  return duplicado;
}

// True once the library has shut the connection down both ways (it does so before closing it).
bool Encerrada(int fd) {
  pollfd estado{fd, 0, 0};
  return poll(&estado, 1, 0) == 1 && (estado.revents & POLLHUP) != 0;
}

}  // namespace

// The connections the server is keeping open, for a prompt stop.
//
// httplib's stop() closes the listening socket, but each worker waiting on an idle keep-alive
// connection only notices after its keep-alive timeout (five seconds): the wait looks at that
// connection alone. The clients of this program (libcurl's pool above all) keep their idle
// connections open, so every stop took those five seconds. Shortening the timeout would also
// close connections between a client's polls, which the service's web server does not do.
//
// The library hands no accepted socket to the program (its task queue gets opaque tasks, its
// socket options callback sees only the listening socket), but each request carries its
// connection's two addresses. So the first request on a connection finds the descriptor with
// those ends and keeps a duplicate of it; Parar() shuts down the reading side of each idle one.
// The worker's wait then sees the end of the stream and the connection closes at once. A
// connection in the middle of an answer is left alone: the library would not write to a socket
// that reads as ended, and once the answer is out the worker sees the server stopped and closes
// it. (A request that arrives on an idle connection just as the server stops goes unanswered, as
// if the server had gone a moment earlier; a connection that has carried no request yet is not
// known here and still waits out the timeout, but clients send a request as soon as they
// connect.) A duplicate, unlike the number the library uses, cannot come to name another file
// before it is closed here.
class SimuladorServico::Conexoes {
 public:
  ~Conexoes() { Fechar(); }

  // Before a request is routed: keeps its connection, and lets go of those that have ended.
  void Atendendo(const httplib::Request& req) {
    std::lock_guard trava(mutex_);
    for (auto it = abertas_.begin(); it != abertas_.end();) {
      if (Encerrada(it->second.fd)) {
        close(it->second.fd);
        it = abertas_.erase(it);
      } else {
        ++it;
      }
    }
    const auto chave = std::make_pair(req.remote_addr, req.remote_port);
    if (auto it = abertas_.find(chave); it != abertas_.end()) {
      it->second.atendendo = true;
    } else if (const int fd = DuplicarDescritor(req); fd >= 0) {
      abertas_.emplace(chave, Conexao{fd, true});
    }
  }

  // Once the answer has been written (the library's logger is called then).
  void Atendida(const httplib::Request& req) {
    std::lock_guard trava(mutex_);
    const auto it = abertas_.find(std::make_pair(req.remote_addr, req.remote_port));
    if (it != abertas_.end()) it->second.atendendo = false;
  }

  // After the server has stopped accepting: ends the keep-alive wait of every idle connection.
  void EncerrarOciosas() {
    std::lock_guard trava(mutex_);
    for (const auto& [chave, conexao] : abertas_) {
      if (!conexao.atendendo) shutdown(conexao.fd, SHUT_RD);
    }
  }

  // Once the workers are gone.
  void Fechar() {
    std::lock_guard trava(mutex_);
    for (const auto& [chave, conexao] : abertas_)
      close(conexao.fd);
    abertas_.clear();
  }

 private:
  struct Conexao {
    int fd;          // our duplicate
    bool atendendo;  // between reading a request and writing its answer
  };
  std::mutex mutex_;
  std::map<std::pair<std::string, int>, Conexao> abertas_;  // by client address and port
};

std::string RequisicaoRegistrada::Cabecalho(const std::string& nome) const {
  for (const auto& [n, v] : cabecalhos) {
    if (Minusculo(n) == Minusculo(nome)) return v;
  }
  return {};
}

Falha FalhaDoJson(const JsonValue& objeto) {
  Falha falha;
  falha.caminho = CapturarValorJson(objeto, "caminho");
  falha.metodo = CapturarValorJson(objeto, "metodo");
  falha.status = CapturarValorJsonI(objeto, "status");
  falha.corpo = CapturarValorJson(objeto, "corpo");
  if (objeto.Membro("tipoConteudo") != nullptr) {
    falha.tipoConteudo = CapturarValorJson(objeto, "tipoConteudo");
  }
  falha.atrasoMs = CapturarValorJsonI(objeto, "atrasoMs");
  falha.derrubar = CapturarValorJsonB(objeto, "derrubar");
  if (objeto.Membro("vezes") != nullptr) falha.vezes = CapturarValorJsonI(objeto, "vezes");
  return falha;
}

SimuladorServico::SimuladorServico(const JsonValue& cenario, Opcoes opcoes)
    : estado_(cenario), opcoes_(std::move(opcoes)), conexoes_(std::make_unique<Conexoes>()) {}

SimuladorServico::~SimuladorServico() {
  Parar();
}

std::string SimuladorServico::UrlBase() const {
  return std::string(opcoes_.https ? "https" : "http") + "://" + opcoes_.host + ":" +
         std::to_string(porta_) + "/api/";
}

std::filesystem::path SimuladorServico::Certificado() const {
  return opcoes_.pastaCertificado / "cert.pem";
}

void SimuladorServico::Iniciar() {
  if (opcoes_.https) {
    const ArquivosCertificado arquivos = GarantirCertificado(opcoes_.pastaCertificado);
    auto ssl =
        std::make_unique<httplib::SSLServer>(arquivos.certificado.c_str(), arquivos.chave.c_str());
    if (!ssl->is_valid()) throw std::runtime_error("certificado do simulador inválido");
    servidor_ = std::move(ssl);
  } else {
    servidor_ = std::make_unique<httplib::Server>();
  }
  // Like the web servers a service runs behind, a connection serves many requests (the
  // library's default closes it after five).
  servidor_->set_keep_alive_max_count(1000);
  // Answers go out at once: without it each small answer waits for the client's delayed
  // acknowledgement (about 40 ms), which would weigh on every benchmark of the road.
  servidor_->set_tcp_nodelay(true);
  servidor_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    conexoes_->Atendendo(req);
    return httplib::Server::HandlerResponse::Unhandled;
  });
  servidor_->set_logger(
      [this](const httplib::Request& req, const httplib::Response&) { conexoes_->Atendida(req); });
  Rotas();
  if (opcoes_.porta == 0) {
    porta_ = servidor_->bind_to_any_port(opcoes_.host);
  } else {
    porta_ = servidor_->bind_to_port(opcoes_.host, opcoes_.porta) ? opcoes_.porta : -1;
  }
  if (porta_ <= 0) {
    throw std::runtime_error("não foi possível escutar em " + opcoes_.host + ":" +
                             std::to_string(opcoes_.porta));
  }
  thread_ = std::thread([this] { servidor_->listen_after_bind(); });
  // The socket already listens (connections queue up); wait until they are served too.
  for (int i = 0; i < 10000 && !servidor_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void SimuladorServico::Parar() {
  // stop() first: the worker of a connection in the middle of an answer looks at the server's
  // socket once the answer is out, and closes the connection.
  if (servidor_) servidor_->stop();
  conexoes_->EncerrarOciosas();
  if (thread_.joinable()) thread_.join();
  conexoes_->Fechar();
}

std::vector<RequisicaoRegistrada> SimuladorServico::Requisicoes() const {
  std::lock_guard trava(mutex_);
  return requisicoes_;
}

void SimuladorServico::LimparRequisicoes() {
  std::lock_guard trava(mutex_);
  requisicoes_.clear();
}

void SimuladorServico::AdicionarFalha(Falha falha) {
  std::lock_guard trava(mutex_);
  falhas_.push_back(std::move(falha));
}

void SimuladorServico::LimparFalhas() {
  std::lock_guard trava(mutex_);
  falhas_.clear();
}

std::optional<Falha> SimuladorServico::FalhaPara(const std::string& metodo,
                                                 const std::string& caminho) {
  std::lock_guard trava(mutex_);
  for (auto it = falhas_.begin(); it != falhas_.end(); ++it) {
    if (caminho.rfind(it->caminho, 0) != 0) continue;
    if (!it->metodo.empty() && it->metodo != metodo) continue;
    Falha falha = *it;
    if (it->vezes > 0 && --it->vezes == 0) falhas_.erase(it);
    return falha;
  }
  return std::nullopt;
}

RespostaDoServico SimuladorServico::Api(const std::string& metodo, const std::string& caminho,
                                        const RequisicaoRegistrada& requisicao) {
  const auto corpo = LerJson(requisicao.corpo);
  if (metodo == "POST" && caminho == "autenticar") {
    if (!corpo || !corpo->EObjeto()) return {400, Mensagem("Corpo inválido")};
    return estado_.Autenticar(*corpo);
  }
  if (auto recusa = estado_.VerificarCodigo(requisicao.Cabecalho("CodigoComunicacao"))) {
    return *recusa;
  }
  if (metodo == "GET" && caminho.rfind("pessoa/", 0) == 0)
    return estado_.Empresa(caminho.substr(7));
  if (metodo == "GET" && caminho == "produto/grupo") return estado_.Grupos();
  if (metodo == "GET" && caminho == "comanda/listar/integracao") return estado_.ListarComandas();
  if (metodo == "GET" && caminho == "pedido/integracao/AGUARDANDO") {
    return estado_.ListarPedidos("AGUARDANDO");
  }
  if (metodo == "GET" && caminho == "pedido/integracao/ACEITO")
    return estado_.ListarPedidos("ACEITO");
  if (metodo == "GET" && caminho == "forma-pagamento") return {200, JsonValue::Lista()};
  if (metodo == "POST" && caminho == "comanda/integrar") {
    return estado_.IntegrarComandas(corpo.value_or(JsonValue()));
  }
  if (metodo == "POST" && caminho == "pedido/integrar") {
    return estado_.IntegrarPedidos(corpo.value_or(JsonValue()));
  }
  if (metodo == "PATCH" && caminho.rfind("pedido/aceitar/", 0) == 0) {
    return estado_.AceitarPedido(caminho.substr(15));
  }
  return {404, Mensagem("Caminho desconhecido: " + metodo + " " + caminho)};
}

void SimuladorServico::Rotas() {
  auto api = [this](const httplib::Request& req, httplib::Response& res) {
    RequisicaoRegistrada requisicao;
    requisicao.metodo = req.method;
    requisicao.caminho = req.matches[1];
    for (const auto& [nome, valor] : req.headers) {
      if (nome != "REMOTE_ADDR" && nome != "REMOTE_PORT" && nome != "LOCAL_ADDR" &&
          nome != "LOCAL_PORT") {
        requisicao.cabecalhos.emplace_back(nome, valor);
      }
    }
    requisicao.corpo = req.body;
    {
      std::lock_guard trava(mutex_);
      requisicoes_.push_back(requisicao);
    }
    if (const auto falha = FalhaPara(requisicao.metodo, requisicao.caminho)) {
      if (falha->atrasoMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(falha->atrasoMs));
      }
      if (falha->derrubar) {
        // Promise a body, send none: the client sees the connection drop mid-answer.
        res.set_content_provider(1024, kJson,
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
      }
      if (falha->status > 0) {
        res.status = falha->status;
        res.set_content(falha->corpo, falha->tipoConteudo.c_str());
        return;
      }
    }
    const RespostaDoServico resposta = Api(requisicao.metodo, requisicao.caminho, requisicao);
    Responder(res, resposta.status, resposta.corpo);
  };
  servidor_->Get(R"(/api/(.*))", api);
  servidor_->Post(R"(/api/(.*))", api);
  servidor_->Put(R"(/api/(.*))", api);
  servidor_->Patch(R"(/api/(.*))", api);
  servidor_->Delete(R"(/api/(.*))", api);

  // Control paths.
  servidor_->Get("/_sim/requisicoes", [this](const httplib::Request&, httplib::Response& res) {
    JsonValue lista = JsonValue::Lista();
    for (const RequisicaoRegistrada& r : Requisicoes()) {
      JsonValue objeto = JsonValue::Objeto();
      objeto.Adicionar("metodo", JsonValue::Texto(r.metodo));
      objeto.Adicionar("caminho", JsonValue::Texto(r.caminho));
      JsonValue cabecalhos = JsonValue::Objeto();
      for (const auto& [n, v] : r.cabecalhos)
        cabecalhos.Adicionar(n, JsonValue::Texto(v));
      objeto.Adicionar("cabecalhos", std::move(cabecalhos));
      objeto.Adicionar("corpo", JsonValue::Texto(r.corpo));
      lista.Adicionar(std::move(objeto));
    }
    Responder(res, 200, lista);
  });
  servidor_->Delete("/_sim/requisicoes", [this](const httplib::Request&, httplib::Response& res) {
    LimparRequisicoes();
    Responder(res, 200, Mensagem("ok"));
  });
  servidor_->Get("/_sim/estado", [this](const httplib::Request&, httplib::Response& res) {
    Responder(res, 200, estado_.Resumo());
  });
  auto comCorpo = [](const httplib::Request& req,
                     httplib::Response& res) -> std::optional<JsonValue> {
    auto corpo = LerJson(req.body);
    if (!corpo) Responder(res, 400, Mensagem("JSON inválido"));
    return corpo;
  };
  servidor_->Post("/_sim/comandas",
                  [this, comCorpo](const httplib::Request& req, httplib::Response& res) {
                    if (auto corpo = comCorpo(req, res))
                      Responder(res, 200, estado_.AdicionarComandas(*corpo));
                  });
  servidor_->Post(
      "/_sim/pedidos", [this, comCorpo](const httplib::Request& req, httplib::Response& res) {
        const std::string situacao =
            req.has_param("situacao") ? req.get_param_value("situacao") : std::string("ACEITO");
        if (auto corpo = comCorpo(req, res)) {
          Responder(res, 200, estado_.AdicionarPedidos(*corpo, situacao));
        }
      });
  servidor_->Post("/_sim/gerar", [this](const httplib::Request&, httplib::Response& res) {
    Responder(res, 200, Mensagem(estado_.GerarNovos() ? "ok" : "cenário sem geracao"));
  });
  servidor_->Post("/_sim/falhas",
                  [this, comCorpo](const httplib::Request& req, httplib::Response& res) {
                    if (auto corpo = comCorpo(req, res)) {
                      AdicionarFalha(FalhaDoJson(*corpo));
                      Responder(res, 200, Mensagem("ok"));
                    }
                  });
  servidor_->Delete("/_sim/falhas", [this](const httplib::Request&, httplib::Response& res) {
    LimparFalhas();
    Responder(res, 200, Mensagem("ok"));
  });
  servidor_->Post("/_sim/codigos/expirar", [this](const httplib::Request&, httplib::Response& res) {
    estado_.ExpirarCodigos();
    Responder(res, 200, Mensagem("ok"));
  });
}

}  // namespace kelmora::simulador
