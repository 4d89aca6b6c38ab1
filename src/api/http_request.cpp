/*
 * Builds a request from the base address, the collected headers and the JSON body, sends it
 * through the configured transport and decodes the answer to UTF-8 before parsing. Callers set
 * headers and body first, then run one verb. GET only stores its answer, to be read afterwards
 * through the obterRetorno methods; POST, PUT and DELETE return the parsed object, and PATCH looks
 * at the status alone.
 */
#include "api/http_request.h"

#include "api/capturar_valor_json.h"

namespace kelmora::api {

namespace {

constexpr const char* kQuedaDeConexao = "{\"message\":\"Ocorreu queda de conexão\"}";

std::string Minusculo(std::string_view texto) {
  std::string saida(texto);
  // Changes ASCII letters only, so the result does not depend on the locale and bytes of accented
  // characters stay intact.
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
  // The 8 is the length of "charset=". For 'application/json; charset="UTF-8"; v=1' the text is
  // already lower case, is cut at the ";" and loses its quotes, leaving utf-8.
  std::string charset = minusculo.substr(pos + 8);
  const std::size_t fim = charset.find_first_of("; ");
  if (fim != std::string::npos) charset.resize(fim);
  // The size test stops a lone quote from passing as both ends, which would make size() - 2 wrap
  // around.
  if (charset.size() >= 2 && charset.front() == '"' && charset.back() == '"') {
    charset = charset.substr(1, charset.size() - 2);
  }
  return charset;
}

// Goes through the JSON writer so that quotes or backslashes in the text are escaped and the
// result can be parsed again.
std::string ObjetoMensagem(const std::string& texto) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("message", JsonValue::Texto(texto));
  return EscreverJson(objeto);
}

}  // namespace

// The converter is held by reference and a configured transport by plain pointer; both must
// outlive this object.
THttpRequest::THttpRequest(std::string baseUrl, HttpConfiguracao configuracao,
                           const platform::CodePageConverter& paginas)
    : baseUrl_(std::move(baseUrl)), configuracao_(std::move(configuracao)), paginas_(paginas) {
  limparRequisicao();
}

THttpRequest::~THttpRequest() = default;

bool THttpRequest::verificarHttp() const {
  return true;
}

// Leaves jSonRetorno_ alone, so the last answer can still be read after the reset.
void THttpRequest::limparRequisicao() {
  headers_.clear();
  stringJson_.clear();
}

void THttpRequest::setStringJson(const JsonValue& valor) {
  stringJson_ = EscreverJson(valor);
}

void THttpRequest::adicionarHeader(const TPair& par) {
  verificarHttp();
  headers_.push_back(par.Key + ": " + par.Value);
}

RespostaHttp THttpRequest::Enviar(const char* verbo, std::string_view path, bool comCorpo) {
  verificarHttp();
  // The body starts as nullopt, which keeps a request without a body distinct from one whose body
  // is empty.
  RequisicaoHttp requisicao{verbo, baseUrl_ + std::string(path), headers_, std::nullopt};
  if (comCorpo) requisicao.corpo = stringJson_;
  TransporteHttp& transporte =
      configuracao_.transporte != nullptr ? *configuracao_.transporte : TransporteDoSistema();
  return transporte.Enviar(requisicao, configuracao_);
}

std::string THttpRequest::Decodificar(const RespostaHttp& resposta) const {
  const std::string charset = CharsetDe(resposta.tipoDoConteudo);
  if (charset == "utf-8" || charset == "utf8") {
    return paginas_.Converter(resposta.corpo, platform::CodePage::Utf8, platform::CodePage::Utf8);
  }
  // Latin-1 is read as Windows-1252: the two differ only in bytes 0x80 to 0x9F, control codes in
  // the first and mostly printable characters, such as the euro sign, in the second.
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" ||
      charset == "cp1252") {
    return paginas_.Converter(resposta.corpo, platform::CodePage::Cp1252, platform::CodePage::Utf8);
  }
  // No charset (or one this program does not know): valid UTF-8 is read as UTF-8, anything
  // else in the ANSI code page, the form older services answer in.
  if (platform::Utf8Valido(resposta.corpo)) return resposta.corpo;
  return paginas_.AnsiParaUtf8(resposta.corpo);
}

