#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// The operator's actions as subcommands, for technicians and scripts: the printed comandas and
// orders with their items, reprints, the receipt reprint, discarding pending items, clearing
// the tables and the printer test page. Each opens the controller on the stored settings
// (without polling), does one action, prints what it did and exits with 0 on success, 1 when
// the action failed, 2 on a bad command line and 3 when the data folder is not configured.
namespace kelmora::app {

// Runs `subcomando` when it is one of these, with its arguments; nothing otherwise.
std::optional<int> ExecutarComandoDoOperador(const std::string& subcomando,
                                             const std::vector<std::string>& argumentos,
                                             std::istream& entrada, std::ostream& saida,
                                             std::ostream& erro);

}  // namespace kelmora::app
