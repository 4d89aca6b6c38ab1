#include "support/ticket_cozinha_de_exemplo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kelmora::testing {

namespace {

// ctest sets KELMORA_SOURCE_DIR; a test program started by hand falls back on the source
// tree it was built from.
std::filesystem::path PastaDoProjeto() {
  if (const char* pasta = std::getenv("KELMORA_SOURCE_DIR"); pasta != nullptr && *pasta != '\0') {
    return pasta;
  }
  return KELMORA_PASTA_DO_PROJETO;
}

std::string Ler(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) throw std::runtime_error("cannot read " + arquivo.string());
  return std::string((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
}

}  // namespace

const std::string& TicketCozinhaDeExemplo() {
  static const std::string ticket = Ler(PastaDoProjeto() / "examples" / "ImpressaoPedido.txt");
  return ticket;
}

}  // namespace kelmora::testing
