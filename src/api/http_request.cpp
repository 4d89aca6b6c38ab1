#include "api/http_request.h"

#include "api/json_readers.h"

#include <curl/curl.h>

#include <array>
#include <mutex>

namespace kelmora::api {

namespace {

constexpr const char* kQuedaDeConexao = "{\"message\":\"Ocorreu queda de conexão\"}";

void IniciarCurl() {
  static std::once_flag uma;
  std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Every request of the program draws on one pool of open connections, TLS sessions and
// resolved names, so that the confirmation after each ticket does not pay for a new connection
// and handshake. Requests may come from more than one thread; the pool is locked per kind of
// data.
class ConexoesCompartilhadas {
 public:
  static CURLSH* Pool() {
    // Never destroyed: requests may still run on other threads while the program ends.
    static auto* unica = new ConexoesCompartilhadas();
    return unica->pool_;
  }
  ConexoesCompartilhadas(const ConexoesCompartilhadas&) = delete;
  ConexoesCompartilhadas& operator=(const ConexoesCompartilhadas&) = delete;

 private:
  ConexoesCompartilhadas() : pool_(curl_share_init()) {
    if (pool_ == nullptr) return;
    curl_share_setopt(pool_, CURLSHOPT_LOCKFUNC, &Travar);
    curl_share_setopt(pool_, CURLSHOPT_UNLOCKFUNC, &Destravar);
    curl_share_setopt(pool_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  static void Travar(CURL*, curl_lock_data dado, curl_lock_access, void* p) {
    static_cast<ConexoesCompartilhadas*>(p)->Trava(dado).lock();
  }
  static void Destravar(CURL*, curl_lock_data dado, void* p) {
    static_cast<ConexoesCompartilhadas*>(p)->Trava(dado).unlock();
  }
  std::mutex& Trava(curl_lock_data dado) {
    const auto i = static_cast<std::size_t>(dado);
    return travas_[i < travas_.size() ? i : 0];
  }

  CURLSH* pool_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST + 1> travas_;
};

std::string Minusculo(std::string_view texto) {
  std::string saida(texto);
  for (char& c : saida) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return saida;
}

// The charset parameter of a Content-Type value, lower case; empty when none is declared.
std::string CharsetDe(const std::string& tipo) {
  const std::string minusculo = Minusculo(tipo);
  const std::size_t pos = minusculo.find("charset=");
  if (pos == std::string::npos) return {};
  std::string charset = minusculo.substr(pos + 8);
  const std::size_t fim = charset.find_first_of("; ");
  if (fim != std::string::npos) charset.resize(fim);
  if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') {
    charset = charset.substr(1, charset.size() - 2);
  }
  return charset;
}

std::string ObjetoMensagem(const std::string& texto) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("message", JsonValue::Texto(texto));
  return EscreverJson(objeto);
}

}  // namespace

struct THttpRequest::Resposta {
  long status = 0;
  std::string linhaDeStatus;
  std::string tipoDoConteudo;
  std::string corpo;
  bool Sucesso() const { return status >= 200 && status < 300; }
};

// Owns the libcurl handle; one per request object.
struct THttpRequest::Cliente {
  CURL* curl = nullptr;
  Cliente() : curl(curl_easy_init()) {}
  ~Cliente() {
    if (curl != nullptr) curl_easy_cleanup(curl);
  }
  Cliente(const Cliente&) = delete;
  Cliente& operator=(const Cliente&) = delete;
};

namespace {

// Why a request got no answer; carries libcurl's code so that a name that does not resolve
// can be told apart.
class ErroDeTransporte : public ErroHttp {
 public:
  ErroDeTransporte(const std::string& texto, CURLcode c) : ErroHttp(texto), codigo(c) {}
  CURLcode codigo;
};

}  // namespace

THttpRequest::THttpRequest(std::string baseUrl, HttpConfiguracao configuracao,
                           const platform::CodePageConverter& paginas)
    : baseUrl_(std::move(baseUrl)), configuracao_(std::move(configuracao)), paginas_(paginas) {
  IniciarCurl();
  cliente_ = std::make_unique<Cliente>();
  if (cliente_->curl == nullptr) cliente_.reset();
  limparRequisicao();
}

THttpRequest::~THttpRequest() = default;

bool THttpRequest::verificarHttp() const {
  if (!cliente_) throw ErroHttp("IdHttp não inicializado");
  return true;
}

void THttpRequest::limparRequisicao() {
  headers_.clear();
  stringJson_.clear();
  if (cliente_) curl_easy_reset(cliente_->curl);
}

void THttpRequest::setStringJson(const JsonValue& valor) {
  stringJson_ = EscreverJson(valor);
}

void THttpRequest::adicionarHeader(const TPair& par) {
  verificarHttp();
  headers_.push_back(par.Key + ": " + par.Value);
}

THttpRequest::Resposta THttpRequest::Enviar(const char* verbo, std::string_view path,
                                            bool comCorpo) {
  verificarHttp();
  CURL* curl = cliente_->curl;
  Resposta resposta;
  const std::string endereco = baseUrl_ + std::string(path);

  struct Contexto {
    Resposta* resposta;
    std::size_t limite;
    bool excedeu = false;
  } contexto{&resposta, configuracao_.maiorResposta};

  auto escreverCorpo = +[](char* dados, size_t, size_t n, void* p) -> size_t {
    auto* c = static_cast<Contexto*>(p);
    if (c->resposta->corpo.size() + n > c->limite) {
      c->excedeu = true;
      return 0;
    }
    c->resposta->corpo.append(dados, n);
    return n;
  };
  auto escreverCabecalho = +[](char* dados, size_t, size_t n, void* p) -> size_t {
    auto* c = static_cast<Contexto*>(p);
    std::string linha(dados, n);
    while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n'))
      linha.pop_back();
    if (linha.rfind("HTTP/", 0) == 0) {
      // A new response (after a 100 Continue, say) starts over.
      c->resposta->linhaDeStatus = linha;
      c->resposta->tipoDoConteudo.clear();
    } else if (Minusculo(linha.substr(0, 13)) == "content-type:") {
      std::string valor = linha.substr(13);
      while (!valor.empty() && valor.front() == ' ')
        valor.erase(0, 1);
      c->resposta->tipoDoConteudo = valor;
    }
    return n;
  };

  curl_slist* lista = nullptr;
  for (const std::string& h : headers_)
    lista = curl_slist_append(lista, h.c_str());
  if (comCorpo) {
    lista = curl_slist_append(lista, "Content-Type: application/json; charset=utf-8");
  }
  lista = curl_slist_append(lista, "Accept: application/json");
  lista = curl_slist_append(lista, "Expect:");

  char erro[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, endereco.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verbo);
  if (std::string_view(verbo) == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  if (comCorpo) {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, stringJson_.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(stringJson_.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "ControleImpressaoKelmoraPDV");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, configuracao_.tempoConexaoMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, configuracao_.tempoTotalMs);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!configuracao_.arquivoCA.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, configuracao_.arquivoCA.c_str());
  }
  if (CURLSH* pool = ConexoesCompartilhadas::Pool()) curl_easy_setopt(curl, CURLOPT_SHARE, pool);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, escreverCorpo);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &contexto);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, escreverCabecalho);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &contexto);

  const CURLcode codigo = curl_easy_perform(curl);
  curl_slist_free_all(lista);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (codigo != CURLE_OK) {
    std::string texto = contexto.excedeu
                            ? "Resposta maior que o limite de " +
                                  std::to_string(configuracao_.maiorResposta >> 20) + " MB"
                            : std::string(curl_easy_strerror(codigo));
    if (erro[0] != '\0' && !contexto.excedeu) texto += std::string(" (") + erro + ")";
    if (codigo == CURLE_COULDNT_RESOLVE_HOST || codigo == CURLE_COULDNT_RESOLVE_PROXY) {
      texto = "Host not found: " + texto;
    }
    throw ErroDeTransporte(std::string(verbo) + " " + endereco + ": " + texto, codigo);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta.status);
  return resposta;
}

