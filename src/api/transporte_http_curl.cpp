/*
 * Carries out one HTTP exchange per call with a libcurl easy handle of its own: the request
 * becomes options on the handle, and two callbacks build the answer while the transfer runs. Every
 * handle is attached to one process-wide share, whose mutexes libcurl takes through the registered
 * lock functions. A libcurl failure is thrown as an error, while an HTTP error status comes back
 * as an ordinary answer. libcurl's global setup has to come before the first handle or share is
 * made.
 */
#include <curl/curl.h>

#include <array>
#include <mutex>

#include "api/http_request.h"
#include "api/transporte_http.h"

// The system's HTTP transport off Windows: libcurl with OpenSSL.
namespace kelmora::api {

namespace {

// Concurrent first requests wait here until the one initialisation has finished.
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
  // May give null when libcurl could not create the share; Enviar then leaves the option out and
  // the handle uses its own connections.
  static CURLSH* Pool() {
    // Never destroyed: requests may still run on other threads while the program ends.
    static auto* unica = new ConexoesCompartilhadas();
    return unica->pool_;
  }
  // The share keeps this object's address as its user data, so the object must stay where it was
  // built.
  ConexoesCompartilhadas(const ConexoesCompartilhadas&) = delete;
  ConexoesCompartilhadas& operator=(const ConexoesCompartilhadas&) = delete;

