#pragma once

#include <optional>

#include "api/credenciais_do_servico.h"

namespace kelmora::testing {

// The stored login and code kept in memory, for tests of the client's reuse rules; the store's
// own tables are tested with the store.
class CredenciaisEmMemoria final : public api::CredenciaisDoServico {
 public:
  std::optional<api::Credencial> obterCredencial() override { return credencial; }
  std::optional<api::CodigoDeComunicacao> obterUltimo() override { return codigo; }
  void incluir(const api::CodigoDeComunicacao& c) override {
    codigo = c;
    ++inclusoes;
  }
  void alterar(const api::CodigoDeComunicacao& c) override {
    codigo = c;
    ++alteracoes;
  }
  std::optional<api::Credencial> credencial =
      api::Credencial{1, "loja", "s3gr3do", "loja@kelmora.test"};
  std::optional<api::CodigoDeComunicacao> codigo;
  int inclusoes = 0;
  int alteracoes = 0;
};

}  // namespace kelmora::testing
