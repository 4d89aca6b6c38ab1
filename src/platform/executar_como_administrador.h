#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

// Asks the system's shell to run a file as the administrator: on Windows the shell's "runas"
// verb, which shows the elevation prompt. Elsewhere nothing is run (the Linux start-up files need
// no elevation).
namespace kelmora::platform {

// A native window handle as a number (HWND on Windows); 0 for none.
using JanelaNativa = std::uintptr_t;

// Runs `arquivo` with `parametros` (none when empty) elevated, its window hidden, the shell's
// error dialogs suppressed, owned by `pai`. Returns once the shell has launched it, refused it
// or `prazo` has passed (the elevation prompt waits for the user): true when the shell accepted
// the request. The shell's program runs on by itself; nothing waits for its end. Never throws.
bool ExecutarComoAdministrador(JanelaNativa pai, const std::filesystem::path& arquivo,
                               const std::string& parametros,
                               std::chrono::milliseconds prazo) noexcept;

}  // namespace kelmora::platform
