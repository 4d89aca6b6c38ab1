#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The window starts by itself on Windows through a scheduled task of the Task Scheduler: 30
// seconds after a user logs on it runs "cmd.exe /c start /min ControleImpressaoKelmoraPDV.exe"
// in the program's folder. The first start from an installation folder writes the task's
// definition (KelmoraPDV.xml, UTF-16 LE) and a two-line batch (AgendaTarefa.bat, ASCII, so the
// same in the ANSI page) that registers it with schtasks, and asks the shell to run the batch
// elevated. KelmoraPDV.xml in the folder means it was done: no later start from there writes or
// asks again, whatever became of the registration (a refused elevation included). Nothing of it is
// logged or shown; every failure is swallowed and the window starts all the same.
namespace kelmora::app {

inline constexpr const char* kNomeDaTarefa = "KelmoraPDV";
inline constexpr const char* kArquivoDaTarefa = "KelmoraPDV.xml";
inline constexpr const char* kArquivoDeAgendamento = "AgendaTarefa.bat";
// The name under which the program carries the task's definition: a raw-data resource made from
// src/app/recursos/KelmoraPDV.xml (Task Scheduler's own export, UTF-16 LE with the byte-order
// mark, CR LF), the file's bytes unchanged (platform::RecursoDoPrograma).
inline constexpr const char* kRecursoDaTarefa = "ResTarefaKelmoraPDV";

// The definition as the program carries it, as UTF-8 text with CR LF, its working directory the
// build's folder until AjustarDiretorioTrabalho sets the real one; empty when the program does
// not carry it as UTF-16 with the mark.
std::string DefinicaoDaTarefa();

// The definition text with the content of every WorkingDirectory element (name matched
// without regard to case) replaced by `pasta` with one trailing backslash, written as XML text
// ("&" as "&amp;"), so a folder's name is never read as markup.
std::string ComDiretorioTrabalho(std::string_view definicao, std::string_view pasta);

// UTF-8 text as UTF-16 little-endian with the byte-order mark, and back; nothing when the bytes
// are not that.
std::string Utf16ComMarca(std::string_view utf8);
std::optional<std::string> LerUtf16ComMarca(std::string_view bytes);

// The bytes of KelmoraPDV.xml for the program's folder `pasta` (UTF-8 text).
std::string ArquivoDaTarefa(std::string_view pasta);

// The bytes of AgendaTarefa.bat, which lies beside KelmoraPDV.xml, for the definition's full
// path (UTF-8 text): the delete line, then the create line with the path in double quotes and
// each "%" doubled, as the batch reads a lone "%" as a variable. The lines are ASCII, the same in
// every ANSI and OEM page: a path with other letters is named through the batch's own folder
// ("%~dp0KelmoraPDV.xml"), since cmd.exe reads batch files in the console's page, which is not
// the page the file would be written in. Nothing when the path holds a double quote or a
// control character: the batch would name another file.
std::optional<std::string> ArquivoDeAgendamento(std::string_view caminhoDaTarefa);

// Writes the resource `nome` that the program carries to `alvo`: an existing file is deleted
// first, missing folders are created. True when the file exists afterwards. Never throws.
bool ExtrairRecurso(const std::filesystem::path& alvo, std::string_view nome) noexcept;

// Sets the working directory of the definition file `arquivo` to `pasta`, in place, keeping its
// encoding. False when it cannot be read as UTF-16 with the mark or cannot be written. Never
// throws.
bool AjustarDiretorioTrabalho(const std::filesystem::path& arquivo,
                              const std::filesystem::path& pasta) noexcept;

// Runs a file elevated through the system's shell; true when the shell accepted.
using ExecutarElevado = std::function<bool(const std::filesystem::path& arquivo)>;

// Once per program folder `pasta`: KelmoraPDV.xml and AgendaTarefa.bat written there, then the
// batch handed to `executar` (its answer is not looked at). Nothing when KelmoraPDV.xml is
// there already; a step that fails ends it silently. Never throws.
void AgendarTarefa(const std::filesystem::path& pasta, const ExecutarElevado& executar) noexcept;

}  // namespace kelmora::app
