#pragma once

#include <chrono>

// The request to end the program: SIGINT and SIGTERM off Windows, Ctrl+C, Ctrl+Break and the
// console window closing on Windows, or the program itself. The front end's main thread waits
// for it and then stops the engine between two steps.
namespace kelmora::platform {

void InstalarPedidoDeParada();
void PedirParada();
// Waits up to `espera` for a request; true when one came.
bool AguardarPedidoDeParada(std::chrono::milliseconds espera);

}  // namespace kelmora::platform
