/*
 * Starts programs with posix_spawn, their standard output tied to a pipe, and turns the way they
 * end into one number. Executar drains the pipe in the calling thread and then reaps the program;
 * ProcessoFilho leaves the draining to a thread that cuts the bytes into lines under a mutex and
 * wakes whoever waits for one. Iniciar serves both and leaves the pipe's read end to its caller,
 * who must close it.
 */
#include "harness/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace kelmora::testing {

namespace {

// An entry of `extras` replaces the inherited one of the same name. The "=" is part of the
// comparison, so "AB=1" replaces "AB" but leaves "ABC" alone.
std::vector<std::string> AmbienteCompleto(const std::vector<std::string>& extras) {
  std::vector<std::string> todos;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entrada = *e;
    const std::string nome = entrada.substr(0, entrada.find('='));
    bool substituida = false;
    for (const std::string& x : extras)
      substituida |= x.rfind(nome + "=", 0) == 0;
    if (!substituida) todos.push_back(entrada);
  }
  todos.insert(todos.end(), extras.begin(), extras.end());
  return todos;
}

// The pointers reach into `textos`, which must outlive them and stay unchanged; the closing null
// is how posix_spawn finds the end of the list.
std::vector<char*> Ponteiros(std::vector<std::string>& textos) {
  std::vector<char*> p;
  for (std::string& t : textos)
    p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

int Iniciar(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
            int& leitura) {
  int canal[2];
  if (pipe(canal) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  // Standard error is not redirected, so the program's complaints appear among the test's own.
  posix_spawn_file_actions_adddup2(&acoes, canal[1], 1);
  posix_spawn_file_actions_addclose(&acoes, canal[0]);
  posix_spawn_file_actions_addclose(&acoes, canal[1]);
  std::vector<std::string> args = argumentos;
  std::vector<std::string> env = AmbienteCompleto(ambiente);
  std::vector<char*> pArgs = Ponteiros(args);
  std::vector<char*> pEnv = Ponteiros(env);
  pid_t pid = -1;
  const int erro = posix_spawn(&pid, pArgs[0], &acoes, nullptr, pArgs.data(), pEnv.data());
  posix_spawn_file_actions_destroy(&acoes);
  // While this process held a write end too, reading would never come to an end of file after the
  // program is gone.
  close(canal[1]);
  if (erro != 0) {
    close(canal[0]);
    throw std::runtime_error("cannot start " + argumentos[0] + ": " + std::strerror(erro));
  }
  leitura = canal[0];
  return pid;
}

// An exit with 3 gives 3; a death by SIGTERM, signal 15, gives -15.
int StatusDeSaida(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1;
}

}  // namespace

ProcessoFilho::ProcessoFilho(const std::vector<std::string>& argumentos,
                             const std::vector<std::string>& ambiente) {
  pid_ = Iniciar(argumentos, ambiente, saida_);
  leitor_ = std::thread([this]() {
    std::string parcial;
    char bloco[4096];
    while (true) {
      const ssize_t n = read(saida_, bloco, sizeof bloco);
      if (n <= 0) break;
      parcial.append(bloco, static_cast<std::size_t>(n));
      std::size_t fim;
      // One read may bring several lines or part of one; what follows the last line break stays in
      // `parcial` for the next read.
      while ((fim = parcial.find('\n')) != std::string::npos) {
        std::lock_guard trava(mutex_);
        linhas_.push_back(parcial.substr(0, fim));
        parcial.erase(0, fim + 1);
        mudou_.notify_all();
      }
    }
    std::lock_guard trava(mutex_);
    // Output that ends without a line break still counts as a line.
    if (!parcial.empty()) linhas_.push_back(parcial);
    terminouSaida_ = true;
    mudou_.notify_all();
  });
}

ProcessoFilho::~ProcessoFilho() {
  Encerrar();
}

std::optional<std::string> ProcessoFilho::AguardarLinha(const std::string& prefixo,
                                                        std::chrono::milliseconds prazo) {
  std::unique_lock trava(mutex_);
  std::optional<std::string> achada;
  // The search starts from the first line each time, so a line that came before the call is found,
  // and asking twice gives the same line. The end of the output stops the wait early, with no
  // value.
  mudou_.wait_for(trava, prazo, [&]() {
    for (const std::string& l : linhas_) {
      if (l.rfind(prefixo, 0) == 0) {
        achada = l;
        return true;
      }
    }
    return terminouSaida_;
  });
  return achada;
}

std::vector<std::string> ProcessoFilho::Linhas() {
  std::lock_guard trava(mutex_);
  return linhas_;
}

int ProcessoFilho::Encerrar(std::chrono::milliseconds prazo) {
  // A second call, such as the destructor's after an explicit one, must not signal or reap a
  // process number that may by now belong to another program.
  if (status_) return *status_;
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    const auto limite = std::chrono::steady_clock::now() + prazo;
    pid_t r = 0;
    // waitpid with WNOHANG gives 0 while the program still runs, so r == 0 after the loop means
    // that SIGTERM was not enough in time.
    while ((r = waitpid(pid_, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (r == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    status_ = StatusDeSaida(status);
  }
  // The reader uses `saida_` until the output ends, so it is joined before the descriptor is
  // closed.
  if (leitor_.joinable()) leitor_.join();
  if (saida_ >= 0) close(saida_);
  saida_ = -1;
  return status_.value_or(-1);
}

Execucao Executar(const std::vector<std::string>& argumentos,
                  const std::vector<std::string>& ambiente) {
  int leitura = -1;
  const int pid = Iniciar(argumentos, ambiente, leitura);
  Execucao e;
  char bloco[4096];
  ssize_t n;
  // Reading comes before waitpid: a program with more output than the pipe holds would block on
  // writing and never exit.
  while ((n = read(leitura, bloco, sizeof bloco)) > 0)
    e.saida.append(bloco, static_cast<std::size_t>(n));
  close(leitura);
  int status = 0;
  waitpid(pid, &status, 0);
  e.status = StatusDeSaida(status);
  return e;
}

}  // namespace kelmora::testing
