/*
 * Connects the credential records to the local file through a short-lived repository made for each
 * operation. The static login read builds and drops its own database wrapper, while a
 * TApiIntegracaoUsuario keeps the one made at construction and runs its read, insert and update on
 * it.
 */
#include "store/api_integracao.h"

#include "store/api_integracao_repositorio.h"

namespace kelmora::store {

std::unique_ptr<TBancoDados> AcessoCredenciais::NovoBancoDados() const {
  return std::make_unique<TBancoDados>(arquivo, relogio, cronometro, esperaOcupado);
}

std::optional<TApiIntegracao> TApiIntegracao::obterPorCodigo(const AcessoCredenciais& acesso,
                                                             int codigo) {
  const std::unique_ptr<TBancoDados> banco = acesso.NovoBancoDados();
  TApiIntegracaoRepositorio repositorio(*banco, acesso.protecao);
  return repositorio.obterPorCodigo(codigo);
}

TApiIntegracaoUsuario::TApiIntegracaoUsuario(const AcessoCredenciais& acesso)
    : acesso_(acesso), conexaoBancoDados_(acesso.NovoBancoDados()) {}

std::optional<TApiIntegracaoUsuario> TApiIntegracaoUsuario::obterUltimo() {
  return TApiIntegracaoUsuarioRepositorio(*conexaoBancoDados_, acesso_).obterUltimo();
}

// What is stored is `registro`, not this object, which only lends its wrapper and access data.
void TApiIntegracaoUsuario::incluir(const TApiIntegracaoUsuario& registro) {
  TApiIntegracaoUsuarioRepositorio(*conexaoBancoDados_, acesso_).incluir(registro);
}

void TApiIntegracaoUsuario::alterar(const TApiIntegracaoUsuario& registro) {
  TApiIntegracaoUsuarioRepositorio(*conexaoBancoDados_, acesso_).alterar(registro);
}

}  // namespace kelmora::store
