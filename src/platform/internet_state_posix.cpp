/*
 * Answers from the list of network interfaces without sending anything: one that passes the test
 * ends the scan, and a local service skips it.
 */
#include <ifaddrs.h>
#include <net/if.h>

#include "platform/internet_state.h"

namespace kelmora::platform {

namespace {

class EstadoPosix final : public InternetState {
 public:
  explicit EstadoPosix(bool servicoLocal) : servicoLocal_(servicoLocal) {}

  bool TemConexaoInternet() const override {
    if (servicoLocal_) return true;
    ifaddrs* lista = nullptr;
    if (getifaddrs(&lista) != 0) return true;  // cannot tell: let the request find out
    bool conectado = false;
    for (const ifaddrs* i = lista; i != nullptr && !conectado; i = i->ifa_next) {
      const unsigned flags = i->ifa_flags;
      // ifa_addr is null for an entry without an address. The loopback interface is normally up
      // and running too, so without the last test a machine with no network would count as
      // connected.
      conectado = i->ifa_addr != nullptr && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
                  !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(lista);
    return conectado;
  }

 private:
  bool servicoLocal_;
};

}  // namespace

std::unique_ptr<InternetState> CriarEstadoDaInternet(bool servicoLocal) {
  return std::make_unique<EstadoPosix>(servicoLocal);
}

}  // namespace kelmora::platform
