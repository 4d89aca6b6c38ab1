/*
 * Prepares a ticket file for rendering: one function loads fixed driver settings into the shared
 * `estado`, the other normalises the text and applies the model's adjustment.
 * ConfigurarDriverDoFormulario has to run first, since it would overwrite the 0 Bematech gets in
 * LinhasEntreCupons.
 */
#include "printing/texto_do_trabalho.h"

#include "printing/separar_linhas.h"

namespace kelmora::printing {

void ConfigurarDriverDoFormulario(TPosPrinterEstado& estado) {
  estado.ColunasFonteNormal = 42;
  estado.LinhasEntreCupons = 3;
  estado.ConfigQRCode.SetTipo(2);
  estado.ConfigQRCode.SetLarguraModulo(4);
  estado.ConfigQRCode.SetErrorLevel(0);
}

std::string TextoDoTrabalho(std::string_view arquivo, TPosPrinterModelo modelo,
                            TPosPrinterEstado& estado) {
  std::string texto = NormalizarLinhas(arquivo);
  if (modelo == TPosPrinterModelo::ppEscDaruma) {
    texto += "\r\n\r\n\r\n\r\n";
  } else if (modelo == TPosPrinterModelo::ppEscBematech) {
    estado.LinhasEntreCupons = 0;
  }
  return texto;
}

}  // namespace kelmora::printing