std::string THttpRequest::Decodificar(const Resposta& resposta) const {
  const std::string charset = CharsetDe(resposta.tipoDoConteudo);
  if (charset == "utf-8" || charset == "utf8") {
    return paginas_.Converter(resposta.corpo, platform::CodePage::Utf8, platform::CodePage::Utf8);
  }
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" ||
      charset == "cp1252") {
    return paginas_.Converter(resposta.corpo, platform::CodePage::Cp1252, platform::CodePage::Utf8);
  }
  // No charset (or one this program does not know): valid UTF-8 is read as UTF-8, anything
  // else in the ANSI code page, the form older services answer in.
  if (platform::Utf8Valido(resposta.corpo)) return resposta.corpo;
  return paginas_.AnsiParaUtf8(resposta.corpo);
}

std::optional<JsonValue> THttpRequest::LerObjetoDaResposta(const std::string& texto) const {
  auto valor = LerJson(texto);
  if (!valor) return std::nullopt;
  if (!valor->EObjeto()) {
    throw ErroJson("A resposta de " + baseUrl_ +
                   " não é um objeto JSON: " + std::string(valor->NomeDoTipo()));
  }
  return valor;
}

void THttpRequest::executarGet(std::string_view path) {
  try {
    Resposta resposta = Enviar("GET", path, false);
    if (resposta.Sucesso()) {
      jSonRetorno_ = Decodificar(resposta);
    } else {
      jSonRetorno_ = ObjetoMensagem(resposta.linhaDeStatus);
    }
    limparRequisicao();
  } catch (const ErroDeTransporte& e) {
    jSonRetorno_ =
        (e.codigo == CURLE_COULDNT_RESOLVE_HOST || e.codigo == CURLE_COULDNT_RESOLVE_PROXY)
            ? std::string(kQuedaDeConexao)
            : ObjetoMensagem(e.what());
    limparRequisicao();
  } catch (...) {
    // Any other failure leaves the previous answer where it was.
  }
}

