#pragma once

#include <memory>

#include "app/engine/controlador.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/data_protection.h"
#include "platform/data_root.h"
#include "platform/regional_formats.h"
#include "platform/spooler.h"

// What every command of the program that runs the controller makes once: the data root, the
// clock, the code pages, the two activity logs, the data protection and the spooler. Making it
// makes the data root its owner's alone (platform::RestringirAoDono) first.
namespace kelmora::app {

class AmbienteDoPrograma {
 public:
  explicit AmbienteDoPrograma(platform::DataRoot raiz);

  DependenciasDoControlador Dependencias(platform::Console& console);
  const platform::DataRoot& Raiz() const { return raiz_; }

 private:
  platform::DataRoot raiz_;
  platform::SystemClock relogio_;
  platform::RegionalFormats formatos_;
  platform::CodePageConverter paginas_;
  platform::FileActivityLog log_;
  platform::FileActivityLog logFormulario_;
  platform::MachineDataProtection protecao_;
  std::unique_ptr<platform::Spooler> spooler_;
};

}  // namespace kelmora::app
