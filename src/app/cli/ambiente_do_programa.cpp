/*
 * Builds the objects the controller works with and hands them out as one set of dependencies. The
 * data root is restricted first, and the members built after it receive it along with the clock,
 * formats and code pages, so the order of declaration in the class matters.
 */
#include "app/cli/ambiente_do_programa.h"

#include "platform/nome_do_executavel.h"
#include "platform/restringir_ao_dono.h"

namespace kelmora::app {

namespace {

// Before anything of the environment writes there.
platform::DataRoot RestringidaAoDono(platform::DataRoot raiz) {
  platform::RestringirAoDono(raiz.Raiz());
  return raiz;
}

}  // namespace

AmbienteDoPrograma::AmbienteDoPrograma(platform::DataRoot raiz)
    : raiz_(RestringidaAoDono(std::move(raiz))),
      log_(platform::FileActivityLog::Variante::JanelaPrincipal, raiz_, relogio_, formatos_,
           paginas_, platform::NomeDoExecutavel("ControleImpressaoKelmoraPDV")),
      logFormulario_(platform::FileActivityLog::Variante::FormularioImpressao, raiz_, relogio_,
                     formatos_, paginas_, ""),
      protecao_(raiz_.Raiz()),
      spooler_(platform::CriarSpoolerDoSistema()) {}

// The spooler is passed as a plain pointer and stays owned here, so this object must outlive
// whatever uses the result.
DependenciasDoControlador AmbienteDoPrograma::Dependencias(platform::Console& console) {
  return DependenciasDoControlador{raiz_, relogio_,       formatos_, paginas_,       console,
                                   log_,  logFormulario_, protecao_, spooler_.get(), nullptr};
}

}  // namespace kelmora::app
