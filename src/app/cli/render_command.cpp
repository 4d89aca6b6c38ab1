/*
 * Turns a tagged ticket file into the bytes a printer would get and writes them to standard
 * output, without opening a port. Arguments are checked first, with 2 for bad usage; then the file
 * is read, converted to job text and rendered for the chosen model. The result goes out raw or
 * with control bytes named. A file that cannot be read or an output that cannot be written gives
 * 1.
 */
#include "app/cli/render_command.h"

#include "app/cli/command_line.h"
#include "platform/text_file.h"
#include "printing/byte_names.h"
#include "printing/job_text.h"
#include "printing/pos_renderer.h"
#include "printing/text_lines.h"

namespace kelmora::app {

// The header's extern declaration gives this constant external linkage; without it a
// namespace-scope const would be private to this translation unit.
const char* const kAjudaRenderizar =
    "Uso: ControleImpressaoKelmoraPDV renderizar --modelo MODELO [--legivel] ARQUIVO\n"
    "\n"
    "Escreve na saída padrão os bytes que a impressão de ARQUIVO envia à impressora: o texto\n"
    "com marcas de um ticket (página de código ANSI, linhas com CR LF) convertido para a\n"
    "página 850, com as quebras de linha e as marcas traduzidas, como o trabalho de impressão\n"
    "o renderiza (sem a inicialização que o envio acrescenta quando o ticket não começa com\n"
    "</zera>).\n"
    "\n"
    "  --modelo MODELO   EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --legivel         mostra os bytes de controle por nome, como no log da impressora\n"
    "                    ([ESC], [LF], [135]), com uma quebra de linha ao final\n";

int ExecutarRenderizar(const std::vector<std::string>& argumentos,
                       const platform::CodePageConverter& paginas, std::ostream& saida,
                       std::ostream& erro) {
  const CommandLine linha(argumentos, {"--modelo"}, {"--legivel", "--ajuda", "--help"});
  if (!linha.Valido()) {
    erro << "renderizar: " << linha.Erro() << "\n\n" << kAjudaRenderizar;
    return 2;
  }
  if (linha.Flag("--ajuda") || linha.Flag("--help")) {
    saida << kAjudaRenderizar;
    return 0;
  }
  const auto nomeModelo = linha.Valor("--modelo");
  if (!nomeModelo) {
    erro << "renderizar: informe o modelo com --modelo.\n\n" << kAjudaRenderizar;
    return 2;
  }
  printing::TPosPrinterModelo modelo{};
  if (!printing::ModeloDoTexto(*nomeModelo, modelo)) {
    erro << "renderizar: modelo desconhecido \"" << *nomeModelo
         << "\"; use EscPosEpson, EscBematech, EscDaruma, EscElgin ou 1 a 4.\n";
    return 2;
  }
  if (linha.Posicionais().size() != 1) {
    erro << "renderizar: informe um arquivo de ticket.\n\n" << kAjudaRenderizar;
    return 2;
  }
  const std::string& arquivo = linha.Posicionais().front();
  // Read in full before anything is written, so an unreadable file leaves standard output empty.
  const auto conteudo = platform::LerArquivo(arquivo);
  if (!conteudo) {
    erro << "renderizar: não foi possível ler o arquivo \"" << arquivo
         << "\" (não existe ou sem permissão de leitura).\n";
    return 1;
  }

  printing::PosRenderer renderer(paginas);
  // The model is set and the state configured before the job text is built, because that step
  // receives the same state the renderer then uses.
  renderer.SetModelo(modelo);
  printing::ConfigurarDriverDoFormulario(renderer.Estado());
  const std::string texto = printing::TextoDoTrabalho(*conteudo, modelo, renderer.Estado());
  const std::string bytes = renderer.Renderizar(texto, false, true, true);

  if (linha.Flag("--legivel")) {
    saida << printing::NomearBytes(bytes) << '\n';
  } else {
    // Writes exactly the rendered bytes with no line break added, so redirected output can be
    // compared byte for byte.
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  // Flushed before the stream is tested, so an error that shows up only when the buffer is written
  // out still gives 1.
  saida.flush();
  if (!saida) {
    erro << "renderizar: falha ao escrever na saída padrão.\n";
    return 1;
  }
  return 0;
}

}  // namespace kelmora::app
