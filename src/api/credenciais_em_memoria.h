#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include "api/credenciais_do_servico.h"

// The service client's credentials kept in memory between requests: every confirmation and
// download asks for the stored login and communication code, and reading them from the file
// each time costs more than the request's own work. The kept values are read again when the
// file says another connection changed it (another program's `configurar`, a login stored by
// a wrapper of its own), when the caller says the settings changed, and always when the file
// cannot tell.
namespace kelmora::api {

class CredenciaisEmMemoria final : public CredenciaisDoServico {
 public:
  using Versao = std::pair<std::uint64_t, std::int64_t>;

  // `origem` reads and writes the store; `versaoDoArquivo` gives the file's change count as
  // the main connection sees it, or nothing.
  CredenciaisEmMemoria(CredenciaisDoServico& origem,
                       std::function<std::optional<Versao>()> versaoDoArquivo)
      : origem_(origem), versaoDoArquivo_(std::move(versaoDoArquivo)) {}

  std::optional<Credencial> obterCredencial() override;
  std::optional<CodigoDeComunicacao> obterUltimo() override;
  void incluir(const CodigoDeComunicacao& codigo) override;
  void alterar(const CodigoDeComunicacao& codigo) override;

  // The settings were saved through the main connection (which does not move the count).
  void Esquecer();

 private:
  // Drops the kept values when the file changed since they were read; the version now.
  std::optional<Versao> Conferir();

  CredenciaisDoServico& origem_;
  std::function<std::optional<Versao>()> versaoDoArquivo_;
  std::optional<Versao> versao_;
  std::optional<std::optional<Credencial>> credencial_;
  std::optional<std::optional<CodigoDeComunicacao>> ultimo_;
};

}  // namespace kelmora::api
