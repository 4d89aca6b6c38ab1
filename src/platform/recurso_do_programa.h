#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The named raw-data resources the running program carries. On Windows they are the
// executable's RCDATA resources (compiled by windres from an .rc file); elsewhere the build
// embeds the same files' bytes in every executable that links the layer naming them (a table
// CMake generates, RecursosEmbutidos below).
namespace kelmora::platform {

// The bytes of the resource `nome` of the running program, unchanged; nothing when it carries
// no resource of that name (or, on Windows, the resource cannot be loaded). Never throws.
std::optional<std::string> RecursoDoPrograma(std::string_view nome) noexcept;

// Off Windows: one resource as the build embedded it.
struct RecursoEmbutido {
  std::string_view nome;
  std::string_view bytes;
};

// Off Windows: the table of the executable's resources. Not defined in this layer: the build
// generates it into each executable that links the layer carrying the resources (src/app), so a
// program that asks for a resource without carrying any fails to link.
std::span<const RecursoEmbutido> RecursosEmbutidos();

}  // namespace kelmora::platform
