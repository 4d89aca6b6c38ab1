#pragma once

#include "app/engine/estado_do_controlador.h"
#include "app/engine/vista.h"

// The operator's views and what showing each one does to polling: the settings and the two
// printed histories pause it (a history also loads its list), the pending comandas and the log
// resume it, the pending orders leave it as it is. Each switch is logged as the operator's
// click, with the step and label support technicians know from the window.
namespace kelmora::app {

void MostrarVista(EstadoDoControlador& estado, Vista vista);

}  // namespace kelmora::app
