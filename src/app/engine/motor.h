#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/engine/controlador.h"

// The engine: one thread that owns the controller (its main connection, record sets and
// polling switch) and runs, one at a time, the start-up, the polling ticks and the operator's
// commands posted from the front end. A command posted while a tick runs waits for it, so two
// cycles never share RMDPedido; a tick comes one polling interval after the switch went on,
// which the tick itself does when it ends. In the pauses between them it advances a backup of
// the local database one bounded step at a time (AgendaDeCopias), and after a command it
// recovers a store that the command found damaged.
namespace kelmora::app {

class Motor {
 public:
  Motor(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes);
  ~Motor();
  Motor(const Motor&) = delete;
  Motor& operator=(const Motor&) = delete;

  // Starts the thread: window creation and first activation, then polling.
  void Iniciar();
  // Asks the thread to end after its current step (a polling cycle ends after the tickets being
  // printed) and waits for it.
  void Parar();
  // The program is ending: a polling cycle under way ends after the tickets being printed, so a
  // command posted now (the exit's last log line) runs soon after. Returns at once.
  void PedirParada();
  bool Parado() const;

  // Runs `comando` on the engine thread, after whatever runs now; the future holds its result
  // (or its exception).
  template <typename Funcao>
  auto Executar(Funcao comando) -> std::future<decltype(comando(std::declval<Controlador&>()))> {
    using Resultado = decltype(comando(std::declval<Controlador&>()));
    auto tarefa = std::make_shared<std::packaged_task<Resultado(Controlador&)>>(std::move(comando));
    auto futuro = tarefa->get_future();
    Postar([tarefa](Controlador& c) { (*tarefa)(c); });
    return futuro;
  }

  // Called on the engine thread after every tick, with the number of ticks run so far.
  void AoFimDoTick(std::function<void(int)> observador);
  // What the last tick could not write to the local database, if anything (a program that
  // stops then says it failed).
  std::optional<std::string> GravacaoRecusadaNoUltimoTick() const;

 private:
  void Postar(std::function<void(Controlador&)> comando);
  void Laco();

  std::unique_ptr<Controlador> controlador_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable acordar_;
  std::deque<std::function<void(Controlador&)>> fila_;
  bool parar_ = false;
  bool parado_ = false;
  std::function<void(int)> aoFimDoTick_;
  int ticks_ = 0;
  std::optional<std::string> gravacaoRecusada_;
};

}  // namespace kelmora::app
