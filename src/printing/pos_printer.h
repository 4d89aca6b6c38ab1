#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/code_pages.h"
#include "printing/arquivo_log_impressora.h"
#include "printing/canal_da_impressora.h"
#include "printing/pos_device.h"
#include "printing/pos_renderer.h"
#include "printing/status_impressora.h"

// The ticket printer driver: the renderer (tags to bytes), the port (where the bytes go) and
// the status exchanges, with the printer log. One driver per ticket, used once and destroyed.
//
// With ControlePorta the port is opened right before each send or status exchange and closed
// right after it (a network printer then sees one connection per step); without it the port
// stays open from Ativar to Desativar.
namespace kelmora::printing {

class TPosPrinter final : private CanalDaImpressora {
 public:
  TPosPrinter(const platform::CodePageConverter& paginas, const platform::Clock& relogio,
              AmbienteDePortas ambiente);
  // Releases the port (deactivating when still active).
  ~TPosPrinter() override;
  TPosPrinter(const TPosPrinter&) = delete;
  TPosPrinter& operator=(const TPosPrinter&) = delete;

  // The port text; refused while the port is active.
  void SetPorta(std::string_view porta);
  const std::string& Porta() const { return device_.Porta(); }
  const TPosDevice& Device() const { return device_; }
  void SetDocumento(std::string nome) { device_.SetDocumento(std::move(nome)); }

  // Selecting another model deactivates the driver first.
  void SetModelo(TPosPrinterModelo modelo);
  TPosPrinterModelo Modelo() const { return renderer_.Modelo(); }

  // The printer log file; empty writes none.
  void SetArqLog(std::filesystem::path arquivo) { log_.SetArquivo(std::move(arquivo)); }
  void SetLimitesDoLog(LimitesDoLogImpressora limites) { log_.SetLimites(limites); }
  const std::filesystem::path& ArqLog() const { return log_.Arquivo(); }
  // Closes the printer log file, which stays open between entries while a job runs.
  void FecharArqLog() noexcept { log_.Fechar(); }

  bool ControlePorta = false;
  bool VerificarImpressora = false;
  // With ControlePorta, each send's connection is closed once the printer kept what it was sent
  // (TPosDevice::Concluir). Off for a send whose loss costs nothing (the beep after a ticket the
  // printer kept): its connection just closes.
  bool ComprovarEntrega = true;

  bool Ativo() const { return ativo_; }
  void Ativar();
  void Desativar() noexcept;
  // Ends the job: the port still open (without ControlePorta) is closed once the printer kept
  // what it was sent (TPosDevice::Concluir), then the driver deactivates. Raises when the
  // printer dropped it.
  void Concluir();
  // Whether everything sent so far is known to be kept by the printer: no connection that
  // carried bytes is still open (with ControlePorta each send's connection is concluded right
  // after it).
  bool EnviosConcluidos() const { return !envioPendente_; }

  // Renders `texto` (ANSI, tagged) and sends it `copias` times. With VerificarImpressora the
  // status is read first and a printer with its cover open, out of paper, off line or in error
  // stops the print with "Impressora ...".
  void Imprimir(std::string_view texto, bool pulaLinha = false, bool decodificarTags = true,
                bool codificarPagina = true, int copias = 1);
  // Sends command bytes as they are.
  void ImprimirCmd(std::string_view bytes);
  // Resets the printer and sends the initialisation.
  void Zerar();

  // The printer's status; `tentativas` reads while a read fails. Ports that cannot be read
  // give {stApenasEscrita}.
  TStatusImpressora LerStatusImpressora(int tentativas = 1);
  // The printer information ("name=value" lines); sets the capabilities.
  std::string LerInfoImpressora() override;
  const Capacidades& CapacidadesDaImpressora() const override { return capacidades_; }

  std::string TxRx(std::string_view consulta, int bytesOuTerminador, int timeoutMs,
                   bool esperaTerminador) override;

  PosRenderer& Renderer() { return renderer_; }
  TPosPrinterEstado& Estado() { return renderer_.Estado(); }
  bool Inicializada() const { return renderer_.Estado().Inicializada; }

 private:
  void EnviarDireto(std::string_view bytes) override;
  void EnviarStringDevice(std::string bytes);
  void AbrirPorta();
  void FecharPorta() noexcept;
  // Closes the port after a send, once the printer kept it (ControlePorta).
  void ConcluirPorta();
  void RegistrarBytes(std::string_view prefixo, std::string_view bytes,
                      std::string_view sufixo = {});

  ArquivoLogImpressora log_;
  PosRenderer renderer_;
  TPosDevice device_;
  bool ativo_ = false;
  bool envioPendente_ = false;
  Capacidades capacidades_;
};

}  // namespace kelmora::printing
