/*
 * Turns status flags into their names, one at a time or as a list for a whole set.
 */
#include "printing/status_impressora.h"

namespace kelmora::printing {

const char* NomeDoStatus(TStatusFlag flag) {
  switch (flag) {
    case TStatusFlag::stErro:
      return "stErro";
    case TStatusFlag::stApenasEscrita:
      return "stApenasEscrita";
    case TStatusFlag::stPoucoPapel:
      return "stPoucoPapel";
    case TStatusFlag::stSemPapel:
      return "stSemPapel";
    case TStatusFlag::stGavetaAberta:
      return "stGavetaAberta";
    case TStatusFlag::stImprimindo:
      return "stImprimindo";
    case TStatusFlag::stOffLine:
      return "stOffLine";
    case TStatusFlag::stTampaAberta:
      return "stTampaAberta";
    case TStatusFlag::stErroLeitura:
      return "stErroLeitura";
    case TStatusFlag::stSlip:
      return "stSlip";
    case TStatusFlag::stMICR:
      return "stMICR";
    case TStatusFlag::stAguardandoSlip:
      return "stAguardandoSlip";
    case TStatusFlag::stTOF:
      return "stTOF";
    case TStatusFlag::stBOF:
      return "stBOF";
  }
  // Reached only by a value that is no declared flag. The switch has no default, so compilers can
  // warn when a new flag lacks a case.
  return "";
}

std::string NomesDosStatus(TStatusImpressora status) {
  std::string nomes;
  // stBOF must remain the highest flag, or the loop bound has to move with it; bits 14 and 15 are
  // not looked at. Bits 0x0009 give "stErro, stSemPapel".
  for (int bit = 0; bit <= static_cast<int>(TStatusFlag::stBOF); ++bit) {
    const auto flag = static_cast<TStatusFlag>(bit);
    if (!status.Tem(flag)) continue;
    if (!nomes.empty()) nomes += ", ";
    nomes += NomeDoStatus(flag);
  }
  return nomes;
}

}  // namespace kelmora::printing
