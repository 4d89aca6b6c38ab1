#pragma once

#include <chrono>
#include <string>
#include <vector>

// Runs another program of the system (systemctl, useradd) to its end, or to its deadline. The
// program and its arguments go to it as a list, never through a shell, so no value in them is
// ever read as a command.
namespace kelmora::platform {

struct ResultadoDoProcesso {
  // False when the program could not be started (not installed, not executable); `falha` says
  // why.
  bool iniciado = false;
  // False when the deadline passed first: the program was then killed.
  bool noPrazo = false;
  // The exit status, or -signal when a signal ended it.
  int status = -1;
  // Its standard output and standard error together, as written.
  std::string saida{};
  std::string falha{};

  bool Sucesso() const { return iniciado && noPrazo && status == 0; }
};

// Runs `argumentos[0]` (looked up on PATH when it has no folder) with the rest as its
// arguments, standard input empty, and waits at most `prazo`. Never throws.
ResultadoDoProcesso ExecutarProcesso(const std::vector<std::string>& argumentos,
                                     std::chrono::milliseconds prazo) noexcept;

}  // namespace kelmora::platform
