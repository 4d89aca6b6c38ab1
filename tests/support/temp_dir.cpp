/*
 * Gives a test a folder of its own and a data root inside it, and reads back what was written
 * there as whole files or as a list of paths.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kelmora::testing {

TempDir::TempDir() {
  std::random_device aleatorio;
  const auto base = std::filesystem::temp_directory_path();
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    auto candidato = base / ("kelmora-test-" + std::to_string(aleatorio()));
    // create_directory returns false when the name is already there, so a folder left by another
    // run is never adopted; the loop draws a new number instead.
    if (std::filesystem::create_directory(candidato)) {
      caminho_ = candidato;
      return;
    }
  }
  throw std::runtime_error("could not create a temporary folder");
}

TempDir::~TempDir() {
  // With an error_code, remove_all reports a failure instead of throwing out of the destructor.
  std::error_code erro;
  std::filesystem::remove_all(caminho_, erro);
}

platform::DataRoot TempDir::Raiz() const {
  return platform::DataRoot::Resolver(caminho_);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string LerTudo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
}

// A missing folder gives an empty list; the order of the paths is whatever the file system yields.
std::vector<std::filesystem::path> ArquivosSob(const std::filesystem::path& pasta) {
  std::vector<std::filesystem::path> arquivos;
  std::error_code erro;
  if (!std::filesystem::exists(pasta, erro)) return arquivos;
  for (const auto& entrada : std::filesystem::recursive_directory_iterator(pasta)) {
    if (entrada.is_regular_file()) arquivos.push_back(entrada.path());
  }
  return arquivos;
}

}  // namespace kelmora::testing
