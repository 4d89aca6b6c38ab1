/*
 * Both tests end in Imprimir, which rewrites the test file, prints it through a form object of its
 * own and then reads that object's result fields to build the message. The public functions differ
 * only in where port and model come from and in the wording of a failure. The message is shown
 * before it is returned, so a caller has nothing left to display.
 */
#include "dispatch/imprimir_teste.h"

#include "dispatch/imprimir_recibo_pedido.h"
#include "platform/arquivo_de_texto.h"

namespace kelmora::dispatch {

namespace {

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// Prints the test page and builds the message: `falha` and `impressora` start the failure text
// ("Impressão Teste" and "Impressora LOCAL : " for the receipt printer).
ResultadoTeste Imprimir(const ContextoDeImpressao& ctx, std::string_view porta,
                        std::string_view nomeModelo, std::string_view falha,
                        std::string_view impressora) {
  ResultadoTeste resultado;
  const std::filesystem::path arquivo = GravarArquivoTeste(ctx.formulario.raiz);
  std::error_code existe;
  // Without the file the result stays at its defaults (not printed, empty message) and no box is
  // shown. The error_code overload turns a file system error into false instead of an exception.
  if (!std::filesystem::exists(arquivo, existe)) return resultado;

  printing::TfImpressaoPedidos formulario(ctx.formulario);
  formulario.AtribuirPortaImpressora(porta);
  // A name that gives no model skips the print, but a message box is still shown further down.
  if (const auto modelo = ModeloDoRecibo(nomeModelo)) {
    formulario.ImprimirArquivo(arquivo, *modelo, true, false, false);
  }
  resultado.impresso = formulario.vSaiuImpressao;
  const std::string erro = Aparado(formulario.vMensageRetornoErro);
  const std::string status = Aparado(formulario.vMensageRetornoLerStatus);
  const std::string texto(porta);
  const std::string modelo(nomeModelo);
  // The failure text needs a reason as well as a missing page. When both texts are blank the
  // operator is asked to check the printer, as after a success, so callers must go by `impresso`
  // and not by the message.
  if (!formulario.vSaiuImpressao && (!erro.empty() || !status.empty())) {
    resultado.mensagem = std::string(falha) + "\r\n" + std::string(impressora) + texto +
                         "\r\nModelo : " + modelo + "\r\nErro : " + erro + "\r\nStatus : " + status;
  } else {
    resultado.mensagem = "Verifique se saiu a impressão na impressora : " + texto +
                         "\r\nModelo : " + modelo + "\r\n";
  }
  ctx.servico.console.MostrarMensagem(kTituloTesteImpressao, resultado.mensagem);
  return resultado;
}

}  // namespace

std::string CaminhoImpressoraSelecionada(std::string_view nome) {
  // "\\SERVIDOR\EPSON" becomes "SERVIDOR\EPSON", then "EPSON", and gives "RAW:EPSON". With no
  // backslash after the server, "\\EPSON" also gives "RAW:EPSON"; a name without the double
  // backslash is kept whole.
  if (const auto barras = nome.find("\\\\"); barras != std::string_view::npos) {
    nome.remove_prefix(barras + 2);
    if (const auto barra = nome.find('\\'); barra != std::string_view::npos) {
      nome.remove_prefix(barra + 1);
    }
  }
  return "RAW:" + std::string(nome);
}

std::filesystem::path GravarArquivoTeste(const platform::DataRoot& raiz) {
  std::error_code erro;
  std::filesystem::create_directories(raiz.Temp(), erro);
  const std::filesystem::path arquivo = raiz.Temp() / kArquivoTesteImpressao;
  std::string texto = "\r\n\r\n";
  for (int i = 0; i < 5; ++i)
    texto += "TESTE DE IMPRESSAO\r\n";
  texto += "\r\n\r\n";
  // A file that could not be written is gone, so the caller's existence check stops the test.
  if (!platform::GravarArquivo(arquivo, texto)) std::filesystem::remove(arquivo, erro);
  return arquivo;
}

ResultadoTeste ImprimirTeste(const ContextoDeImpressao& ctx, std::string_view porta) {
  return ImprimirTeste(ctx, porta, ctx.configuracao.Modelo);
}

ResultadoTeste ImprimirTeste(const ContextoDeImpressao& ctx, std::string_view porta,
                             std::string_view modelo) {
  return Imprimir(ctx, porta, modelo, "Impressão Teste", "Impressora LOCAL : ");
}

ResultadoTeste ImprimirTesteGrupo(const ContextoDeImpressao& ctx) {
  const store::RecordSet& grupos = ctx.sets.RMDGrupo;
  // With no current row there is no port to read, so the default result goes back and no message
  // box appears.
  if (grupos.Vazio() || grupos.Fim()) return {};
  return Imprimir(ctx, grupos.Texto("Caminho"), grupos.Texto("Modelo"), "Impressão Grupo Teste",
                  "Impressora : ");
}

}  // namespace kelmora::dispatch
