#pragma once

#include <optional>
#include <string>

// The ticket file a technician hands to `renderizar` or `imprimir`. A folder, a file that
// cannot be read, an empty file or a file that is no text (a program, an image) would print
// nothing useful or an empty ticket that still reports success, so they are refused first.
namespace kelmora::app {

struct ArquivoDeTicket {
  std::optional<std::string> bytes;
  std::string problema;  // what is wrong with the file, in the operator's words, when no bytes
};

// Reads the whole file. A text has no NUL byte: the tags carry every control byte a ticket
// needs, and the code pages a shop writes in have no NUL character.
ArquivoDeTicket LerArquivoDeTicket(const std::string& arquivo);

}  // namespace kelmora::app
