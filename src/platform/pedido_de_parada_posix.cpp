#include <signal.h>

#include <atomic>
#include <thread>

#include "platform/pedido_de_parada.h"

namespace kelmora::platform {

namespace {

// Set from a signal handler: a lock-free atomic flag is all such a handler may touch.
std::atomic<bool> pedido{false};

void AoSinal(int) {
  pedido.store(true);
}

}  // namespace

void InstalarPedidoDeParada() {
  struct sigaction acao {};
  acao.sa_handler = AoSinal;
  sigemptyset(&acao.sa_mask);
  sigaction(SIGINT, &acao, nullptr);
  sigaction(SIGTERM, &acao, nullptr);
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
