#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "app/cli/command_line.h"

// One entry of the program's command table: what the program's help says of a subcommand, what
// its command line may hold and what it does. Reading the line, answering --ajuda and refusing
// a malformed line are the same for every subcommand, so they are done here and an action only
// sees a line of the right shape.
namespace kelmora::app {

struct Subcomando {
  // Runs once the line is read; returns the exit status.
  using Acao = std::function<int(const CommandLine& linha, std::istream& entrada,
                                 std::ostream& saida, std::ostream& erro)>;

  // The word after the program name; for a mode, the flag that selects it wherever it appears
  // ("--headless"), so the mode's line keeps every argument, global options included.
  std::string nome{};
  bool modo = false;
  // In the program's help: the one-line usage (without the program name) and the summary
  // under it.
  std::string uso{};
  std::string resumo{};
  // What `nome --ajuda` prints.
  std::string ajuda{};

  std::set<std::string> opcoes{};  // take a value; --data-dir here also takes the global one
  std::set<std::string> flags{};   // --ajuda and --help are every subcommand's
  // Options without which the action cannot start, and what is said when one is missing.
  std::set<std::string> obrigatorias{};
  std::string faltaObrigatoria{};

  std::size_t minimoPosicionais = 0;
  std::size_t maximoPosicionais = 0;
  // What a wrong number of positional arguments is told; "{}" stands for the first extra one.
  std::string faltaPosicional = "faltam argumentos.";
  std::string sobraPosicional = "argumento inesperado: {}";

  Acao acao{};

  // Reads `argumentos` (what follows the subcommand's name; a mode's whole line) and runs the
  // action: exit status 2 with the message and the help on a malformed line, 0 after the help
  // for --ajuda, 1 with a message when a folder or file the line names cannot serve (see
  // valores_das_opcoes.h). An exception the action lets through ends it with
  // FalhaInesperada.
  int Executar(const std::vector<std::string>& argumentos, std::istream& entrada,
               std::ostream& saida, std::ostream& erro) const;
};

// The last resort, called inside a catch block: writes `prefixo`, "falha inesperada: " and the
// exception's text (a system error in the operator's words, see platform/texto_do_erro.h) to
// `erro` and returns exit status 1, so no exception ever reaches the user as a crash.
int FalhaInesperada(const std::string& prefixo, std::ostream& erro);

}  // namespace kelmora::app
