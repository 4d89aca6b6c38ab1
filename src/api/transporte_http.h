#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The wire under the service client: one HTTP exchange, request in, answer out. The system's
// transport is libcurl with OpenSSL (transporte_http_curl.cpp), or WinHTTP on Windows
// (transporte_http_winhttp.cpp over platform::EnviarPeloSistema), on one pool of connections and
// TLS sessions for the whole process; tests put an in-memory service in its place.
namespace kelmora::api {

struct HttpConfiguracao;

struct RequisicaoHttp {
  std::string verbo;                    // GET, POST, PUT, DELETE, PATCH
  std::string endereco;                 // the base address and the path
  std::vector<std::string> cabecalhos;  // "Name: value"
  std::optional<std::string> corpo;     // JSON text, sent as application/json in UTF-8
};

struct RespostaHttp {
  long status = 0;
  std::string linhaDeStatus;   // "HTTP/1.1 500 Internal Server Error"
  std::string tipoDoConteudo;  // the Content-Type header's value
  std::string corpo;
  bool Sucesso() const { return status >= 200 && status < 300; }
};

// A request that did not get an answer (connection refused, time-out, TLS failure, an answer
// past the size limit), or a missing client; for POST, PUT, DELETE and PATCH also an error
// status of PATCH.
class ErroHttp : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The exchange got no answer. A host name that does not resolve is told apart: the client
// answers it as a dropped connection.
class ErroDeTransporte : public ErroHttp {
 public:
  ErroDeTransporte(const std::string& texto, bool naoResolvido)
      : ErroHttp(texto), nomeNaoResolvido(naoResolvido) {}
  bool nomeNaoResolvido;
};

class TransporteHttp {
 public:
  virtual ~TransporteHttp() = default;
  // Sends `requisicao` within the configuration's time-outs and answer limit, certificates
  // verified. Throws ErroDeTransporte when no answer came.
  virtual RespostaHttp Enviar(const RequisicaoHttp& requisicao,
                              const HttpConfiguracao& configuracao) = 0;
};

// The system's transport, shared by every request of the process.
TransporteHttp& TransporteDoSistema();

}  // namespace kelmora::api