 private:
  ConexoesCompartilhadas() : pool_(curl_share_init()) {
    if (pool_ == nullptr) return;
    // The lock functions and their user data are set before any kind of data is shared, so nothing
    // is shared unlocked.
    curl_share_setopt(pool_, CURLSHOPT_LOCKFUNC, &Travar);
    curl_share_setopt(pool_, CURLSHOPT_UNLOCKFUNC, &Destravar);
    curl_share_setopt(pool_, CURLSHOPT_USERDATA, this);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    curl_share_setopt(pool_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  }
  // The access mode is ignored: readers and writers alike take the mutex exclusively. Destravar
  // picks its mutex through the same Trava, so it releases the one taken here.
  static void Travar(CURL*, curl_lock_data dado, curl_lock_access, void* p) {
    static_cast<ConexoesCompartilhadas*>(p)->Trava(dado).lock();
  }
  static void Destravar(CURL*, curl_lock_data dado, void* p) {
    static_cast<ConexoesCompartilhadas*>(p)->Trava(dado).unlock();
  }
  std::mutex& Trava(curl_lock_data dado) {
    const auto i = static_cast<std::size_t>(dado);
    // A kind beyond the array falls back to the first mutex instead of indexing past the end.
    return travas_[i < travas_.size() ? i : 0];
  }

  CURLSH* pool_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST + 1> travas_;
};

// Lowers ASCII letters only, whatever the locale; header names are matched with it, since servers
// differ in their case.
std::string Minusculo(std::string_view texto) {
  std::string saida(texto);
  for (char& c : saida) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return saida;
}

// One libcurl handle per exchange; the connections live on in the shared pool.
struct Manipulador {
  CURL* curl = curl_easy_init();
  Manipulador() = default;
  // Runs on the throwing paths of Enviar too, so a failed exchange does not leak its handle.
  ~Manipulador() {
    if (curl != nullptr) curl_easy_cleanup(curl);
  }
  Manipulador(const Manipulador&) = delete;
  Manipulador& operator=(const Manipulador&) = delete;
};

class TransporteCurl final : public TransporteHttp {
 public:
  RespostaHttp Enviar(const RequisicaoHttp& requisicao,
                      const HttpConfiguracao& configuracao) override;
};

RespostaHttp TransporteCurl::Enviar(const RequisicaoHttp& requisicao,
                                    const HttpConfiguracao& configuracao) {
  IniciarCurl();
  const Manipulador manipulador;
  CURL* curl = manipulador.curl;
  if (curl == nullptr) throw ErroHttp("IdHttp não inicializado");
  RespostaHttp resposta;
  const std::string& endereco = requisicao.endereco;
  const char* verbo = requisicao.verbo.c_str();

  // libcurl takes plain function pointers, so the callbacks capture nothing and reach their state
  // through this struct.
  struct Contexto {
    RespostaHttp* resposta;
    std::size_t limite;
    bool excedeu = false;
  } contexto{&resposta, configuracao.maiorResposta};

  auto escreverCorpo = +[](char* dados, size_t, size_t n, void* p) -> size_t {
    auto* c = static_cast<Contexto*>(p);
    // The limit is checked before appending: with a limit of 10 and 8 bytes held, a block of 3 is
    // refused whole. Returning less than n makes libcurl abort the transfer, and the flag tells
    // this abort from other write errors.
    if (c->resposta->corpo.size() + n > c->limite) {
      c->excedeu = true;
      return 0;
    }
    c->resposta->corpo.append(dados, n);
    return n;
  };
  auto escreverCabecalho = +[](char* dados, size_t, size_t n, void* p) -> size_t {
    auto* c = static_cast<Contexto*>(p);
    // The header data is not zero-terminated, so the length given by libcurl bounds the copy.
    std::string linha(dados, n);
    while (!linha.empty() && (linha.back() == '\r' || linha.back() == '\n'))
      linha.pop_back();
    if (linha.rfind("HTTP/", 0) == 0) {
      // A new response (after a 100 Continue, say) starts over.
      c->resposta->linhaDeStatus = linha;
      c->resposta->tipoDoConteudo.clear();
    } else if (Minusculo(linha.substr(0, 13)) == "content-type:") {
      // 13 is the length of "content-type:"; the value keeps its own case.
      std::string valor = linha.substr(13);
      while (!valor.empty() && valor.front() == ' ')
        valor.erase(0, 1);
      c->resposta->tipoDoConteudo = valor;
    }
    return n;
  };

  // libcurl does not copy this list, so it is freed only after the transfer.
  curl_slist* lista = nullptr;
  for (const std::string& h : requisicao.cabecalhos)
    lista = curl_slist_append(lista, h.c_str());
  if (requisicao.corpo) {
    lista = curl_slist_append(lista, "Content-Type: application/json; charset=utf-8");
  }
  lista = curl_slist_append(lista, "Accept: application/json");
  // A header name with nothing after the colon removes the one libcurl would add itself, so a
  // larger body is sent without waiting for a 100 Continue.
  lista = curl_slist_append(lista, "Expect:");

  char erro[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, endereco.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, verbo);
  if (requisicao.verbo == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  if (requisicao.corpo) {
    // The body is not copied either and must outlive the transfer, which the caller's request
    // does. The explicit size keeps a zero byte from ending it early.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, requisicao.corpo->c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(requisicao.corpo->size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, lista);
  curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "ControleImpressaoKelmoraPDV");
  // Keeps time-outs from using signals, which do not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, configuracao.tempoConexaoMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, configuracao.tempoTotalMs);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!configuracao.arquivoCA.empty()) {
    curl_easy_setopt(curl, CURLOPT_CAINFO, configuracao.arquivoCA.c_str());
  }
  if (CURLSH* pool = ConexoesCompartilhadas::Pool()) curl_easy_setopt(curl, CURLOPT_SHARE, pool);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, erro);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, escreverCorpo);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &contexto);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, escreverCabecalho);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &contexto);

  const CURLcode codigo = curl_easy_perform(curl);
  curl_slist_free_all(lista);
  // The handle is declared before the buffer and so is cleaned up after it is gone; detaching it
  // stops libcurl from writing there.
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  if (codigo != CURLE_OK) {
    // The limit is shown in whole MB: 8388608 >> 20 gives 8.
    std::string texto = contexto.excedeu
                            ? "Resposta maior que o limite de " +
                                  std::to_string(configuracao.maiorResposta >> 20) + " MB"
                            : std::string(curl_easy_strerror(codigo));
    if (erro[0] != '\0' && !contexto.excedeu) texto += std::string(" (") + erro + ")";
    const bool naoResolvido =
        codigo == CURLE_COULDNT_RESOLVE_HOST || codigo == CURLE_COULDNT_RESOLVE_PROXY;
    if (naoResolvido) texto = "Host not found: " + texto;
    throw ErroDeTransporte(std::string(verbo) + " " + endereco + ": " + texto, naoResolvido);
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &resposta.status);
  return resposta;
}

}  // namespace

TransporteHttp& TransporteDoSistema() {
  static TransporteCurl transporte;
  return transporte;
}

}  // namespace kelmora::api
