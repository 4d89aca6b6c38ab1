#pragma once

#include <memory>

// The operating system's answer to "is this workstation connected?", asked before every
// download so that a shop without internet gets one clear alert instead of failed requests.
namespace kelmora::platform {

class InternetState {
 public:
  virtual ~InternetState() = default;
  virtual bool TemConexaoInternet() const = 0;
};

// Windows: the internet functions' connected state. Elsewhere: whether a network interface
// other than loopback is up and has an address, or, when the service itself is on this machine
// (a loopback base address), always true.
std::unique_ptr<InternetState> CriarEstadoDaInternet(bool servicoLocal);

}  // namespace kelmora::platform
