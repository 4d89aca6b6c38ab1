/*
 * Turns a host and port into endpoints, at once when both are numeric and otherwise through a
 * detached thread. Caller and thread share one heap-held record: the thread fills it under the
 * mutex and signals, and the caller waits on it until the deadline.
 */
#include "printing/resolver_com_prazo.h"

#include <charconv>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kelmora::printing {

namespace {

// Held by shared_ptr on both sides, so a thread that answers after the caller gave up still writes
// to live memory.
struct Consulta {
  std::mutex mutex;
  std::condition_variable pronta;
  bool respondida = false;
  std::vector<asio::ip::tcp::endpoint> destinos;
  std::error_code erro;
};

// The whole text must be a number that fits 16 bits: "9100" passes, while "9100x" and "70000" do
// not.
bool NumeroDaPorta(const std::string& porta, unsigned short& numero) {
  const char* fim = porta.data() + porta.size();
  const auto [ponteiro, erro] = std::from_chars(porta.data(), fim, numero);
  return erro == std::errc() && ponteiro == fim && !porta.empty();
}

}  // namespace

std::vector<asio::ip::tcp::endpoint> ResolverComPrazo(const std::string& endereco,
                                                      const std::string& porta,
                                                      std::chrono::steady_clock::time_point limite,
                                                      std::error_code& erro) {
  erro.clear();
  unsigned short numero = 0;
  std::error_code naoNumerico;
  const asio::ip::address ip = asio::ip::make_address(endereco, naoNumerico);
  if (!naoNumerico && NumeroDaPorta(porta, numero)) {
    return {asio::ip::tcp::endpoint(ip, numero)};
  }

  auto consulta = std::make_shared<Consulta>();
  try {
    // The strings are captured by value because the thread may outlive the caller's references.
    std::thread([consulta, endereco, porta] {
      std::vector<asio::ip::tcp::endpoint> destinos;
      std::error_code resultado;
      try {
        asio::io_context io;
        asio::ip::tcp::resolver resolvedor(io);
        for (const auto& item : resolvedor.resolve(endereco, porta, resultado)) {
          destinos.push_back(item.endpoint());
        }
      } catch (const std::system_error& e) {
        resultado = e.code();
      }
      const std::lock_guard trava(consulta->mutex);
      consulta->destinos = std::move(destinos);
      consulta->erro = resultado;
      consulta->respondida = true;
      consulta->pronta.notify_all();
    }).detach();
  } catch (const std::system_error& e) {
    erro = e.code();
    return {};
  }
  std::unique_lock trava(consulta->mutex);
  // The predicate covers spurious wake-ups and an answer that came before the wait began.
  if (!consulta->pronta.wait_until(trava, limite, [&] { return consulta->respondida; })) {
    erro = asio::error::timed_out;
    return {};
  }
  erro = consulta->erro;
  // An empty answer becomes an error, so a clear `erro` means at least one endpoint.
  if (!erro && consulta->destinos.empty()) erro = asio::error::host_not_found;
  return std::move(consulta->destinos);
}

}  // namespace kelmora::printing
