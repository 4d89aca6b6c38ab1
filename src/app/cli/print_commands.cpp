/*
 * Sends one ticket file to a printer port, or asks the printer on a port for its status, and turns
 * the outcome into text and an exit status. Both commands first pass through the same option
 * reader, then resolve the data root and make its temp folder, and then build the clock, code
 * pages and system spooler that the printing classes work with. Printing goes through the ticket
 * form and reads the result from its fields; the status query drives the printer class directly. A
 * bad command line gives 2 before a folder is created or a port is used.
 */
#include "app/cli/print_commands.h"

#include <system_error>

#include "app/cli/command_line.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/data_root.h"
#include "platform/device_names.h"
#include "platform/regional_formats.h"
#include "platform/spooler.h"
#include "printing/job_text.h"
#include "printing/pos_printer.h"
#include "printing/printer_status.h"
#include "printing/ticket_form.h"

namespace kelmora::app {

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
    "  --modelo MODELO   EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --data-dir PASTA  pasta de dados (o log da impressora fica em PASTA/temp)\n";

const char* const kAjudaStatus =
    "Uso: ControleImpressaoKelmoraPDV status [--data-dir PASTA] --porta PORTA --modelo MODELO\n"
    "\n"
    "Lê o status da impressora da PORTA e escreve os nomes dos indicadores encontrados, um por\n"
    "linha (stSemPapel, stTampaAberta, stErroLeitura, ...); nada quando a impressora está\n"
    "pronta. Sai com 1 quando não foi possível consultar a impressora.\n"
    "\n"
    "  --porta PORTA     TCP:endereço[:porta], COMn, RAW:fila, * (impressora padrão), ...\n"
    "  --modelo MODELO   EscPosEpson, EscBematech, EscDaruma, EscElgin, ou 1 a 4\n"
    "  --data-dir PASTA  pasta de dados (o log da impressora fica em PASTA/temp)\n";

namespace {

// What the option reader hands back. When ajuda is set the other fields were not filled in, so
// callers test it first.
struct Pedido {
  std::string porta;
  printing::TPosPrinterModelo modelo{};
  std::optional<std::filesystem::path> dataDir;
  std::vector<std::string> posicionais;
  bool ajuda = false;
};

// Reads the options both subcommands share; a message and false on a bad command line.
bool LerPedido(const char* nome, const char* ajuda, const std::vector<std::string>& argumentos,
               const std::optional<std::filesystem::path>& dataDir, Pedido& pedido,
               std::ostream& erro) {
  const CommandLine linha(argumentos, {"--porta", "--modelo", "--data-dir"}, {"--ajuda", "--help"});
  if (!linha.Valido()) {
    erro << nome << ": " << linha.Erro() << "\n\n" << ajuda;
    return false;
  }
  if (linha.Flag("--ajuda") || linha.Flag("--help")) {
    // Help counts as success and is answered before the required options are checked, so `status
    // --ajuda` works without a port or model.
    pedido.ajuda = true;
    return true;
  }
  const auto porta = linha.Valor("--porta");
  const auto modelo = linha.Valor("--modelo");
  if (!porta || !modelo) {
    erro << nome << ": informe a porta com --porta e o modelo com --modelo.\n\n" << ajuda;
    return false;
  }
  // Converts straight into the request, so the model is either stored or the command ends here.
  if (!printing::ModeloDoTexto(*modelo, pedido.modelo)) {
    erro << nome << ": modelo desconhecido \"" << *modelo
         << "\"; use EscPosEpson, EscBematech, EscDaruma, EscElgin ou 1 a 4.\n";
    return false;
  }
  pedido.porta = *porta;
  pedido.dataDir = dataDir;
  // A folder given after the subcommand replaces the one given before it: with `--data-dir A
  // status --data-dir B` the request carries B. Without it, the earlier value stands.
  if (const auto pasta = linha.Valor("--data-dir")) pedido.dataDir = *pasta;
  pedido.posicionais = linha.Posicionais();
  return true;
}

// The data root, with its temp folder (where the printer log goes) made when missing.
platform::DataRoot PrepararRaiz(const Pedido& pedido) {
  platform::DataRoot raiz = platform::DataRoot::Resolver(pedido.dataDir);
  // A failure to create the folder is dropped on purpose: it does not stop the command at this
  // point, and an existing folder is no error.
  std::error_code ignorado;
  std::filesystem::create_directories(raiz.Temp(), ignorado);
  return raiz;
}

}  // namespace

int ExecutarImprimir(const std::vector<std::string>& argumentos,
                     const std::optional<std::filesystem::path>& dataDir, std::ostream& saida,
                     std::ostream& erro) {
  Pedido pedido;
  if (!LerPedido("imprimir", kAjudaImprimir, argumentos, dataDir, pedido, erro)) return 2;
  if (pedido.ajuda) {
    saida << kAjudaImprimir;
    return 0;
  }
  // Exactly one ticket per run, because the result below describes a single print.
  if (pedido.posicionais.size() != 1) {
    erro << "imprimir: informe um arquivo de ticket.\n\n" << kAjudaImprimir;
    return 2;
  }
  const platform::DataRoot raiz = PrepararRaiz(pedido);
  const platform::SystemClock relogio;
  const platform::CodePageConverter paginas;
  platform::FileActivityLog log(platform::FileActivityLog::Variante::FormularioImpressao, raiz,
                                relogio, platform::RegionalFormats(), paginas,
                                "ControleImpressaoKelmoraPDV");
  const std::unique_ptr<platform::Spooler> spooler = platform::CriarSpoolerDoSistema();

  // Declared after the objects it is given, so it is destroyed before them. The spooler goes in as
  // a plain pointer; ownership stays with the local unique_ptr.
  printing::TfImpressaoPedidos formulario({raiz, relogio, paginas, log, spooler.get()});
  formulario.AtribuirPortaImpressora(pedido.porta);
  formulario.ImprimirArquivo(pedido.posicionais.front(), pedido.modelo, true, false, false);

  // Written on failure too, so a script finds the same three keys in the same order whatever
  // happened and can read the error text beside status 1.
  saida << "vSaiuImpressao=" << (formulario.vSaiuImpressao ? "true" : "false") << '\n'
        << "vMensageRetornoErro=" << formulario.vMensageRetornoErro << '\n'
        << "vMensageRetornoLerStatus=" << formulario.vMensageRetornoLerStatus << '\n';
  saida.flush();
  return formulario.vSaiuImpressao ? 0 : 1;
}

// The exit status says whether the printer could be queried, not whether it is ready: a printer
// reporting no paper still gives 0, with the indicator named on the output.
int ExecutarStatus(const std::vector<std::string>& argumentos,
                   const std::optional<std::filesystem::path>& dataDir, std::ostream& saida,
                   std::ostream& erro) {
  Pedido pedido;
  if (!LerPedido("status", kAjudaStatus, argumentos, dataDir, pedido, erro)) return 2;
  if (pedido.ajuda) {
    saida << kAjudaStatus;
    return 0;
  }
  if (!pedido.posicionais.empty()) {
    erro << "status: argumento inesperado \"" << pedido.posicionais.front() << "\".\n\n"
         << kAjudaStatus;
    return 2;
  }
  const platform::DataRoot raiz = PrepararRaiz(pedido);
  const platform::SystemClock relogio;
  const platform::CodePageConverter paginas;
  const std::unique_ptr<platform::Spooler> spooler = platform::CriarSpoolerDoSistema();

  // The driver as a print job sets it up, so the status read goes the same way.
  printing::TPosPrinter driver(
      paginas, relogio,
      printing::AmbienteDePortas{raiz.Temp(), raiz.Raiz() / platform::kPastaPortas, spooler.get()});
  // Set-up and reading share one try, so an exception from a setter, such as one for the port, is
  // reported with the port's name and gives 1.
  try {
    driver.SetModelo(pedido.modelo);
    printing::ConfigurarDriverDoFormulario(driver.Estado());
    driver.SetPorta(pedido.porta);
    driver.SetArqLog(raiz.Temp() / printing::TfImpressaoPedidos::kArquivoLogImpressora);
    // rfind with position 0 is a case-sensitive "starts with" test: "TCP:..." and "COM3" turn this
    // on, while "RAW:fila" and "*" leave it off.
    driver.ControlePorta = pedido.porta.rfind("TCP", 0) == 0 || pedido.porta.rfind("COM", 0) == 0;
    const printing::TStatusImpressora status = driver.LerStatusImpressora(1);
    // Tests the values from 0 up to and including stBOF, so names come out in enum order, one per
    // line. A flag numbered above stBOF would not be listed; move the bound if the enum grows past
    // it.
    for (int bit = 0; bit <= static_cast<int>(printing::TStatusFlag::stBOF); ++bit) {
      const auto flag = static_cast<printing::TStatusFlag>(bit);
      if (status.Tem(flag)) saida << printing::NomeDoStatus(flag) << '\n';
    }
  } catch (const std::exception& e) {
    erro << "status: não foi possível ler o status da impressora em " << pedido.porta << ": "
         << e.what() << '\n';
    return 1;
  }
  saida.flush();
  return 0;
}

}  // namespace kelmora::app
