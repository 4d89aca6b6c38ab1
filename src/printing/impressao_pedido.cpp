/*
 * Turns ticket data into ANSI work files and, for the kitchen ticket, prints the result. Both
 * layouts take the same path: lines, one byte string with CR LF ends, then a file of fixed name in
 * the temp folder. Since the names are fixed, a later ticket of the same kind replaces the file,
 * so each must be printed or read before the next is laid out. A kitchen ticket that cannot be
 * written throws to the caller, while a receipt failure is only logged.
 */
#include "printing/impressao_pedido.h"

#include <fstream>
#include <stdexcept>

namespace kelmora::printing {

namespace {

// Every line gets its CR LF, the last one too: "A" and "B" become the six bytes A CR LF B CR LF.
// No lines give an empty file.
std::string TextoDoArquivo(const std::vector<std::string>& linhas,
                           const platform::CodePageConverter& paginas) {
  std::string texto;
  for (const std::string& linha : linhas) {
    texto += paginas.Utf8ParaAnsi(linha);
    texto += "\r\n";
  }
  return texto;
}

void Gravar(const std::filesystem::path& arquivo, const std::string& bytes) {
  // Binary mode keeps the CR LF already in the bytes from being expanded again on Windows.
  std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
  if (!saida) throw std::runtime_error("Não foi possível criar o arquivo " + arquivo.string());
  saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so a full disk may show up only here. The stream is
  // therefore tested after the close, which covers the write as well.
  saida.close();
  if (!saida) throw std::runtime_error("Não foi possível gravar o arquivo " + arquivo.string());
}

}  // namespace

std::filesystem::path MontaImpressaoPedido(const AmbienteDoFormulario& ambiente,
                                           const DadosImpressaoPedido& pedido,
                                           const platform::RegionalFormats& formatos) {
  const std::filesystem::path arquivo = ambiente.raiz.Temp() / kArquivoImpressaoPedido;
  ambiente.log.RegistrarLog(TfImpressaoPedidos::kNome, "MontaImpressaoPedido",
                            "Cria arquivo " + arquivo.string());
  const std::vector<std::string> linhas =
      LinhasImpressaoPedido(pedido, ambiente.relogio.Agora(), formatos);
  Gravar(arquivo, TextoDoArquivo(linhas, ambiente.paginas));
  ambiente.log.RegistrarLog(TfImpressaoPedidos::kNome, "MontaImpressaoPedido",
                            "Arquivo Criado " + arquivo.string());
  return arquivo;
}

TPosPrinterModelo ModeloDaEntrada(EntradaDoPedido entrada) {
  switch (entrada) {
    case EntradaDoPedido::Bematech:
      return TPosPrinterModelo::ppEscBematech;
    case EntradaDoPedido::Daruma:
      return TPosPrinterModelo::ppEscDaruma;
    case EntradaDoPedido::Epson:
    case EntradaDoPedido::Elgin:
      return TPosPrinterModelo::ppEscPosEpson;
  }
  // Reached only by a value outside the enum, which is then printed as Epson.
  return TPosPrinterModelo::ppEscPosEpson;
}

void ImpressaoPedido(TfImpressaoPedidos& formulario, const AmbienteDoFormulario& ambiente,
                     const DadosImpressaoPedido& pedido, EntradaDoPedido entrada,
                     const platform::RegionalFormats& formatos, int copias) {
  const std::filesystem::path arquivo = MontaImpressaoPedido(ambiente, pedido, formatos);
  std::error_code erro;
  if (!std::filesystem::exists(arquivo, erro)) return;
  // Each copy is a complete job that reads the file again, and vSaiuImpressao ends up with the
  // outcome of the last one. Zero or fewer copies print nothing.
  for (int copia = 0; copia < copias; ++copia) {
    formulario.ImprimirArquivo(arquivo, ModeloDaEntrada(entrada), true, false, false);
  }
}

std::filesystem::path MontaArquivoPedido(const AmbienteDoFormulario& ambiente,
                                         const DadosArquivoPedido& recibo,
                                         const AmbienteDoRecibo& ambienteDoRecibo) {
  constexpr const char* kPasso = "ImpressaoEpson";
  const std::filesystem::path arquivo = ambiente.raiz.Temp() / kArquivoPedidoDelivery;
  ambiente.log.RegistrarLog(TfImpressaoPedidos::kNome, kPasso, "Inicio");
  std::error_code erro;
  // The overload with an error code does not throw, which matters because this call stands outside
  // the try. A file that was not there is no error.
  std::filesystem::remove(arquivo, erro);
  try {
    Gravar(arquivo,
           TextoDoArquivo(LinhasArquivoPedido(recibo, ambienteDoRecibo), ambiente.paginas));
  } catch (const std::exception& e) {
    ambiente.log.RegistrarLog(TfImpressaoPedidos::kNome, kPasso,
                              std::string("Except : ") + e.what());
  }
  ambiente.log.RegistrarLog(TfImpressaoPedidos::kNome, kPasso, "Termino");
  // The path comes back even when writing failed, so getting one does not prove that the file
  // exists.
  return arquivo;
}

}  // namespace kelmora::printing
