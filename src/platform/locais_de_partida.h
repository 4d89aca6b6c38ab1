#pragma once

#include <filesystem>
#include <optional>

// Where the system looks for what starts a program by itself, and what it needs to know to
// write it: the running program's full path, the desktop's autostart folder and the folders of
// the service manager's units. Off Linux (and on Windows) the folders do not exist: nothing.
namespace kelmora::platform {

// The running program's full path; nothing when the system cannot tell.
std::optional<std::filesystem::path> CaminhoDoPrograma();

// The folder whose desktop entries the user's session starts at login:
// $XDG_CONFIG_HOME/autostart, else ~/.config/autostart.
std::optional<std::filesystem::path> PastaDeInicioAutomatico();

// The user's own systemd units: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
std::optional<std::filesystem::path> PastaDeServicosDoUsuario();

// The system's units that the administrator writes: /etc/systemd/system.
std::optional<std::filesystem::path> PastaDeServicosDoSistema();

// The folder where the Windows logon task of the window is set up: the running program's own
// folder, as the task starts it there. Nothing off Windows, which has no such task (the
// desktop's autostart entry does that job).
std::optional<std::filesystem::path> PastaDaTarefaDeLogon();

// Whether this process runs as the system administrator (root).
bool Administrador();

}  // namespace kelmora::platform
