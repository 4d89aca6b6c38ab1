#pragma once

#include "printing/pos_printer_class.h"

namespace kelmora::printing {

// Daruma. Until the printer is configured at activation, its initialisation carries the
// configuration string first.
class TEscDaruma : public TPosPrinterClass {
 public:
  explicit TEscDaruma(TPosPrinterEstado& driver);

  // Set by the configuration at activation (serial and network ports).
  bool Configurado = false;

  std::string ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) override;
  std::string ComandoQrCode(std::string_view dados) override;
  bool CabeNoQrCode(std::string_view dados) const override;
  bool CabeNoCodBarras(std::string_view codigo) const override;
  std::string ComandoGaveta(int gaveta) override;
  std::string ComandoInicializa() override;

  // ESC 0xC6 + thirty "X" + "1" + nine "X".
  static std::string StringConfiguracao();
};

}  // namespace kelmora::printing
