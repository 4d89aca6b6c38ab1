#pragma once

#include <optional>
#include <string>

// A pseudo-terminal that plays a serial port: the printer reads and writes the master side,
// the driver opens the slave by its name. The slave is kept open here as well, so the master
// never sees a hang-up while the driver closes and reopens its port between exchanges.
namespace kelmora::tools {

struct PseudoTerminal {
  int mestre = -1;
  int escravo = -1;
  std::string nome;  // "/dev/pts/N"
};

std::optional<PseudoTerminal> AbrirPseudoTerminal(std::string& erro);

}  // namespace kelmora::tools
