#pragma once

#include "printing/pos_printer_class.h"

namespace kelmora::printing {

// Bematech (ESC/Bematech). Its initialisation puts the printer in ESC/Bematech mode first.
class TEscBematech : public TPosPrinterClass {
 public:
  explicit TEscBematech(TPosPrinterEstado& driver);

  std::string ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) override;
  std::string ComandoQrCode(std::string_view dados) override;
  bool CabeNoQrCode(std::string_view dados) const override;
  bool CabeNoCodBarras(std::string_view codigo) const override;
  std::string ComandoPaginaCodigo(TPaginaDeCodigo pagina) override;
  std::string ComandoGaveta(int gaveta) override;
  std::string ComandoInicializa() override;
};

// Elgin: the Bematech table and builders, with its own QR code command.
class TEscElgin : public TEscBematech {
 public:
  explicit TEscElgin(TPosPrinterEstado& driver);

  std::string ComandoQrCode(std::string_view dados) override;
  bool CabeNoQrCode(std::string_view dados) const override;
};

}  // namespace kelmora::printing
