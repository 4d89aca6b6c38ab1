/*
 * Talks to the service in a fixed order: get a communication code, add the three headers built
 * from it, set the body if there is one, send. The code comes from the shared credentials store
 * while it is fresh enough; otherwise a login request goes out through this same object, and an
 * accepted answer is written back to the store. A refused login is not an exception but a result
 * whose Mensagem holds the service's answer. Exceptions leave the operations as they are, except
 * in listarDados, which turns them into an empty result and a kept text.
 */
#include "api/kelmora_request.h"

#include <charconv>

#include "api/capturar_valor_json.h"
#include "platform/texto_de_data_hora.h"

namespace kelmora::api {

namespace {

// Builds the same shape the service answers with, so listarDados can test Mensagem one way for a
// reused code, a new login and a refusal.
JsonValue MensagemOk() {
  JsonValue ok = JsonValue::Objeto();
  ok.Adicionar("message", JsonValue::Texto("ok"));
  return ok;
}

// The whole text must be one integer that fits an int: "12" and "-5" pass, while "", "12a", " 12",
// "+12" and "2147483648" throw ErroJson.
int InteiroEstrito(const JsonValue& objeto, std::string_view nome) {
  const std::string texto = LerTextoEstrito(objeto, nome);
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || texto.empty()) {
    throw ErroJson("'" + texto + "' is not a valid integer value");
  }
  return valor;
}

}  // namespace

TKelmoraRequest::TKelmoraRequest(std::string baseUrl, HttpConfiguracao configuracao,
                                 const platform::CodePageConverter& paginas,
                                 CredenciaisDoServico& credenciais, const platform::Clock& relogio,
                                 platform::RegionalFormats formatos)
    : THttpRequest(std::move(baseUrl), std::move(configuracao), paginas),
      credenciais_(credenciais),
      relogio_(relogio),
      formatos_(formatos) {}

std::optional<JsonValue> TKelmoraRequest::autenticar(const Credencial& credencial) {
  JsonValue corpo = JsonValue::Objeto();
  corpo.Adicionar("Usuario", JsonValue::Texto(credencial.Usuario));
  corpo.Adicionar("Senha", JsonValue::Texto(credencial.Senha));
  corpo.Adicionar("Email", JsonValue::Texto(credencial.Email));
  setStringJson(corpo);
  return executarPost("autenticar");
}

// The presence of CodigoComunicacao alone decides whether the login was accepted; false leaves
// `codigo` untouched. Once it is present, a malformed date or integer throws, which takes the
// caller out before it reaches the store, so a half-filled code is never saved.
bool TKelmoraRequest::PreencherDoLogin(const JsonValue& resposta,
                                       CodigoDeComunicacao& codigo) const {
  if (resposta.Membro("CodigoComunicacao") == nullptr) return false;
  const std::string expiracao = LerTextoEstrito(resposta, "DataExpiracao");
  // Read day first with the configured date separator, before any field of `codigo` is changed.
  const auto data = platform::LerTextoDiaPrimeiro(expiracao, formatos_.separadorData);
  if (!data) throw ErroJson("'" + expiracao + "' is not a valid date and time");
  codigo.CodigoComunicacao = LerTextoEstrito(resposta, "CodigoComunicacao");
  codigo.DataExpiracao = *data;
  codigo.CodigoUsuario = InteiroEstrito(resposta, "CodigoUsuario");
  codigo.CodigoEmpresa = InteiroEstrito(resposta, "CodigoEmpresa");
  codigo.Mensagem = MensagemOk();
  return true;
}

std::optional<CodigoDeComunicacao> TKelmoraRequest::obterCodigoComunicacao() {
  // Without stored credentials there is nothing to log in with, so even a stored code is not
  // looked at.
  const std::optional<Credencial> credencial = credenciais_.obterCredencial();
  if (!credencial) return std::nullopt;
  std::optional<CodigoDeComunicacao> guardado = credenciais_.obterUltimo();
  if (guardado) {
    // With 240 seconds left the division gives 4 and the code is reused; with 239 it gives 3 and a
    // login follows. An expired code gives a negative or zero result and also logs in.
    const std::int64_t segundos = platform::SegundosDesde1970(guardado->DataExpiracao) -
                                  platform::SegundosDesde1970(relogio_.Agora());
    // Whole minutes, truncated: a code is reused while at least 4 whole minutes remain.
    if (segundos / 60 > 3) {
      guardado->Mensagem = MensagemOk();
      return guardado;
    }
    const std::optional<JsonValue> resposta = autenticar(*credencial);
    if (!resposta) throw ErroJson("A resposta de autenticar não é JSON");
    // An accepted login overwrites the stored record's fields and updates it in place. On refusal
    // only Mensagem changes, in the local copy: the old code and expiry stay in it, and the store
    // is not written.
    if (PreencherDoLogin(*resposta, *guardado)) {
      credenciais_.alterar(*guardado);
    } else {
      guardado->Mensagem = *resposta;
    }
    return guardado;
  }
  const std::optional<JsonValue> resposta = autenticar(*credencial);
  if (!resposta) throw ErroJson("A resposta de autenticar não é JSON");
  CodigoDeComunicacao novo;
  // PreencherDoLogin does not set this field, so a first record takes it from the credential
  // before it is included in the store.
  novo.CodigoApiIntegracao = credencial->CodigoApiIntegracao;
  if (PreencherDoLogin(*resposta, novo)) {
    credenciais_.incluir(novo);
  } else {
    novo.Mensagem = *resposta;
  }
  return novo;
}

