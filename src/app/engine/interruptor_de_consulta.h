#pragma once

#include <chrono>
#include <cstdint>

// The polling switch: whether the engine runs a polling cycle one interval after the switch
// went on. A cycle switches it off while it runs and on again when it ends, so cycles never
// overlap and the next one comes one whole interval after the end of the previous one.
namespace kelmora::app {

class InterruptorDeConsulta {
 public:
  void Ligar() {
    if (ligado_) return;
    ligado_ = true;
    ++geracao_;
  }
  void Desligar() { ligado_ = false; }
  bool Ligado() const { return ligado_; }

  // A new interval restarts a running countdown.
  void DefinirIntervalo(std::chrono::milliseconds intervalo) {
    intervalo_ = intervalo;
    if (ligado_) ++geracao_;
  }
  std::chrono::milliseconds Intervalo() const { return intervalo_; }
  // Changes every time the switch goes on or its interval changes while on: the engine
  // counts the interval down anew.
  std::uint64_t Geracao() const { return geracao_; }

 private:
  bool ligado_ = false;
  std::chrono::milliseconds intervalo_{30000};
  std::uint64_t geracao_ = 0;
};

}  // namespace kelmora::app
