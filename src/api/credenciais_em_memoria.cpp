#include "api/credenciais_em_memoria.h"

namespace kelmora::api {

std::optional<CredenciaisEmMemoria::Versao> CredenciaisEmMemoria::Conferir() {
  const std::optional<Versao> agora = versaoDoArquivo_ ? versaoDoArquivo_() : std::nullopt;
  if (!agora || agora != versao_) Esquecer();
  versao_ = agora;
  return agora;
}

std::optional<Credencial> CredenciaisEmMemoria::obterCredencial() {
  const bool podeGuardar = Conferir().has_value();
  if (credencial_) return *credencial_;
  std::optional<Credencial> lida = origem_.obterCredencial();
  if (podeGuardar) credencial_ = lida;
  return lida;
}

std::optional<CodigoDeComunicacao> CredenciaisEmMemoria::obterUltimo() {
  const bool podeGuardar = Conferir().has_value();
  if (ultimo_) return *ultimo_;
  std::optional<CodigoDeComunicacao> lido = origem_.obterUltimo();
  if (podeGuardar) ultimo_ = lido;
  return lido;
}

// A login stores its code through the store's own connection, which moves the count: the next
// read goes to the file and keeps what it finds (the row's key included).
void CredenciaisEmMemoria::incluir(const CodigoDeComunicacao& codigo) {
  origem_.incluir(codigo);
  Esquecer();
}

void CredenciaisEmMemoria::alterar(const CodigoDeComunicacao& codigo) {
  origem_.alterar(codigo);
  Esquecer();
}

void CredenciaisEmMemoria::Esquecer() {
  credencial_.reset();
  ultimo_.reset();
}

}  // namespace kelmora::api
