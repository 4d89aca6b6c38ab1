#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/pedido_de_parada.h"

namespace kelmora::platform {

namespace {

std::atomic<bool> pedido{false};

// Ctrl+C and Ctrl+Break only ask: the program goes on until the main thread has stopped the
// engine. For the console window closing, the user logging off and the system shutting down,
// Windows ends the process as soon as this handler returns (or after its own time-out, about five
// seconds), so the handler holds on while the main thread stops the engine; the process ending
// from the main thread ends this wait too. The bound keeps it below what Windows allows anyway.
BOOL WINAPI AoEventoDoConsole(DWORD evento) {
  pedido.store(true);
  if (evento == CTRL_CLOSE_EVENT || evento == CTRL_LOGOFF_EVENT || evento == CTRL_SHUTDOWN_EVENT) {
    Sleep(10000);
  }
  return TRUE;
}

}  // namespace

void InstalarPedidoDeParada() {
  SetConsoleCtrlHandler(AoEventoDoConsole, TRUE);
}

void PedirParada() {
  pedido.store(true);
}

bool AguardarPedidoDeParada(std::chrono::milliseconds espera) {
  const auto fim = std::chrono::steady_clock::now() + espera;
  while (!pedido.load()) {
    if (std::chrono::steady_clock::now() >= fim) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kelmora::platform
