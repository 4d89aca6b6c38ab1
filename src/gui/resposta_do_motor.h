#pragma once

#include <QMetaObject>
#include <QObject>
#include <utility>

#include "app/engine/motor.h"

// A window's request to the engine with an answer: `trabalho` runs on the engine thread, after
// whatever runs there now, and `resposta` runs with its result on `alvo`'s thread through a
// queued call, so the window never waits. `trabalho` catches its own errors and turns them into
// its result. The engine is stopped before its windows are destroyed (an answer for a
// destroyed `alvo` is dropped by Qt).
namespace kelmora::gui {

template <typename Trabalho, typename Resposta>
void PedirAoMotor(app::Motor& motor, QObject* alvo, Trabalho trabalho, Resposta resposta) {
  motor.Executar([alvo, trabalho = std::move(trabalho),
                  resposta = std::move(resposta)](app::Controlador& c) mutable {
    auto resultado = trabalho(c);
    QMetaObject::invokeMethod(
        alvo, [resposta, resultado = std::move(resultado)]() mutable { resposta(resultado); },
        Qt::QueuedConnection);
  });
}

}  // namespace kelmora::gui
