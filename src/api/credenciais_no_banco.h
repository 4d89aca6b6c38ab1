#pragma once

#include "api/credenciais_do_servico.h"
#include "store/api_integracao.h"

// The service client's credentials as the local store keeps them: the settings' login row
// (key 1) and the rows of communication codes, read and written through the store's credential
// records, each operation on its own connection.
namespace kelmora::api {

class CredenciaisNoBanco final : public CredenciaisDoServico {
 public:
  explicit CredenciaisNoBanco(store::AcessoCredenciais acesso) : acesso_(std::move(acesso)) {}

  std::optional<Credencial> obterCredencial() override;
  std::optional<CodigoDeComunicacao> obterUltimo() override;
  void incluir(const CodigoDeComunicacao& codigo) override;
  void alterar(const CodigoDeComunicacao& codigo) override;

 private:
  store::TApiIntegracaoUsuario Registro(const CodigoDeComunicacao& codigo) const;

  store::AcessoCredenciais acesso_;
};

}  // namespace kelmora::api
