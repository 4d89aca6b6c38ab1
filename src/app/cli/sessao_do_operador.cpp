/*
 * Prepares the controller an operator subcommand works with, tying it to one data folder, opening
 * its store without polling and, on request, holding the folder's lock.
 */
#include "app/cli/sessao_do_operador.h"
#include "store/substituir_banco_danificado.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace kelmora::app {

SessaoDoOperador::SessaoDoOperador(const CommandLine& linha, std::ostream& saida)
    : raiz_(platform::DataRoot::Resolver(
          linha.Valor("--data-dir")
              ? std::optional<std::filesystem::path>(*linha.Valor("--data-dir"))
              : std::nullopt)),
      console_(saida),
      ambiente_(raiz_),
      controlador_(std::make_unique<Controlador>(
          ambiente_.Dependencias(console_),
          OpcoesDoControlador{linha.Valor("--api-url"), linha.Valor("--ca-file"), std::nullopt})) {}

bool SessaoDoOperador::Abrir() {
  // Checked first, so a folder without a store is turned away before the controller is used.
  if (!store::ExisteBanco(raiz_)) return false;
  return controlador_->Consulta().AbrirSemConsultar();
}

bool SessaoDoOperador::ControladorParado() {
  instancia_ = platform::TentarInstanciaUnica(raiz_.TravaDoControlador());
  // Marked only when the lock was really obtained; permission for several instances makes the
  // result true but does not set this.
  if (instancia_) controlador_->Estado().donoDaRaiz = true;
  return instancia_ != nullptr || raiz_.MultiplasInstanciasPermitidas();
}

std::optional<int> CodigoDaLinha(const std::string& texto) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) {
    return std::nullopt;
  }
  return valor;
}

}  // namespace kelmora::app
