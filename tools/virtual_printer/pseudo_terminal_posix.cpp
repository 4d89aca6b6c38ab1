/*
 * Opens a master and slave pair, sets the line to raw mode at 9600 baud and hands both descriptors
 * to the caller, who owns them; on failure it closes the master and fills erro.
 */
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pseudo_terminal.h"

namespace kelmora::tools {

std::optional<PseudoTerminal> AbrirPseudoTerminal(std::string& erro) {
  PseudoTerminal pt;
  pt.mestre = posix_openpt(O_RDWR | O_NOCTTY);
  if (pt.mestre < 0 || grantpt(pt.mestre) != 0 || unlockpt(pt.mestre) != 0) {
    // The message is built before close, which may change errno.
    erro = std::string("pseudo-terminal: ") + std::strerror(errno);
    if (pt.mestre >= 0) close(pt.mestre);
    return std::nullopt;
  }
  const char* nome = ptsname(pt.mestre);
  if (nome == nullptr) {
    erro = std::string("pseudo-terminal: ") + std::strerror(errno);
    close(pt.mestre);
    return std::nullopt;
  }
  // Copied, because ptsname returns a static buffer that a later call overwrites.
  pt.nome = nome;
  pt.escravo = open(nome, O_RDWR | O_NOCTTY);
  if (pt.escravo < 0) {
    erro = "pseudo-terminal " + pt.nome + ": " + std::strerror(errno);
    close(pt.mestre);
    return std::nullopt;
  }
  // A printer line carries bytes, not text: no echo, no line editing, no translation.
  termios t{};
  tcgetattr(pt.escravo, &t);
  cfmakeraw(&t);
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  tcsetattr(pt.escravo, TCSANOW, &t);
  return pt;
}

}  // namespace kelmora::tools