// The user's code goes out under the header name the caller passes: listings and gravarVinculo use
// "CodigoUsuario", the other operations "CodigoPessoa". Call it after obterCodigoComunicacao,
// which supplies the values and may itself send a request.
void TKelmoraRequest::AdicionarCabecalhos(const CodigoDeComunicacao& codigo,
                                          const char* cabecalhoUsuario) {
  adicionarHeader(TPair("CodigoComunicacao", codigo.CodigoComunicacao));
  adicionarHeader(TPair(cabecalhoUsuario, std::to_string(codigo.CodigoUsuario)));
  // The service wants the company header at 1 whatever company the login returned.
  adicionarHeader(TPair("CodigoEmpresa", "1"));
}

std::optional<JsonValue> TKelmoraRequest::listarDados(std::string_view path, int pagina) {
  try {
    const std::optional<CodigoDeComunicacao> codigo = obterCodigoComunicacao();
    if (!codigo) return std::nullopt;
    // A refused login ends here: the service's answer goes back to the caller and the listing is
    // not requested.
    if (LerTextoEstrito(codigo->Mensagem, "message") != "ok") return codigo->Mensagem;
    AdicionarCabecalhos(*codigo, "CodigoUsuario");
    std::string caminho(path);
    // Only this exact path gets the company code: for company 7 it becomes "pessoa/7".
    if (caminho == "pessoa/") caminho += std::to_string(codigo->CodigoEmpresa);
    // The page number is glued on without a separator, so the path must bring its own slash: "x/"
    // with page 3 gives "x/3". Zero or a negative page adds nothing.
    if (pagina > 0) caminho += std::to_string(pagina);
    executarGet(caminho);
    return obterRetornoObjeto();
  } catch (const std::exception& e) {
    // The text is copied while the exception is alive. Headers may already have been added when it
    // was thrown, hence the request is cleared afterwards.
    falha_ = e.what();
    limparRequisicao();
    return std::nullopt;
  }
}

// The answer is taken as an array here, where the other GET operations take an object. Failures
// reach the caller as exceptions.
std::optional<JsonValue> TKelmoraRequest::listarFormasPagamento() {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoUsuario");
  executarGet("forma-pagamento");
  return obterRetornoArray();
}

bool TKelmoraRequest::gravarVinculo(std::string_view path, const JsonValue& lista) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return false;
  AdicionarCabecalhos(*codigo, "CodigoUsuario");
  setStringJson(lista);
  return executarPatch(path);
}

std::optional<JsonValue> TKelmoraRequest::updateComanda(std::string_view path,
                                                        const JsonValue& lista) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoPessoa");
  setStringJson(lista);
  return executarPost(path);
}

std::optional<JsonValue> TKelmoraRequest::insertDados(std::string_view path,
                                                      const JsonValue& objeto) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoPessoa");
  setStringJson(objeto);
  return executarPost(path);
}

std::optional<JsonValue> TKelmoraRequest::updateDados(std::string_view path,
                                                      const JsonValue& objeto) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoPessoa");
  setStringJson(objeto);
  return executarPut(path);
}

std::optional<JsonValue> TKelmoraRequest::deleteDados(std::string_view path) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoPessoa");
  return executarDelete(path);
}

std::optional<JsonValue> TKelmoraRequest::obterDados(std::string_view path) {
  const auto codigo = obterCodigoComunicacao();
  if (!codigo) return std::nullopt;
  AdicionarCabecalhos(*codigo, "CodigoPessoa");
  executarGet(path);
  return obterRetornoObjeto();
}

std::optional<JsonValue> TKelmoraRequest::obterDadosEmpresa(std::string_view path,
                                                            const JsonValue&) {
  // The object is not sent: the company is named by the path.
  return obterDados(path);
}

}  // namespace kelmora::api
