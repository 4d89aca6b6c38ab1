/*
 * Translates between the store's credential records and the structs the service client uses. Reads
 * copy a record into a struct, with the message parsed from text to JSON; writes go the other way
 * through one shared conversion, so inserting and updating carry the same fields.
 */
#include "api/credenciais_no_banco.h"

namespace kelmora::api {

std::optional<Credencial> CredenciaisNoBanco::obterCredencial() {
  const auto login = store::TApiIntegracao::obterPorCodigo(acesso_, 1);
  if (!login) return std::nullopt;
  // Filled by position, so the order must follow Credencial's declaration; swapping two of the
  // texts would still compile.
  return Credencial{login->CodigoApiIntegracao, login->Usuario, login->Senha, login->Email};
}

std::optional<CodigoDeComunicacao> CredenciaisNoBanco::obterUltimo() {
  store::TApiIntegracaoUsuario registro(acesso_);
  const auto ultimo = registro.obterUltimo();
  if (!ultimo) return std::nullopt;
  CodigoDeComunicacao codigo;
  codigo.CodigoApiIntegracaoUsurio = ultimo->CodigoApiIntegracaoUsurio;
  codigo.CodigoApiIntegracao = ultimo->ApiIntegracao.CodigoApiIntegracao;
  codigo.CodigoComunicacao = ultimo->CodigoComunicacao;
  codigo.DataExpiracao = ultimo->DataExpiracao;
  codigo.CodigoUsuario = ultimo->CodigoUsuario;
  codigo.CodigoEmpresa = ultimo->CodigoEmpresa;
  // An empty stored message is read as the ok message, and text that cannot be parsed becomes an
  // empty object, so a bad message does not lose the code itself.
  codigo.Mensagem = LerJson(ultimo->Mensagem.empty() ? store::kMensagemOk : ultimo->Mensagem)
                        .value_or(JsonValue::Objeto());
  return codigo;
}

// The reverse of obterUltimo. The row key is copied too, so a struct that did not come from a read
// carries key 0.
store::TApiIntegracaoUsuario CredenciaisNoBanco::Registro(const CodigoDeComunicacao& codigo) const {
  store::TApiIntegracaoUsuario registro(acesso_);
  registro.CodigoApiIntegracaoUsurio = codigo.CodigoApiIntegracaoUsurio;
  registro.ApiIntegracao = store::TApiIntegracao(codigo.CodigoApiIntegracao);
  registro.CodigoComunicacao = codigo.CodigoComunicacao;
  registro.DataExpiracao = codigo.DataExpiracao;
  registro.CodigoUsuario = codigo.CodigoUsuario;
  registro.CodigoEmpresa = codigo.CodigoEmpresa;
  registro.Mensagem = EscreverJson(codigo.Mensagem);
  return registro;
}

void CredenciaisNoBanco::incluir(const CodigoDeComunicacao& codigo) {
  store::TApiIntegracaoUsuario registro(acesso_);
  registro.incluir(Registro(codigo));
}

void CredenciaisNoBanco::alterar(const CodigoDeComunicacao& codigo) {
  store::TApiIntegracaoUsuario registro(acesso_);
  registro.alterar(Registro(codigo));
}

}  // namespace kelmora::api
