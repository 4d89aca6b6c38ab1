#pragma once

#include "printing/pos_printer_class.h"

namespace kelmora::printing {

// Epson ESC/POS. Its font command describes the whole resulting font (ESC ! n), so it is built
// from the driver's font flags rather than from a single table field.
class TEscPosEpson : public TPosPrinterClass {
 public:
  explicit TEscPosEpson(TPosPrinterEstado& driver);

  std::string ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo) override;
  std::string ComandoQrCode(std::string_view dados) override;
  bool CabeNoQrCode(std::string_view dados) const override;
  bool CabeNoCodBarras(std::string_view codigo) const override;
  std::string ComandoPaginaCodigo(TPaginaDeCodigo pagina) override;
  std::string ComandoGaveta(int gaveta) override;
  std::string ComandoFonte(TFonteFlag flag, bool ligar) override;
  std::string ComandoConfiguraModoPagina() override;
  std::string ComandoPosicionaModoPagina(int esquerda, int topo) override;
  std::string ComandoLogo() override;
};

// GS k m n d (ESC/POS bar code, function B), preceded by the width, height and text-position
// settings; empty for the kinds the protocol lacks. Shared with the Bematech and Elgin sets.
// Whether GS k's one-byte length carries `codigo` in every bar code kind.
bool CabeNoGsK(std::string_view codigo);
std::string CodBarrasGsK(TTipoCodigoBarras tipo, std::string_view codigo,
                         const TConfigBarras& config);

}  // namespace kelmora::printing
