#pragma once

#include <filesystem>
#include <string_view>

#include "platform/regional_formats.h"
#include "printing/f_impressao_pedidos.h"
#include "printing/linhas_arquivo_pedido.h"
#include "printing/linhas_impressao_pedido.h"

// The ticket form's layouts and their entry points: each lays its ticket out into a work file
// of the temp folder (ANSI code page, CR LF lines, replacing what was there) and prints that
// file with the form's print job.
namespace kelmora::printing {

inline constexpr const char* kArquivoImpressaoPedido = "ImpressaoPedido.txt";
inline constexpr const char* kArquivoPedidoDelivery = "PedidoDelivery.txt";

// The kitchen ticket's work file. Throws when it cannot be written.
std::filesystem::path MontaImpressaoPedido(const AmbienteDoFormulario& ambiente,
                                           const DadosImpressaoPedido& pedido,
                                           const platform::RegionalFormats& formatos);

// The four model entry points of the kitchen ticket. Elgin kitchen printers are driven with
// the Epson command set.
enum class EntradaDoPedido { Epson, Bematech, Daruma, Elgin };
TPosPrinterModelo ModeloDaEntrada(EntradaDoPedido entrada);

// Lays the ticket out and, when its work file exists, prints it once per copy on the form's
// printer. The outcome is in the form's result fields.
void ImpressaoPedido(TfImpressaoPedidos& formulario, const AmbienteDoFormulario& ambiente,
                     const DadosImpressaoPedido& pedido, EntradaDoPedido entrada,
                     const platform::RegionalFormats& formatos, int copias = 1);

// The delivery receipt's work file. Logs "Inicio", "Except : " on an error (the file may then
// be incomplete) and "Termino"; never throws. An earlier receipt's file is removed first, so a
// receipt that cannot be written never prints someone else's.
std::filesystem::path MontaArquivoPedido(const AmbienteDoFormulario& ambiente,
                                         const DadosArquivoPedido& recibo,
                                         const AmbienteDoRecibo& ambienteDoRecibo);

}  // namespace kelmora::printing
