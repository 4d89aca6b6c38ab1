#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The program's command line: global options, then one subcommand with its own options.
namespace kelmora::app {

// Runs the subcommand named in `argumentos` (argv without the program name) and returns the
// process exit status.
int ExecutarPrograma(const std::vector<std::string>& argumentos, std::ostream& saida,
                     std::ostream& erro);

}  // namespace kelmora::app
