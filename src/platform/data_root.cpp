/*
 * Resolves the root and temp folders and answers yes/no settings from marker files. Markers are
 * looked up on disk at each call, so adding or removing one shows at the next query.
 */
#include "platform/data_root.h"

#include <system_error>

namespace kelmora::platform {

namespace {

// Folds ASCII letters only; accented letters must match byte for byte.
char Minuscula(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IguaisSemCaixa(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Minuscula(a[i]) != Minuscula(b[i])) return false;
  }
  return true;
}

}  // namespace

DataRoot::DataRoot(std::filesystem::path raiz, std::filesystem::path temp)
    : raiz_(std::move(raiz)), temp_(std::move(temp)) {}

DataRoot DataRoot::Resolver(const std::optional<std::filesystem::path>& dataDir) {
  if (dataDir && !dataDir->empty()) {
    std::error_code erro;
    // An absolute path keeps the root fixed if the working directory changes later; when it cannot
    // be computed, the folder is used as given.
    std::filesystem::path raiz = std::filesystem::absolute(*dataDir, erro);
    if (erro) raiz = *dataDir;
    return DataRoot(raiz, raiz / "temp");
  }
  std::filesystem::path raiz = RaizPadrao();
  return DataRoot(raiz, TempPadrao(raiz));
}

bool DataRoot::MarcadorExiste(const std::filesystem::path& pasta, const std::string& nome) {
  std::error_code erro;
  // An exact match avoids listing the folder. A folder that cannot be read counts as having no
  // marker.
  if (std::filesystem::exists(pasta / nome, erro)) return true;
  std::filesystem::directory_iterator it(pasta, erro);
  if (erro) return false;
  for (const std::filesystem::directory_iterator fim; it != fim; it.increment(erro)) {
    if (erro) return false;
    if (IguaisSemCaixa(it->path().filename().string(), nome)) return true;
  }
  return false;
}

bool DataRoot::MultiplasInstanciasPermitidas() const {
  return MarcadorExiste(raiz_, kMarcadorMultiplasInstancias);
}

bool DataRoot::LogDesabilitado() const {
  return MarcadorExiste(raiz_, kMarcadorDesabilitaLog);
}

bool DataRoot::Homologacao() const {
  return MarcadorExiste(PastaPrograma(), kMarcadorHomologacao);
}

}  // namespace kelmora::platform
