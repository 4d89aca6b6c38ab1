/*
 * Answers from WinINet's connected state, or with true at once when the service is local.
 */
#include <windows.h>
#include <wininet.h>

#include "platform/internet_state.h"

namespace kelmora::platform {

namespace {

class EstadoWin32 final : public InternetState {
 public:
  explicit EstadoWin32(bool servicoLocal) : servicoLocal_(servicoLocal) {}
  bool TemConexaoInternet() const override {
    if (servicoLocal_) return true;
    DWORD flags = 0;
    // The answer is the return value; flags only receives the kind of connection and is not read.
    return InternetGetConnectedState(&flags, 0) != FALSE;
  }

 private:
  bool servicoLocal_;
};

}  // namespace

std::unique_ptr<InternetState> CriarEstadoDaInternet(bool servicoLocal) {
  return std::make_unique<EstadoWin32>(servicoLocal);
}

}  // namespace kelmora::platform
