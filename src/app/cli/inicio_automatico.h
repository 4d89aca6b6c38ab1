#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/activity_log.h"
#include "platform/data_root.h"

// The window starts by itself at login on a Linux desktop: its first start from a data root
// writes a desktop entry in the session's autostart folder (~/.config/autostart), which starts
// the same program on the same data root 30 seconds after login. It is written once per data
// root: a marker in the data root records it, so an entry the user deleted (to stop the
// automatic start) is not written again. A failure is written to the activity log and never
// stops the window; it is tried again at the next start, as the marker is only written after
// the entry.
namespace kelmora::app {

// The marker, in <root>/ControleImpressaoKelmoraPDV; its content is the entry's path.
inline constexpr const char* kMarcadorInicioAutomatico = "InicioAutomatico.txt";

// One argument of a desktop entry's Exec line: in double quotes when it holds a blank or
// another reserved character, with '"', '`', '$' and '\' escaped inside them, '%' doubled,
// and every backslash escaped once more as the entry's text values are. Nothing for an empty
// argument or one with a control character (a line break cannot be written there).
std::optional<std::string> ArgumentoDoExec(const std::string& argumento);

// The entry's file name for this data root: "ControleImpressaoKelmoraPDV-<8 hex digits>.desktop",
// the digits taken from the root's path, so that two data roots have two entries.
std::string NomeDaEntradaDeInicio(const std::filesystem::path& raiz);

// The whole entry: the program's absolute path and --data-dir with the root's absolute path,
// started 30 seconds after login. Nothing when a path cannot be written on an Exec line.
std::optional<std::string> EntradaDeInicioAutomatico(const std::filesystem::path& programa,
                                                     const std::filesystem::path& raiz);

enum class InicioAutomatico {
  Gravado,    // the entry and the marker were written now
  JaGravado,  // the marker was there: nothing written
  SemLugar,   // no autostart folder or no program path on this system: nothing to do
  Falhou,     // the entry or the marker could not be written; `mensagem` says what and where
};
struct ResultadoDoInicio {
  InicioAutomatico estado;
  std::filesystem::path entrada{};
  std::string mensagem{};
};

// Writes the entry into `pasta` once for this data root, as above. Never throws.
ResultadoDoInicio GravarInicioAutomaticoUmaVez(
    const platform::DataRoot& raiz, const std::optional<std::filesystem::path>& pasta,
    const std::optional<std::filesystem::path>& programa);

// The same with the system's autostart folder and this program's path, writing what was done
// (or what failed) to `log`. Called when the window starts. Never throws.
void AgendarInicioAutomatico(const platform::DataRoot& raiz, platform::ActivityLog& log) noexcept;

}  // namespace kelmora::app
