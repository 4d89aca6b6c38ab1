#include <windows.h>

#include <atomic>
#include <thread>

#include "platform/pedido_de_parada.h"

namespace kelmora::platform {

namespace {

std::atomic<bool> pedido{false};

BOOL WINAPI AoEventoDoConsole(DWORD) {
  pedido.store(true);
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
