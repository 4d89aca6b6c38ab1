#pragma once

#include <optional>

#include "platform/data_protection.h"
#include "store/api_integracao.h"
#include "store/banco_dados.h"

// The statements behind the credential records. Each repository works on a database wrapper
// it is given and does not own.
namespace kelmora::store {

class TApiIntegracaoRepositorio {
 public:
  TApiIntegracaoRepositorio(TBancoDados& conexaoBancoDados,
                            const platform::DataProtection& protecao);

  std::optional<TApiIntegracao> obterPorCodigo(int codigo);

 private:
  TBancoDados& conexaoBancoDados_;
  const platform::DataProtection& protecao_;
};

class TApiIntegracaoUsuarioRepositorio {
 public:
  // `acesso` makes the records the reads return.
  TApiIntegracaoUsuarioRepositorio(TBancoDados& conexaoBancoDados, const AcessoCredenciais& acesso);

  std::optional<TApiIntegracaoUsuario> obterUltimo();
  void incluir(const TApiIntegracaoUsuario& registro);
  void alterar(const TApiIntegracaoUsuario& registro);
  // The row of a service user; the expiry is read as stored and CodigoEmpresa is not read.
  std::optional<TApiIntegracaoUsuario> obterPorCodigoUsuario(int codigoUsuario);

 private:
  TBancoDados& conexaoBancoDados_;
  const AcessoCredenciais& acesso_;
};

// A protected value back in plain form; a value that does not unprotect is returned as it is.
std::string TextoDesprotegido(const platform::DataProtection& protecao, const std::string& valor);

}  // namespace kelmora::store
