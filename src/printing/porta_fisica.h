#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/spooler.h"

// The kinds of port behind TPosDevice. Each opens, writes and (where the medium allows) reads
// its own way; all raise ErroImpressora with a message that names the port.
namespace kelmora::printing {

using Milissegundos = std::chrono::milliseconds;

class PortaFisica {
 public:
  virtual ~PortaFisica() = default;
  // Connects or opens; `prazo` bounds the wait.
  virtual void Conectar(Milissegundos prazo) = 0;
  // Closes; errors while closing are ignored.
  virtual void Desconectar() noexcept = 0;
  // Closes after a job, once the printer kept what was sent: a network printer's end of the
  // connection closes in answer to ours (a reset there means it dropped the job: raised, the
  // connection failed), or `esperaDoFim` passes without either (kept: every byte was already
  // acknowledged). The other ports keep what they took when Enviar returned.
  virtual void Concluir(Milissegundos /*esperaDoFim*/) { Desconectar(); }
  // Every byte reaches the port, or an error once it took nothing new for `prazo`; a network
  // printer has acknowledged them all when this returns. A send given up resets the
  // connection, so no byte goes out behind the failure.
  virtual void Enviar(std::string_view bytes, Milissegundos prazo) = 0;
  // Whether replies can be read (network and serial ports).
  virtual bool PodeLer() const { return false; }
  // Up to `quantidade` bytes: all of them, or what came before `prazo` ran out; an error when
  // nothing came.
  virtual std::string Ler(std::size_t quantidade, Milissegundos prazo);
  // The bytes before `terminador` (which is consumed); an error when it does not come in time.
  virtual std::string LerAte(char terminador, Milissegundos prazo);
  // Drops input that arrived unasked.
  virtual void Limpar() {}
};

// Network printer at `endereco`:`porta`; `nome` is the port text for messages.
std::unique_ptr<PortaFisica> CriarPortaTcp(std::string endereco, std::string porta,
                                           std::string nome);
// Serial port at the device `caminho`, 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
// control.
std::unique_ptr<PortaFisica> CriarPortaSerial(std::string caminho, std::string nome);
// Parallel port, or a printer another computer shares (Windows): every send opens the device
// (never creating it), writes within its deadline and closes it.
std::unique_ptr<PortaFisica> CriarPortaParalela(std::string caminho, std::string nome);
// File: connecting deletes it, every send appends to it.
std::unique_ptr<PortaFisica> CriarPortaArquivo(std::filesystem::path arquivo, std::string nome);
// Spooler queue: every send is one RAW document. `nome` is the queue as the port text names it
// ("*" for the default printer); `documento` names the job's documents for the spooler (the
// ticket they belong to: the first document takes it, the next ones add their number), empty
// when the job has no name of its own.
std::unique_ptr<PortaFisica> CriarPortaSpooler(platform::Spooler* spooler, std::string nome,
                                               std::string documento = {});
// No port: sends go nowhere.
std::unique_ptr<PortaFisica> CriarPortaNula();

}  // namespace kelmora::printing
