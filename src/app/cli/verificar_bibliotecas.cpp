#include "app/cli/verificar_bibliotecas.h"

#include <system_error>

#include "app/cli/agendar_tarefa.h"

namespace kelmora::app {

std::vector<BibliotecaDoPrograma> BibliotecasDoPrograma() {
  return {};
}

void VerificarBibliotecas(const std::filesystem::path& pasta) noexcept {
  try {
    for (const BibliotecaDoPrograma& biblioteca : BibliotecasDoPrograma()) {
      std::error_code erro;
      const std::filesystem::path arquivo = pasta / biblioteca.arquivo;
      if (!std::filesystem::exists(arquivo, erro)) ExtrairRecurso(arquivo, biblioteca.recurso);
    }
  } catch (...) {
    // A library that cannot be written leaves the service calls to report it.
  }
}

}  // namespace kelmora::app
