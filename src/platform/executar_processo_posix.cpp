/*
 * Starts a program, gathers its output through a pipe and reports how it ended, with one deadline
 * shared by the reading and the wait for the exit. Executar drains the pipe before it waits, since
 * a child writing to a full pipe would block and never finish. ExecutarProcesso wraps it and turns
 * a standard exception into a result.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/executar_processo.h"
#include "platform/texto_do_erro.h"

extern char** environ;

namespace kelmora::platform {

namespace {

// An exit code of 3 gives 3 and a death by signal 9 gives -9.
int StatusDe(int estado) {
  if (WIFEXITED(estado)) return WEXITSTATUS(estado);
  if (WIFSIGNALED(estado)) return -WTERMSIG(estado);
  return -1;
}

ResultadoDoProcesso Executar(const std::vector<std::string>& argumentos,
                             std::chrono::milliseconds prazo) {
  ResultadoDoProcesso r;
  if (argumentos.empty() || argumentos[0].empty()) {
    r.falha = "nenhum programa informado";
    return r;
  }
  std::vector<char*> argv;
  for (const std::string& a : argumentos)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int tubo[2];
  // O_CLOEXEC closes the two original pipe ends in the child at exec; the copies dup2 makes as
  // descriptors 1 and 2 do not inherit the flag and stay open.
  if (pipe2(tubo, O_CLOEXEC) != 0) {
    r.falha = TextoDoErro(std::error_code(errno, std::generic_category()));
    return r;
  }
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
  posix_spawn_file_actions_adddup2(&acoes, tubo[1], 2);
  pid_t pid = -1;
  const int erro = posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  // With the parent's own write end left open, read would never report the end of the output.
  close(tubo[1]);
  if (erro != 0) {
    close(tubo[0]);
    r.falha = TextoDoErro(std::error_code(erro, std::generic_category()));
    return r;
  }
  r.iniciado = true;

  // The output is read until the program closes it or the deadline passes.
  const auto limite = std::chrono::steady_clock::now() + prazo;
  bool aberto = true;
  while (aberto) {
    const auto resta = std::chrono::duration_cast<std::chrono::milliseconds>(
        limite - std::chrono::steady_clock::now());
    // The cast truncates, so less than a millisecond left counts as none.
    if (resta.count() <= 0) break;
    pollfd p{tubo[0], POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(resta.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    char bloco[4096];
    const ssize_t lidos = read(tubo[0], bloco, sizeof bloco);
    if (lidos < 0 && errno == EINTR) continue;
    if (lidos <= 0) {
      aberto = false;
    } else {
      r.saida.append(bloco, static_cast<std::size_t>(lidos));
    }
  }
  close(tubo[0]);

  // A program that closed its output exits right after (or hands it to a child that goes on);
  // one still running at the deadline is killed.
  int estado = 0;
  while (true) {
    // Checked at least once even past the deadline, so a program that has already exited still
    // counts as in time.
    const pid_t fim = waitpid(pid, &estado, WNOHANG);
    if (fim == pid) {
      r.noPrazo = true;
      r.status = StatusDe(estado);
      return r;
    }
    if (fim < 0 && errno == EINTR) continue;
    if (fim == 0 && std::chrono::steady_clock::now() < limite) {
      usleep(10000);
      continue;
    }
    break;
  }
  kill(pid, SIGKILL);
  // Reaps the killed child so that no zombie remains, trying again when a signal interrupts the
  // wait.
  while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
  }
  r.noPrazo = false;
  r.status = StatusDe(estado);
  return r;
}

}  // namespace

ResultadoDoProcesso ExecutarProcesso(const std::vector<std::string>& argumentos,
                                     std::chrono::milliseconds prazo) noexcept {
  try {
    return Executar(argumentos, prazo);
  } catch (const std::exception& e) {
    ResultadoDoProcesso r;
    r.falha = e.what();
    return r;
  }
}

}  // namespace kelmora::platform
