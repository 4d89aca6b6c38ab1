#include "service_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include "api/json_readers.h"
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

}  // namespace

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
    : estado_(cenario), opcoes_(std::move(opcoes)) {}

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
  if (servidor_) servidor_->stop();
  if (thread_.joinable()) thread_.join();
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