// Keeps two failures apart: text that does not parse gives nothing, with the reason in motivo when
// asked for, while valid JSON of another kind throws.
std::optional<JsonValue> THttpRequest::LerObjetoDaResposta(const std::string& texto,
                                                           std::string* motivo) const {
  auto valor = LerJson(texto, kMaiorNumeroDeValores, motivo);
  if (!valor) return std::nullopt;
  if (!valor->EObjeto()) {
    throw ErroJson("A resposta de " + baseUrl_ +
                   " não é um objeto JSON: " + std::string(valor->NomeDoTipo()));
  }
  return valor;
}

void THttpRequest::executarGet(std::string_view path) {
  try {
    RespostaHttp resposta = Enviar("GET", path, false);
    if (resposta.Sucesso()) {
      jSonRetorno_ = Decodificar(resposta);
    } else {
      // An error status is reduced to its status line; the body the service sent with it is not
      // kept.
      jSonRetorno_ = ObjetoMensagem(resposta.linhaDeStatus);
    }
    limparRequisicao();
  } catch (const ErroDeTransporte& e) {
    jSonRetorno_ = e.nomeNaoResolvido ? std::string(kQuedaDeConexao) : ObjetoMensagem(e.what());
    limparRequisicao();
  } catch (...) {
    // Any other failure leaves the previous answer where it was.
  }
}

std::optional<JsonValue> THttpRequest::executarPost(std::string_view path) {
  RespostaHttp resposta = Enviar("POST", path, true);
  // Only an error answer is stored; after a success jSonRetorno_ still holds the earlier one. An
  // error status does not throw here, so the caller must judge by the returned object.
  if (!resposta.Sucesso()) jSonRetorno_ = Decodificar(resposta);
  auto objeto = LerObjetoDaResposta(Decodificar(resposta));
  limparRequisicao();
  return objeto;
}

std::optional<JsonValue> THttpRequest::executarPut(std::string_view path) {
  RespostaHttp resposta = Enviar("PUT", path, true);
  if (!resposta.Sucesso()) jSonRetorno_ = Decodificar(resposta);
  auto objeto = LerObjetoDaResposta(Decodificar(resposta));
  limparRequisicao();
  return objeto;
}

std::optional<JsonValue> THttpRequest::executarDelete(std::string_view path) {
  RespostaHttp resposta = Enviar("DELETE", path, false);
  // Stored whatever the status, because the result is read back from jSonRetorno_. Text that is
  // not JSON therefore throws here, where POST and PUT return nothing.
  jSonRetorno_ = Decodificar(resposta);
  limparRequisicao();
  return obterRetornoObjeto();
}

bool THttpRequest::executarPatch(std::string_view path) {
  RespostaHttp resposta = Enviar("PATCH", path, true);
  if (!resposta.Sucesso()) {
    throw ErroHttp("PATCH " + baseUrl_ + std::string(path) + ": " + resposta.linhaDeStatus);
  }
  limparRequisicao();
  return true;
}

std::optional<JsonValue> THttpRequest::obterRetornoObjeto() const {
  std::string motivo;
  auto objeto = LerObjetoDaResposta(jSonRetorno_, &motivo);
  // Turns the empty result into an exception, so an optional returned from here holds an object.
  if (!objeto) throw ErroJson("A resposta de " + baseUrl_ + " não pôde ser lida: " + motivo);
  return objeto;
}

std::optional<JsonValue> THttpRequest::obterRetornoArray() const {
  auto valor = LerJson(jSonRetorno_);
  // Unlike obterRetornoObjeto, unreadable text gives nothing and no reason; only JSON of another
  // kind throws.
  if (!valor) return std::nullopt;
  if (!valor->ELista()) {
    throw ErroJson("A resposta de " + baseUrl_ +
                   " não é uma lista JSON: " + std::string(valor->NomeDoTipo()));
  }
  return valor;
}

}  // namespace kelmora::api
