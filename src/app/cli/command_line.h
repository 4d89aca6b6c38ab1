#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A small command-line reader for the program's subcommands: options with a value
// ("--modelo EscPosEpson" or "--modelo=EscPosEpson"), flags ("--legivel") and positional
// arguments. Unknown options are errors, so a typo never passes silently.
namespace kelmora::app {

class CommandLine {
 public:
  // `comValor` lists the options that take a value, `flags` those that do not.
  CommandLine(const std::vector<std::string>& argumentos, const std::set<std::string>& comValor,
              const std::set<std::string>& flags);

  bool Valido() const { return erro_.empty(); }
  const std::string& Erro() const { return erro_; }
  // The option that came last without its value, when that is what made the line invalid.
  const std::optional<std::string>& SemValor() const { return semValor_; }
  std::optional<std::string> Valor(const std::string& opcao) const;
  bool Flag(const std::string& flag) const { return flags_.count(flag) != 0; }
  const std::vector<std::string>& Posicionais() const { return posicionais_; }

 private:
  std::map<std::string, std::string> valores_;
  std::set<std::string> flags_;
  std::vector<std::string> posicionais_;
  std::string erro_;
  std::optional<std::string> semValor_;
};

}  // namespace kelmora::app
