#pragma once

#include <optional>

#include "app/engine/estado_do_controlador.h"
#include "app/engine/vista.h"

// The operator's views and what showing each one does to polling: the settings and the two
// printed histories pause it (a history also loads its list), the pending comandas and the log
// resume it, the pending orders leave it as it is. Each switch is logged as the operator's
// click, with the step and label support technicians know from the window. A view that keeps
// polling on tells when the next cycle comes.
namespace kelmora::app {

void MostrarVista(EstadoDoControlador& estado, Vista vista);

// What showing `vista` does to polling: true switches it on, false pauses it (the settings and
// the printed histories), none leaves it as it was.
std::optional<bool> ConsultaLigadaPelaVista(Vista vista);

// The status line between two cycles: "Aguardando próxima consulta (HH:MM:SS)".
void AnunciarProximaConsulta(EstadoDoControlador& estado, const platform::LocalDateTime& quando);

// The window went out of sight (into the notification area, minimised): printing never stays
// paused unseen. When polling is off and the system is configured (a view that pauses it was
// left on screen, or the error dialog of an alert went with the window), the pending comandas
// view is shown, which switches polling on.
void JanelaEscondida(EstadoDoControlador& estado);

}  // namespace kelmora::app
