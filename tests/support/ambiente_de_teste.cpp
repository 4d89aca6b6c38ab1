/*
 * Sets up one data root, temporary or given, and hands it with the environment's other parts to
 * the controllers made here. NovoControlador takes its parts from Dependencias, which passes this
 * environment's own clock unless the caller gives another.
 */
#include "support/ambiente_de_teste.h"

#include <utility>

namespace kelmora::testing {

// Members are initialized in the order the header declares them, so dir_ must stay before raiz,
// and raiz before protecao.
AmbienteDeTeste::AmbienteDeTeste()
    : dir_(std::in_place), raiz(dir_->Raiz()), protecao(raiz.Raiz()) {}

AmbienteDeTeste::AmbienteDeTeste(platform::DataRoot raizDada)
    : raiz(std::move(raizDada)), protecao(raiz.Raiz()) {}

const std::filesystem::path& AmbienteDeTeste::Pasta() const {
  // dir_ is empty when the data root was given.
  return dir_ ? dir_->Caminho() : raiz.Raiz();
}

app::DependenciasDoControlador AmbienteDeTeste::Dependencias() {
  return Dependencias(relogio);
}

app::DependenciasDoControlador AmbienteDeTeste::Dependencias(const platform::Clock& outroRelogio) {
  return app::DependenciasDoControlador{raiz,          outroRelogio, platform::RegionalFormats{},
                                        paginas,       console,      log,
                                        logFormulario, protecao,     nullptr,
                                        &internet};
}

std::unique_ptr<app::Controlador> AmbienteDeTeste::NovoControlador(
    app::OpcoesDoControlador opcoes) {
  return std::make_unique<app::Controlador>(Dependencias(), std::move(opcoes));
}

}  // namespace kelmora::testing
