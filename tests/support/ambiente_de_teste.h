#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/engine/controlador.h"
#include "platform/code_pages.h"
#include "platform/data_protection.h"
#include "platform/data_root.h"
#include "support/captured_activity_log.h"
#include "support/captured_console.h"
#include "support/fixed_internet.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// What a test gives the controller, as app::AmbienteDoPrograma does for the program: a data
// root (a fresh temporary one, or one the test names), a manual clock, the code pages, a
// captured console, the two activity logs captured, the machine's data protection and a fixed
// internet state. The parts are public for the test to set and to check; each controller made
// here is a separate program run on the same data root.
class AmbienteDeTeste {
 public:
  // On a fresh temporary folder, removed with the environment.
  AmbienteDeTeste();
  // On `raiz`, left as it is afterwards.
  explicit AmbienteDeTeste(platform::DataRoot raiz);
  AmbienteDeTeste(const AmbienteDeTeste&) = delete;
  AmbienteDeTeste& operator=(const AmbienteDeTeste&) = delete;

  // The temporary folder, or the given data root's folder.
  const std::filesystem::path& Pasta() const;

  // No spooler: the tests print over loopback TCP.
  app::DependenciasDoControlador Dependencias();
  // The same with another clock, for a run whose time must pass.
  app::DependenciasDoControlador Dependencias(const platform::Clock& outroRelogio);
  // A controller not yet opened.
  std::unique_ptr<app::Controlador> NovoControlador(app::OpcoesDoControlador opcoes);

 private:
  std::optional<TempDir> dir_;

 public:
  platform::DataRoot raiz;
  ManualClock relogio;
  platform::CodePageConverter paginas;
  CapturedConsole console;
  CapturedActivityLog log;            // the main window's
  CapturedActivityLog logFormulario;  // the ticket printing's
  platform::MachineDataProtection protecao;
  InternetFixa internet;
};

}  // namespace kelmora::testing
