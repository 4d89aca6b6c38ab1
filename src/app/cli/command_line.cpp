/*
 * Sorts the arguments into valued options, flags and positionals in one pass, stopping at the
 * first error; what was read before it stays stored, so callers check validity first.
 */
#include "app/cli/command_line.h"

namespace kelmora::app {

CommandLine::CommandLine(const std::vector<std::string>& argumentos,
                         const std::set<std::string>& comValor,
                         const std::set<std::string>& flags) {
  bool soPosicionais = false;
  for (std::size_t i = 0; i < argumentos.size(); ++i) {
    const std::string& arg = argumentos[i];
    // A lone "-" or a single-dash word such as "-x" counts as positional; after "--" everything
    // does.
    if (soPosicionais || arg.size() < 2 || arg.rfind("--", 0) != 0) {
      posicionais_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      soPosicionais = true;
      continue;
    }
    const std::size_t igual = arg.find('=');
    // Without "=" the position is npos and the whole argument is the name.
    const std::string nome = arg.substr(0, igual);
    if (comValor.count(nome) != 0) {
      if (igual != std::string::npos) {
        valores_[nome] = arg.substr(igual + 1);
      } else if (i + 1 < argumentos.size()) {
        // The next argument is taken as it stands, even one starting with "--"; a repeated option
        // keeps its last value.
        valores_[nome] = argumentos[++i];
      } else {
        erro_ = "A opção " + nome + " precisa de um valor.";
        semValor_ = nome;
        return;
      }
    } else if (flags.count(nome) != 0 && igual == std::string::npos) {
      flags_.insert(nome);
    } else {
      erro_ = "Opção desconhecida: " + arg;
      return;
    }
  }
}

std::optional<std::string> CommandLine::Valor(const std::string& opcao) const {
  const auto achado = valores_.find(opcao);
  if (achado == valores_.end()) return std::nullopt;
  return achado->second;
}

}  // namespace kelmora::app
