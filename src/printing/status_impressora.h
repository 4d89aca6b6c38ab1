#pragma once

#include <cstdint>
#include <string>

// The printer status set: what a status read found, as bits of a 16-bit word. An empty set
// means the printer is fit to print.
namespace kelmora::printing {

enum class TStatusFlag : int {
  stErro = 0,
  stApenasEscrita = 1,  // the port cannot be read
  stPoucoPapel = 2,
  stSemPapel = 3,
  stGavetaAberta = 4,
  stImprimindo = 5,
  stOffLine = 6,
  stTampaAberta = 7,
  stErroLeitura = 8,  // the status read itself failed
  stSlip = 9,
  stMICR = 10,
  stAguardandoSlip = 11,
  stTOF = 12,
  stBOF = 13,
};

class TStatusImpressora {
 public:
  constexpr TStatusImpressora() = default;
  constexpr explicit TStatusImpressora(uint16_t bits) : bits_(bits) {}
  constexpr bool Tem(TStatusFlag f) const { return (bits_ & Bit(f)) != 0; }
  constexpr void Incluir(TStatusFlag f) { bits_ = static_cast<uint16_t>(bits_ | Bit(f)); }
  constexpr bool Vazio() const { return bits_ == 0; }
  constexpr uint16_t Bits() const { return bits_; }
  constexpr bool operator==(const TStatusImpressora&) const = default;

  static constexpr uint16_t Bit(TStatusFlag f) {
    return static_cast<uint16_t>(1u << static_cast<unsigned>(f));
  }

 private:
  uint16_t bits_ = 0;
};

// "stErro", "stSemPapel" ...
const char* NomeDoStatus(TStatusFlag flag);
// The names of the flags in the set, in bit order, separated by ", "; empty for a fit printer.
std::string NomesDosStatus(TStatusImpressora status);

}  // namespace kelmora::printing
