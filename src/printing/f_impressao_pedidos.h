#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/data_root.h"
#include "platform/spooler.h"
#include "printing/pos_printer.h"

// The ticket form: one instance per ticket, receipt or test page. The caller creates it, gives
// it the printer's port, runs one entry point and reads back the three result fields:
//
//   vSaiuImpressao             the print went out
//   vMensageRetornoErro        the error that stopped the job (or a failed status read)
//   vMensageRetornoLerStatus   the printer status complaint, when the status read found a flag
//
// Print failures never escape: they come back in these fields.
namespace kelmora::printing {

// What a ticket form needs from the program around it.
struct AmbienteDoFormulario {
  platform::DataRoot raiz;
  const platform::Clock& relogio;
  const platform::CodePageConverter& paginas;
  // The ticket printing's activity log ("BuscaPedido").
  platform::ActivityLog& log;
  // The system's print spooler; null when spooler queues are not available.
  platform::Spooler* spooler = nullptr;
  // What makes the printers' ports; null opens the real medium.
  const FabricaDePortas* portas = nullptr;
  // The printer log's bounds.
  LimitesDoLogImpressora logImpressora{};
  // How long a network printer's end of the connection is waited for after a job.
  Milissegundos esperaDoFim{kEsperaDoFimPadrao};
};

// The lines of the ticket file `arquivo`; raises ErroImpressora when it cannot be read.
std::vector<std::string> LerLinhasDoArquivo(const std::filesystem::path& arquivo);

class TfImpressaoPedidos {
 public:
  static constexpr const char* kNome = "fImpressaoPedidos";
  static constexpr const char* kArquivoLogImpressora = "logImpressora.txt";

  explicit TfImpressaoPedidos(AmbienteDoFormulario ambiente);

  bool vSaiuImpressao = false;
  std::string vMensageRetornoErro;
  std::string vMensageRetornoLerStatus;
  // The job failed because the printer could not be reached (it refused the connection, did
  // not answer it, or reset it).
  bool vFalhaDeConexao = false;

  // The printer's port text ("TCP:10.0.0.9:9100", "COM3", "RAW:Cozinha").
  void AtribuirPortaImpressora(std::string_view porta);
  // The name the spooler shows for this job's documents: the same for every try of one ticket.
  void AtribuirDocumento(std::string nome) { driver_.SetDocumento(std::move(nome)); }

  // Prints the tagged text file `arquivo` (ANSI code page, CR LF lines) on the printer of
  // `modelo` as one job: activation, status check, rendering, sending, beep, deactivation.
  // `corteParcial` is not read: the cut comes from the file's own "</corte_parcial>". The job
  // went out when the printer kept the ticket: on a network printer every byte acknowledged and
  // its end of the connection closed, not reset.
  void ImprimirArquivo(const std::filesystem::path& arquivo, TPosPrinterModelo modelo,
                       bool corteParcial, bool zerar, bool centraliza);
  // The same job for the lines of a ticket file read before (LerLinhasDoArquivo), so that a
  // job can run away from the thread that wrote the file.
  void ImprimirLinhas(std::vector<std::string> linhas, TPosPrinterModelo modelo, bool zerar,
                      bool centraliza);

  // The printer log every job of this form writes.
  std::filesystem::path CaminhoLogImpressora() const;
  const TPosPrinter& Driver() const { return driver_; }

 private:
  void RegistrarLog(std::string_view passo, std::string_view mensagem);
  // The beep after the ticket (not on Bematech).
  void Bipar();
  // The job, on the lines `carregar` gives (called where the file is read).
  void Executar(const std::function<std::vector<std::string>()>& carregar, TPosPrinterModelo modelo,
                bool zerar, bool centraliza);

  AmbienteDoFormulario ambiente_;
  std::string porta_;
  TPosPrinter driver_;
  std::vector<std::string> textoImpressao_;
};

}  // namespace kelmora::printing
