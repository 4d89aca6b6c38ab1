#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "api/json_value.h"
#include "api/transporte_http.h"
#include "platform/code_pages.h"

// One HTTP request at a time to the service's REST API, answers handed back as JSON. Bound to
// a base address; every request names only the path below it, appended with nothing added.
// After every request the request state (headers, body) is reset, so the next starts clean.
namespace kelmora::api {

// How requests reach the service. Certificates are always verified; `arquivoCA` adds a
// trusted certificate authority (PEM) to the system's own. A hung service must never stop
// printing for good, hence the time-outs.
struct HttpConfiguracao {
  std::string arquivoCA;
  long tempoConexaoMs = 10000;
  long tempoTotalMs = 60000;
  std::size_t maiorResposta = 64u << 20;
  // Where the requests go; null is the system's transport.
  TransporteHttp* transporte = nullptr;
};

// One request header.
struct TPair {
  TPair(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  std::string Key;
  std::string Value;
};

class THttpRequest {
 public:
  THttpRequest(std::string baseUrl, HttpConfiguracao configuracao,
               const platform::CodePageConverter& paginas);
  ~THttpRequest();
  THttpRequest(const THttpRequest&) = delete;
  THttpRequest& operator=(const THttpRequest&) = delete;

  void setStringJson(const JsonValue& valor);
  void adicionarHeader(const TPair& par);

  // Never fails: an answer lands in jSonRetorno(); a failed request leaves a "message" object
  // there instead ({"message":"Ocorreu queda de conexão"} when the host name does not resolve).
  void executarGet(std::string_view path);
  // The answer (or the error answer's body) read as an object; nothing for text that is not
  // JSON. JSON that is not an object, and connection failures, throw.
  std::optional<JsonValue> executarPost(std::string_view path);
  std::optional<JsonValue> executarPut(std::string_view path);
  std::optional<JsonValue> executarDelete(std::string_view path);
  // True once the service answered with a success status; everything else throws.
  bool executarPatch(std::string_view path);

  // The last answer read as an object. Text that is not JSON throws, with why and where it
  // stopped; JSON that is not an object throws too.
  std::optional<JsonValue> obterRetornoObjeto() const;
  std::optional<JsonValue> obterRetornoArray() const;

  bool verificarHttp() const;
  void limparRequisicao();

  const std::string& baseUrl() const { return baseUrl_; }
  const std::string& stringJson() const { return stringJson_; }
  const std::string& jSonRetorno() const { return jSonRetorno_; }

 private:
  RespostaHttp Enviar(const char* verbo, std::string_view path, bool comCorpo);
  std::string Decodificar(const RespostaHttp& resposta) const;
  std::optional<JsonValue> LerObjetoDaResposta(const std::string& texto,
                                               std::string* motivo = nullptr) const;

  std::string baseUrl_;
  HttpConfiguracao configuracao_;
  const platform::CodePageConverter& paginas_;
  std::vector<std::string> headers_;
  std::string stringJson_;
  std::string jSonRetorno_;
};

}  // namespace kelmora::api