std::optional<JsonValue> THttpRequest::executarPost(std::string_view path) {
  Resposta resposta = Enviar("POST", path, true);
  if (!resposta.Sucesso()) jSonRetorno_ = Decodificar(resposta);
  auto objeto = LerObjetoDaResposta(Decodificar(resposta));
  limparRequisicao();
  return objeto;
}

std::optional<JsonValue> THttpRequest::executarPut(std::string_view path) {
  Resposta resposta = Enviar("PUT", path, true);
  if (!resposta.Sucesso()) jSonRetorno_ = Decodificar(resposta);
  auto objeto = LerObjetoDaResposta(Decodificar(resposta));
  limparRequisicao();
  return objeto;
}

std::optional<JsonValue> THttpRequest::executarDelete(std::string_view path) {
  Resposta resposta = Enviar("DELETE", path, false);
  jSonRetorno_ = Decodificar(resposta);
  limparRequisicao();
  return obterRetornoObjeto();
}

bool THttpRequest::executarPatch(std::string_view path) {
  Resposta resposta = Enviar("PATCH", path, true);
  if (!resposta.Sucesso()) {
    throw ErroHttp("PATCH " + baseUrl_ + std::string(path) + ": " + resposta.linhaDeStatus);
  }
  limparRequisicao();
  return true;
}

std::optional<JsonValue> THttpRequest::obterRetornoObjeto() const {
  return LerObjetoDaResposta(jSonRetorno_);
}

std::optional<JsonValue> THttpRequest::obterRetornoArray() const {
  auto valor = LerJson(jSonRetorno_);
  if (!valor) return std::nullopt;
  if (!valor->ELista()) {
    throw ErroJson("A resposta de " + baseUrl_ +
                   " não é uma lista JSON: " + std::string(valor->NomeDoTipo()));
  }
  return valor;
}

}  // namespace kelmora::api
