#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

// The lanes of a batch of print jobs: one per printer, each running its printer's jobs in the
// order they were given, on a thread of its own, so that a printer that is slow, switched off
// or stalled never holds another printer's tickets, and a busy batch takes about as long as its
// busiest printer. What follows each job (marking, confirming, the alerts) runs on the caller's
// thread as each job ends, inside Concluir: the jobs touch neither the database nor the working
// record sets.
//
// A printer whose connection failed (refused, unanswered, reset) is not tried again in the same
// polling cycle: its other jobs end at once as not tried, so a switched-off printer costs one
// connection deadline per cycle, not one per ticket. A stop (the program ending) or Cancelar
// lets the jobs under way end and starts no other.
namespace kelmora::dispatch {

struct ResultadoDoTrabalho {
  enum class Situacao {
    Impresso,    // the printer kept it
    Falhou,      // tried, and it did not print
    NaoTentado,  // its printer's connection failed earlier in this cycle
    Cancelado,   // printing stopped before it started
  };
  Situacao situacao = Situacao::Falhou;
  // What stopped it; for a job not tried, what the failed connection said.
  std::string erro;
  // The printer's status complaint.
  std::string status;
  // The printer could not be reached.
  bool falhaDeConexao = false;

  bool Impresso() const { return situacao == Situacao::Impresso; }
};

class FilasDeImpressao {
 public:
  // Runs off the caller's thread: it must own copies of everything it reads.
  using Trabalho = std::function<ResultadoDoTrabalho()>;
  // Runs on the caller's thread, in Concluir, with the job's result.
  using AoTerminar = std::function<void(const ResultadoDoTrabalho&)>;

  // The printers (by ChaveDaImpressora) whose connection failed in a polling cycle, with the
  // failure, which their jobs not tried repeat.
  using SemConexao = std::map<std::string, ResultadoDoTrabalho>;

  // `parada` (may be null) is set when the program is ending. `semConexao` holds the printers
  // whose connection failed earlier in the polling cycle; the batch adds those that fail in it.
  FilasDeImpressao(const std::atomic<bool>* parada, SemConexao& semConexao);
  // Cancels what has not started and waits for the jobs under way.
  ~FilasDeImpressao();
  FilasDeImpressao(const FilasDeImpressao&) = delete;
  FilasDeImpressao& operator=(const FilasDeImpressao&) = delete;

  // Queues `trabalho` on the lane of the printer `porta` (its port text); it may start at once.
  void Enfileirar(std::string_view porta, Trabalho trabalho, AoTerminar aoTerminar);
  // Runs each job's AoTerminar as the job ends, until every queued job has ended. An exception
  // from one AoTerminar does not keep the others from running; the first is raised at the end.
  void Concluir();
  // No job starts from now on; the ones under way end as they would.
  void Cancelar();

 private:
  struct Item {
    Trabalho trabalho;
    AoTerminar aoTerminar;
  };
  struct Fila {
    std::deque<Item> itens;
    std::thread thread;
    // The result of the failed connection that closes this printer for the cycle.
    std::unique_ptr<ResultadoDoTrabalho> semConexao;
  };
  struct Terminado {
    AoTerminar aoTerminar;
    ResultadoDoTrabalho resultado;
  };

  void Executar(Fila& fila);
  bool Parando() const;
  void Encerrar() noexcept;

  const std::atomic<bool>* parada_;
  SemConexao& semConexao_;
  std::mutex mutex_;
  std::condition_variable mudou_;
  std::map<std::string, Fila> filas_;
  std::deque<Terminado> terminados_;
  std::size_t emAndamento_ = 0;
  bool fechado_ = false;
  bool cancelado_ = false;
};

// The lane a port text belongs to: the same printer whatever the spelling ("TCP:10.0.0.5" and
// "tcp:10.0.0.5:9100", "RAW:Cozinha" and "raw:cozinha").
std::string ChaveDaImpressora(std::string_view porta);

}  // namespace kelmora::dispatch
