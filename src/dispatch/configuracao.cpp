/*
 * Maps the receipt printer model named in the settings to its command set by exact, case-sensitive
 * comparison, so "epson" gives nullopt while "Epson" matches.
 */
#include "dispatch/configuracao.h"

namespace kelmora::dispatch {

std::optional<printing::TPosPrinterModelo> ModeloDoRecibo(std::string_view modelo) {
  using printing::TPosPrinterModelo;
  if (modelo == "Bematech") return TPosPrinterModelo::ppEscBematech;
  if (modelo == "Epson") return TPosPrinterModelo::ppEscPosEpson;
  if (modelo == "Elgin") return TPosPrinterModelo::ppEscVox;
  if (modelo == "Sweda") return TPosPrinterModelo::ppEscPosEpson;
  return std::nullopt;
}

}  // namespace kelmora::dispatch
