#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/command_line.h"
#include "app/cli/subcomando.h"
#include "platform/executar_processo.h"

// The headless controller as a systemd service: `instalar-servico` writes the unit and enables
// and starts it, `remover-servico` stops, disables and deletes it.
//
//   --usuario  (default) the user's own service manager: ~/.config/systemd/user, on the user's
//              data root (or --data-dir), started with the user's session
//   --sistema  the system's (run as root): /etc/systemd/system, started at boot, as the
//              dedicated user kelmora-pdv on /var/lib/ControleImpressaoKelmoraPDV (or
//              --data-dir), created when missing
namespace kelmora::app {

inline constexpr const char* kNomeDaUnidade = "controle-impressao-kelmora-pdv.service";
inline constexpr const char* kUsuarioDoServico = "kelmora-pdv";
inline constexpr const char* kRaizDoServicoDoSistema = "/var/lib/ControleImpressaoKelmoraPDV";

enum class ModoDoServico { Usuario, Sistema };

// One argument of a unit's ExecStart line: in double quotes, '"' and '\' escaped, '%' and '$'
// doubled (so systemd neither expands nor splits it). Nothing for an argument with a control
// character.
std::optional<std::string> ArgumentoDoSystemd(const std::string& argumento);

// The unit's text: `programa --headless --data-dir raiz`, restarted on failure (not after exit
// status 3, settings missing: the service then waits for `configurar` and a restart).
std::optional<std::string> UnidadeDoServico(ModoDoServico modo,
                                            const std::filesystem::path& programa,
                                            const std::filesystem::path& raiz);

// What the subcommands use of the system; the tests give their own.
struct SistemaDoServico {
  std::optional<std::filesystem::path> programa;
  std::optional<std::filesystem::path> pastaDoUsuario;
  std::optional<std::filesystem::path> pastaDoSistema;
  bool administrador = false;
  // Windows, which has no systemd: the installer's Startup entry starts the controller there.
  bool windows = false;
  // The user's default data root (the window's and --headless's).
  std::filesystem::path raizDoUsuario;
  // Runs systemctl, useradd, chown: the argument list, never a shell line.
  std::function<platform::ResultadoDoProcesso(const std::vector<std::string>&)> executar;

  static SistemaDoServico DestaMaquina();
};

int InstalarServico(const CommandLine& linha, const SistemaDoServico& sistema, std::ostream& saida,
                    std::ostream& erro);
int RemoverServico(const CommandLine& linha, const SistemaDoServico& sistema, std::ostream& saida,
                   std::ostream& erro);

std::vector<Subcomando> SubcomandosDoServico();

}  // namespace kelmora::app
