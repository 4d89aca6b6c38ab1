/*
 * Converts a ticket file to printer bytes and writes them to the output stream without opening a
 * printer. The model is settled first, then the file is read, and the text passes through the same
 * job preparation and driver setup that the renderer's state is configured for. The result goes
 * out raw or with its control bytes named. Status 2 stands for an unknown model and 1 for a file
 * or output that failed.
 */
#include "app/cli/subcomando_renderizar.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/command_line.h"
#include "app/cli/ler_arquivo_de_ticket.h"
#include "app/cli/modelo_da_linha.h"
#include "platform/code_pages.h"
#include "printing/nomear_bytes.h"
#include "printing/pos_renderer.h"
#include "printing/separar_linhas.h"
#include "printing/texto_do_trabalho.h"

namespace kelmora::app {

namespace {

const char* const kAjudaRenderizar =
    "Uso: ControleImpressaoKelmoraPDV renderizar --modelo MODELO [--legivel] ARQUIVO\n"
    "\n"
    "Escreve na saída padrão os bytes que a impressão de ARQUIVO envia à impressora: o texto\n"
    "com marcas de um ticket (página de código ANSI, linhas com CR LF) convertido para a\n"
    "página 850, com as quebras de linha e as marcas traduzidas, como o trabalho de impressão\n"
    "o renderiza (sem a inicialização que o envio acrescenta quando o ticket não começa com\n"
    "</zera>).\n"
    "\n"
    "  --modelo MODELO   Epson, Bematech, Elgin, Sweda, Daruma (os nomes das configurações),\n"
    "                    EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --legivel         mostra os bytes de controle por nome, como no log da impressora\n"
    "                    ([ESC], [LF], [135]), com uma quebra de linha ao final\n";

int Renderizar(const CommandLine& linha, std::istream&, std::ostream& saida, std::ostream& erro) {
  // Safe to dereference without a test only because --modelo is in obrigatorias, so Executar
  // refuses a line that lacks it. The front() below relies on minimoPosicionais = 1 in the same
  // way.
  const std::string nomeModelo = *linha.Valor("--modelo");
  const std::optional<printing::TPosPrinterModelo> modeloDaLinha = ModeloDaLinha(nomeModelo);
  if (!modeloDaLinha) {
    erro << "renderizar: modelo desconhecido \"" << nomeModelo << "\"; use " << kModelosAceitos
         << ".\n";
    return 2;
  }
  const printing::TPosPrinterModelo modelo = *modeloDaLinha;
  const ArquivoDeTicket arquivo = LerArquivoDeTicket(linha.Posicionais().front());
  if (!arquivo.bytes) {
    erro << "renderizar: " << arquivo.problema << "\n";
    return 1;
  }

  const platform::CodePageConverter paginas;
  printing::PosRenderer renderer(paginas);
  renderer.SetModelo(modelo);
  // The state has to be set up before the next two calls: TextoDoTrabalho receives it to prepare
  // the text, and Renderizar works on the same renderer.
  printing::ConfigurarDriverDoFormulario(renderer.Estado());
  const std::string texto = printing::TextoDoTrabalho(*arquivo.bytes, modelo, renderer.Estado());
  const std::string bytes = renderer.Renderizar(texto, false, true, true);

  if (linha.Flag("--legivel")) {
    saida << printing::NomearBytes(bytes) << '\n';
  } else {
    // Writes exactly size() bytes, zero bytes included, and adds no line break, since an extra
    // byte would no longer match what is rendered for the printer.
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  saida.flush();
  // Tested after the flush because a buffered stream may show a full disk or closed pipe only when
  // its data is pushed out.
  if (!saida) {
    erro << "renderizar: falha ao escrever na saída padrão.\n";
    return 1;
  }
  return 0;
}

}  // namespace

Subcomando SubcomandoRenderizar() {
  // With both limits at 1, a missing file and a second file are refused with the same sentence; it
  // has no "{}", so the extra argument is not quoted.
  return {
      .nome = "renderizar",
      .uso = "renderizar --modelo MODELO [--legivel] ARQUIVO",
      .resumo = "bytes que a impressão de um arquivo de ticket envia à impressora",
      .ajuda = kAjudaRenderizar,
      .opcoes = {"--modelo"},
      .flags = {"--legivel"},
      .obrigatorias = {"--modelo"},
      .faltaObrigatoria = "informe o modelo com --modelo.",
      .minimoPosicionais = 1,
      .maximoPosicionais = 1,
      .faltaPosicional = "informe um arquivo de ticket.",
      .sobraPosicional = "informe um arquivo de ticket.",
      .acao = Renderizar,
  };
}

}  // namespace kelmora::app
