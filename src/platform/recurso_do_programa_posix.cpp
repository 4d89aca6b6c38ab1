#include <algorithm>
#include <cctype>

#include "platform/recurso_do_programa.h"

namespace kelmora::platform {

namespace {

// Names as Windows matches them: without regard to ASCII case.
bool MesmoNome(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::optional<std::string> RecursoDoPrograma(std::string_view nome) noexcept {
  try {
    for (const RecursoEmbutido& recurso : RecursosEmbutidos()) {
      if (MesmoNome(recurso.nome, nome)) return std::string(recurso.bytes);
    }
  } catch (...) {
    // No memory for the copy: no resource.
  }
  return std::nullopt;
}

}  // namespace kelmora::platform
