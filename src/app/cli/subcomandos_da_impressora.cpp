/*
 * Runs two printer commands straight from the command line: one prints a ticket file through the
 * print form, the other asks the printer for its status through the driver. Both first turn the
 * options into a port, a model and an optional data folder, then prepare that folder, then build
 * the clock, code pages and spooler the printing objects work with. An unknown model ends either
 * command with status 2 before the data folder is touched. After that, printing reports through
 * the form's result fields, while the status read reports failure by exception.
 */
#include "app/cli/subcomandos_da_impressora.h"

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "app/cli/command_line.h"
#include "app/cli/ler_arquivo_de_ticket.h"
#include "app/cli/modelo_da_linha.h"
#include "platform/activity_log.h"
#include "platform/caminho_da_porta.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/data_root.h"
#include "platform/regional_formats.h"
#include "platform/restringir_ao_dono.h"
#include "platform/spooler.h"
#include "printing/f_impressao_pedidos.h"
#include "printing/pos_printer.h"
#include "printing/status_impressora.h"
#include "printing/texto_do_trabalho.h"

namespace kelmora::app {

namespace {

const char* const kAjudaImprimir =
    "Uso: ControleImpressaoKelmoraPDV imprimir [--data-dir PASTA] --porta PORTA --modelo MODELO "
    "ARQUIVO\n"
    "\n"
    "Imprime ARQUIVO (texto com marcas de um ticket, página ANSI, linhas com CR LF) na\n"
    "impressora da PORTA exatamente como o controlador imprime um ticket, e escreve o\n"
    "resultado em três linhas: vSaiuImpressao=, vMensageRetornoErro= e\n"
    "vMensageRetornoLerStatus=. Sai com 0 quando a impressão saiu.\n"
    "\n"
    "  --porta PORTA     TCP:endereço[:porta], COMn, RAW:fila, * (impressora padrão), ...\n"
    "  --modelo MODELO   Epson, Bematech, Elgin, Sweda, Daruma (os nomes das configurações),\n"
    "                    EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --data-dir PASTA  pasta de dados (o log da impressora fica em PASTA/temp)\n";

const char* const kAjudaStatus =
    "Uso: ControleImpressaoKelmoraPDV status [--data-dir PASTA] --porta PORTA --modelo MODELO\n"
    "\n"
    "Lê o status da impressora da PORTA e escreve os nomes dos indicadores encontrados, um por\n"
    "linha (stSemPapel, stTampaAberta, stErroLeitura, ...); nada quando a impressora está\n"
    "pronta. Sai com 1 quando não foi possível consultar a impressora.\n"
    "\n"
    "  --porta PORTA     TCP:endereço[:porta], COMn, RAW:fila, * (impressora padrão), ...\n"
    "  --modelo MODELO   Epson, Bematech, Elgin, Sweda, Daruma (os nomes das configurações),\n"
    "                    EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --data-dir PASTA  pasta de dados (o log da impressora fica em PASTA/temp)\n";

// The printer the command line names, and the data folder whose temp folder takes its log.
struct ImpressoraDaLinha {
  // Kept as typed; the printing classes receive this text and Status also looks at its first
  // letters.
  std::string porta;
  printing::TPosPrinterModelo modelo{};
  std::optional<std::filesystem::path> dataDir;
};

// Reads the options both subcommands share; a message and nothing for an unknown model.
std::optional<ImpressoraDaLinha> LerImpressora(const char* nome, const CommandLine& linha,
                                               std::ostream& erro) {
  ImpressoraDaLinha impressora;
  // Both dereferences in this function need --modelo and --porta to be in the obrigatorias of
  // every subcommand that calls it; Executar then guarantees their values.
  const std::string modelo = *linha.Valor("--modelo");
  const std::optional<printing::TPosPrinterModelo> modeloDaLinha = ModeloDaLinha(modelo);
  if (!modeloDaLinha) {
    erro << nome << ": modelo desconhecido \"" << modelo << "\"; use " << kModelosAceitos << ".\n";
    return std::nullopt;
  }
  impressora.modelo = *modeloDaLinha;
  impressora.porta = *linha.Valor("--porta");
  if (const auto pasta = linha.Valor("--data-dir")) impressora.dataDir = *pasta;
  return impressora;
}

// The data root, its owner's alone as the controller's environment makes it, with its temp
// folder (where the printer log goes) made when missing.
platform::DataRoot PrepararRaiz(const ImpressoraDaLinha& impressora) {
  platform::DataRoot raiz = platform::DataRoot::Resolver(impressora.dataDir);
  // The restriction comes before the temp folder is created, so the root is already limited to its
  // owner when the log folder appears in it.
  platform::RestringirAoDono(raiz.Raiz());
  std::error_code ignorado;
  // The error_code overload reports a file system failure without throwing, and the code is
  // dropped, so a folder that cannot be made does not end the command here.
  std::filesystem::create_directories(raiz.Temp(), ignorado);
  return raiz;
}

// Checks the model and then the file before preparing the data folder. An exception from the print
// job is not caught here; it reaches Executar, which reports it and returns 1.
int Imprimir(const CommandLine& linha, std::istream&, std::ostream& saida, std::ostream& erro) {
  const std::optional<ImpressoraDaLinha> impressora = LerImpressora("imprimir", linha, erro);
  if (!impressora) return 2;
  // The print job reads the file again; this says what is wrong with it before a job that
  // would send nothing useful, or an empty ticket, and still report success.
  const std::string& arquivo = linha.Posicionais().front();
  if (const ArquivoDeTicket ticket = LerArquivoDeTicket(arquivo); !ticket.bytes) {
    erro << "imprimir: " << ticket.problema << "\n";
    return 1;
  }
  const platform::DataRoot raiz = PrepararRaiz(*impressora);
  const platform::SystemClock relogio;
  const platform::CodePageConverter paginas;
  platform::FileActivityLog log(platform::FileActivityLog::Variante::FormularioImpressao, raiz,
                                relogio, platform::RegionalFormats(), paginas,
                                "ControleImpressaoKelmoraPDV");
  // The pointer owns the spooler for the whole function. The form below gets only the raw pointer,
  // so this must be declared before it: locals are destroyed in reverse order and the form goes
  // first.
  const std::unique_ptr<platform::Spooler> spooler = platform::CriarSpoolerDoSistema();

  printing::TfImpressaoPedidos formulario({raiz, relogio, paginas, log, spooler.get()});
  // The port is given before the job starts, since ImprimirArquivo takes the file and the model
  // but no port.
  formulario.AtribuirPortaImpressora(impressora->porta);
  formulario.ImprimirArquivo(arquivo, impressora->modelo, true, false, false);

  // The three lines are written whether or not the print went out, in a fixed order, so a script
  // can read them by name even when the status is 1.
  saida << "vSaiuImpressao=" << (formulario.vSaiuImpressao ? "true" : "false") << '\n'
        << "vMensageRetornoErro=" << formulario.vMensageRetornoErro << '\n'
        << "vMensageRetornoLerStatus=" << formulario.vMensageRetornoLerStatus << '\n';
  saida.flush();
  // The form's own flag decides the status, not the messages: text in either message field does
  // not change a 0.
  return formulario.vSaiuImpressao ? 0 : 1;
}

// Status 0 means the printer could be asked, not that it is ready: a run that prints stSemPapel
// still returns 0, and a caller has to look at the output.
int Status(const CommandLine& linha, std::istream&, std::ostream& saida, std::ostream& erro) {
  const std::optional<ImpressoraDaLinha> impressora = LerImpressora("status", linha, erro);
  if (!impressora) return 2;
  const platform::DataRoot raiz = PrepararRaiz(*impressora);
  const platform::SystemClock relogio;
  const platform::CodePageConverter paginas;
  const std::unique_ptr<platform::Spooler> spooler = platform::CriarSpoolerDoSistema();

  // The driver as a print job sets it up, so the status read goes the same way.
  printing::TPosPrinter driver(
      paginas, relogio,
      printing::AmbienteDePortas{raiz.Temp(), raiz.Raiz() / platform::kPastaPortas, spooler.get()});
  try {
    driver.SetModelo(impressora->modelo);
    // The model, driver setup, port and log file are all set before the read, because
    // LerStatusImpressora takes none of them as arguments.
    printing::ConfigurarDriverDoFormulario(driver.Estado());
    driver.SetPorta(impressora->porta);
    driver.SetArqLog(raiz.Temp() / printing::TfImpressaoPedidos::kArquivoLogImpressora);
    // rfind with position 0 can match only at the start, which makes it a prefix test: "TCP:fila"
    // and "COM1" give true, "RAW:Fila" and "*" give false. Case matters, so "com1" gives false.
    driver.ControlePorta =
        impressora->porta.rfind("TCP", 0) == 0 || impressora->porta.rfind("COM", 0) == 0;
    const printing::TStatusImpressora status = driver.LerStatusImpressora(1);
    // Walks the flags by number from 0 up to and including stBOF. A flag declared with a higher
    // number than stBOF would not be printed until this bound moves.
    for (int bit = 0; bit <= static_cast<int>(printing::TStatusFlag::stBOF); ++bit) {
      const auto flag = static_cast<printing::TStatusFlag>(bit);
      if (status.Tem(flag)) saida << printing::NomeDoStatus(flag) << '\n';
    }
  } catch (const std::exception& e) {
    // Covers setup as well as the read, so a port the driver rejects by exception is reported with
    // the port's text.
    erro << "status: não foi possível ler o status da impressora em " << impressora->porta << ": "
         << e.what() << '\n';
    return 1;
  }
  saida.flush();
  return 0;
}

// One sentence for both options, since Executar gives the same text whichever required option is
// missing.
const char* const kFaltaPortaOuModelo = "informe a porta com --porta e o modelo com --modelo.";

}  // namespace

Subcomando SubcomandoImprimir() {
  // The line must carry exactly one file, which is what lets Imprimir call front() on the
  // positionals without a test.
  return {
      .nome = "imprimir",
      .uso = "imprimir --porta PORTA --modelo MODELO ARQUIVO",
      .resumo = "imprime um arquivo de ticket como o controlador e mostra o resultado",
      .ajuda = kAjudaImprimir,
      .opcoes = {"--porta", "--modelo", "--data-dir"},
      .obrigatorias = {"--porta", "--modelo"},
      .faltaObrigatoria = kFaltaPortaOuModelo,
      .minimoPosicionais = 1,
      .maximoPosicionais = 1,
      .faltaPosicional = "informe um arquivo de ticket.",
      .sobraPosicional = "informe um arquivo de ticket.",
      .acao = Imprimir,
  };
}

Subcomando SubcomandoStatus() {
  // No positional limits are given, so both stay 0 and a stray word is refused: for the word foo,
  // the "{}" is replaced and the message ends in "foo".
  return {
      .nome = "status",
      .uso = "status --porta PORTA --modelo MODELO",
      .resumo = "lê o status da impressora",
      .ajuda = kAjudaStatus,
      .opcoes = {"--porta", "--modelo", "--data-dir"},
      .obrigatorias = {"--porta", "--modelo"},
      .faltaObrigatoria = kFaltaPortaOuModelo,
      .sobraPosicional = "argumento inesperado \"{}\".",
      .acao = Status,
  };
}

}  // namespace kelmora::app
