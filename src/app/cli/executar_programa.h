#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The program's command line: global options, then one subcommand with its own options.
namespace kelmora::app {

struct Subcomando;

// Runs the subcommand named in `argumentos` (argv without the program name) and returns the
// process exit status. `semSubcomando`, when given, is the mode a line without a subcommand
// runs (the window), as long as the line holds only that mode's options; without it such a
// line gets the program's help.
int ExecutarPrograma(const std::vector<std::string>& argumentos, std::ostream& saida,
                     std::ostream& erro, const Subcomando* semSubcomando = nullptr);

}  // namespace kelmora::app
