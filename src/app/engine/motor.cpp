/*
 * Runs the controller on a thread of its own, in a loop that sleeps until a stop, a queued
 * command, a due tick or the next backup step. Other threads reach the controller by queueing
 * functions; the one direct call is the stop request. The mutex guards the queue, the stop flags
 * and the last tick's results, and is released while a command, cycle or backup step runs.
 */
#include "app/engine/motor.h"

#include <algorithm>

#include "app/engine/recuperar_banco.h"

namespace kelmora::app {

Motor::Motor(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes)
    : controlador_(std::make_unique<Controlador>(std::move(dependencias), std::move(opcoes))) {}

Motor::~Motor() {
  Parar();
}

void Motor::Iniciar() {
  thread_ = std::thread([this] { Laco(); });
}

void Motor::PedirParada() {
  controlador_->PedirParada();
}

void Motor::Parar() {
  PedirParada();
  {
    // Set under the mutex, so the loop cannot miss the wake-up between testing its condition and
    // going to sleep.
    std::lock_guard trava(mutex_);
    parar_ = true;
  }
  acordar_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool Motor::Parado() const {
  std::lock_guard trava(mutex_);
  return parado_;
}

std::optional<std::string> Motor::GravacaoRecusadaNoUltimoTick() const {
  std::lock_guard trava(mutex_);
  return gravacaoRecusada_;
}

void Motor::AoFimDoTick(std::function<void(int)> observador) {
  std::lock_guard trava(mutex_);
  aoFimDoTick_ = std::move(observador);
}

void Motor::Postar(std::function<void(Controlador&)> comando) {
  {
    std::lock_guard trava(mutex_);
    fila_.push_back(std::move(comando));
  }
  acordar_.notify_all();
}

void Motor::Laco() {
  using Relogio = std::chrono::steady_clock;
  Controlador& c = *controlador_;
  // Steps report their own errors; whatever still escapes one is reported here and the
  // engine goes on.
  const auto protegido = [&c](const char* passo, const auto& passoDoMotor) {
    try {
      passoDoMotor();
    } catch (const std::exception& e) {
      c.Consulta().ErroInesperado(passo, e.what());
    }
  };
  // When the first step leaves the form marked open, the second returns at once; otherwise it does
  // the initial check.
  protegido("FormCreate", [&c] { c.Consulta().AbrirSistema(); });
  protegido("FormActivate", [&c] { c.Consulta().VerificarDadosIniciais(); });

  std::uint64_t geracaoVista = 0;
  Relogio::time_point proximoTick = Relogio::time_point::max();
  for (;;) {
    // The switch went on (or its interval changed) since last seen: count down anew.
    const InterruptorDeConsulta& interruptor = c.Interruptor();
    if (!interruptor.Ligado()) {
      proximoTick = Relogio::time_point::max();
      c.Estado().proximaConsulta.reset();
    } else if (interruptor.Geracao() != geracaoVista) {
      geracaoVista = interruptor.Geracao();
      proximoTick = Relogio::now() + interruptor.Intervalo();
      protegido("TimerRefreshTimer",
                [&c, &interruptor] { c.AguardarProximaConsulta(interruptor.Intervalo()); });
    }

    // A backup under way takes the pauses, one bounded step at a time.
    const bool trabalho = c.Copias().TemTrabalho();
    Relogio::time_point limite = proximoTick;
    // Shortens the sleep but not the tick: with a tick due in 30 s and a backup wait of 1 s, the
    // loop wakes after 1 s with no command or tick and runs one backup step.
    if (trabalho) limite = std::min(limite, Relogio::now() + c.Copias().Espera());

    std::function<void(Controlador&)> comando;
    bool tick = false;
    {
      std::unique_lock trava(mutex_);
      const auto pronto = [&] { return parar_ || !fila_.empty() || Relogio::now() >= proximoTick; };
      if (limite == Relogio::time_point::max()) {
        acordar_.wait(trava, pronto);
      } else {
        acordar_.wait_until(trava, limite, pronto);
      }
      // Tested before the queue: commands still waiting at a stop are not run.
      if (parar_) break;
      if (!fila_.empty()) {
        comando = std::move(fila_.front());
        fila_.pop_front();
      } else {
        tick = Relogio::now() >= proximoTick;
      }
    }
    if (comando) {
      // Not wrapped in protegido: a command from Executar keeps its exception in its future.
      comando(c);
      protegido(kPassoRecuperarBanco, [&c] { RecuperarSeDanificado(c.Estado()); });
    } else if (tick) {
      // The cycle switches polling back on, and the new generation sets the next deadline.
      proximoTick = Relogio::time_point::max();
      protegido("TimerRefreshTimer", [&c] { c.Consulta().ExecutarCiclo(); });
      std::function<void(int)> observador;
      {
        std::lock_guard trava(mutex_);
        ++ticks_;
        gravacaoRecusada_ = c.Estado().gravacaoRecusada;
        // Copied so it runs without the mutex, which the getters lock too.
        observador = aoFimDoTick_;
      }
      if (observador) observador(ticks_);
    } else if (trabalho) {
      protegido(kPassoCopiaDeSeguranca, [&c] { c.Copias().Trabalhar(); });
    }
  }
  std::lock_guard trava(mutex_);
  parado_ = true;
}

}  // namespace kelmora::app
