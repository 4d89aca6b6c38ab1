#include "support/substituir.h"

namespace kelmora::testing {

std::string Substituir(
    std::string texto,
    std::initializer_list<std::pair<std::string_view, std::string_view>> trocas) {
  for (const auto& [marca, valor] : trocas) {
    if (marca.empty()) continue;
    // Searching on after the value put in: a value that holds its own marker cannot loop.
    for (std::size_t pos = texto.find(marca); pos != std::string::npos;
         pos = texto.find(marca, pos + valor.size())) {
      texto.replace(pos, marca.size(), valor);
    }
  }
  return texto;
}

}  // namespace kelmora::testing
