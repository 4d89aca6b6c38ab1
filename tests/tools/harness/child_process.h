#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kelmora::testing {

// A program run by a test: its standard output is read line by line in the background (so it
// never blocks on a full pipe) and the test can wait for a line. Ended with SIGTERM (then
// SIGKILL) when the object goes.
class ProcessoFilho {
 public:
  // `ambiente`: "NAME=value" entries added to this process's environment.
  ProcessoFilho(const std::vector<std::string>& argumentos,
                const std::vector<std::string>& ambiente = {});
  ~ProcessoFilho();
  ProcessoFilho(const ProcessoFilho&) = delete;
  ProcessoFilho& operator=(const ProcessoFilho&) = delete;

  // The first output line that starts with `prefixo`, waiting up to `prazo`.
  std::optional<std::string> AguardarLinha(const std::string& prefixo,
                                           std::chrono::milliseconds prazo);
  std::vector<std::string> Linhas();
  // Ends the program and returns its exit status (or -signal).
  int Encerrar(std::chrono::milliseconds prazo = std::chrono::seconds(10));
  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
  int saida_ = -1;
  std::thread leitor_;
  std::mutex mutex_;
  std::condition_variable mudou_;
  std::vector<std::string> linhas_;
  bool terminouSaida_ = false;
  std::optional<int> status_;
};

// Runs a program to its end: exit status and standard output.
struct Execucao {
  int status = -1;
  std::string saida;
};
Execucao Executar(const std::vector<std::string>& argumentos,
                  const std::vector<std::string>& ambiente = {});

}  // namespace kelmora::testing
