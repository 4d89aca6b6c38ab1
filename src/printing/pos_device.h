#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caminho_da_porta.h"
#include "platform/spooler.h"
#include "printing/porta_fisica.h"
#include "printing/pos_printer_types.h"

// The port layer of the printer driver: where a printer's bytes go, chosen from its port text.
//
//   "COMn", "\\.\COMn"                 serial port, n from 1 to 9999 (no leading zeros)
//   "LPTn"                             parallel port, n from 1 to 9999
//   "*"                                spooler: the default printer
//   "NULL..."                          none, accepted: nothing is printed
//   "TCP:addr[:port]"                  network socket, port 9100 when absent
//   "RAW:queue"                        spooler queue
//   "...TXT", "FILE:name"              file
//   an installed printer's name        spooler queue
//   other "COM...", "LPT...", "\\.\..." refused: neither a port nor a file
//   "\\HOST\NAME"                      a shared printer: written to as a device on Windows,
//                                      refused elsewhere (a spooler queue reaches it there)
//   anything else with a "\"           file
//   anything else                      none: activation fails with "Porta não definida"
//
// The text is trimmed, port names are upper-cased, and the tests go in that order without
// regard to case. File ports always stay inside the port folder the program owns.
namespace kelmora::printing {

// The wait for a network printer's end of the connection after a job: printers close theirs as
// soon as ours closes (a millisecond or so on a shop's network), and one that keeps it open costs
// at most this per connection.
inline constexpr Milissegundos kEsperaDoFimPadrao{300};

enum class TPosTipoPorta { dtNenhum, dtTCP, dtSerial, dtParalela, dtRawPrinter, dtArquivo };

// "Nenhum", "TCP", "Serial", "Parallel", "RawPrinter", "File", as the printer log names them.
const char* NomeDoTipoDePorta(TPosTipoPorta tipo);

class FabricaDePortas;

// Where the ports of a driver live on this machine.
struct AmbienteDePortas {
  // Files of file ports: resolved inside this folder, never outside.
  std::filesystem::path pastaArquivos;
  // Links to serial and parallel devices (see platform/caminho_da_porta.h).
  std::filesystem::path pastaPortas;
  // The system's spooler; null means no spooler queues.
  platform::Spooler* spooler = nullptr;
  // What makes the port of a port text; null opens the real medium (socket, device, file,
  // spooler queue).
  const FabricaDePortas* fabrica = nullptr;
  // How long a network printer's end of the connection is waited for after a job (see
  // PortaFisica::Concluir).
  Milissegundos esperaDoFim{kEsperaDoFimPadrao};
  // The name the spooler shows for the documents of this port's job; a ticket's retry takes
  // the same name, so a document the spooler took late is not sent twice.
  std::string documento{};
};

// Makes the port a port text names, once its type is known. Tests put one that keeps the
// bytes in memory; the program has none and opens the real medium.
class FabricaDePortas {
 public:
  virtual ~FabricaDePortas() = default;
  // `porta` is the trimmed port text (upper case for serial and parallel ports).
  virtual std::unique_ptr<PortaFisica> Criar(TPosTipoPorta tipo,
                                             const std::string& porta) const = 0;
  // A ticket form's print job begins on the port text `porta` with the command set of
  // `modelo`; every port made until the next one belongs to it.
  virtual void InicioDoTrabalho(std::string_view /*porta*/, TPosPrinterModelo /*modelo*/) const {}
};

// Serial line settings (fixed: what the shops' printers are set to).
struct TPosSerialParams {
  int baud = 9600;
  int bitsDeDados = 8;
  char paridade = 'N';
  int bitsDeParada = 1;
  // "9600,8,N,1 sem controle de fluxo"
  std::string Texto() const;
};

struct PortaDeduzida {
  std::string texto;  // trimmed, upper-cased for serial and parallel ports
  TPosTipoPorta tipo = TPosTipoPorta::dtNenhum;
};

// The port type of a port text; `instaladas` are the spooler's queue names.
PortaDeduzida DeduzirPorta(std::string_view texto, const std::vector<std::string>& instaladas);

// Where a deduced port leads on `sistema`, or why it is refused.
struct DestinoDaPorta {
  // The device (serial, parallel, a shared printer) or file it writes; empty for network and
  // spooler ports.
  std::string caminho;
  // Written as a device: opened for every send, never created or cleared.
  bool dispositivo = false;
  // Not empty: the port is refused with this message, naming it.
  std::string recusa;
};
DestinoDaPorta DestinoDe(const PortaDeduzida& porta, const AmbienteDePortas& ambiente,
                         platform::SistemaDasPortas sistema);

// The installed queue a spooler port name selects: the exact name without regard to case,
// else a network printer ("\\server\name") whose name without the server part matches.
std::optional<std::string> ProcurarImpressora(std::string_view nome,
                                              const std::vector<std::string>& instaladas);

// The address and port of a "TCP:" port text: the text after "TCP:" up to the next ":", then up
// to five characters of port, 9100 when absent.
struct EnderecoTcp {
  std::string endereco;
  std::string porta;
};
EnderecoTcp EnderecoDaPortaTcp(std::string_view texto);

// The file a file port writes, inside `pasta`; empty when the name would leave it (an absolute
// path, a drive, "..") or names nothing.
std::filesystem::path ArquivoDaPorta(std::string_view texto, const std::filesystem::path& pasta);

class TPosDevice {
 public:
  explicit TPosDevice(AmbienteDePortas ambiente);
  ~TPosDevice();
  TPosDevice(const TPosDevice&) = delete;
  TPosDevice& operator=(const TPosDevice&) = delete;

  // Sets the port text and deduces its type. Refused while the port is active.
  void SetPorta(std::string_view texto);
  const std::string& Porta() const { return porta_; }
  TPosTipoPorta Tipo() const { return tipo_; }
  bool Ativo() const { return ativo_; }
  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int milissegundos) { timeOut_ = milissegundos; }
  const TPosSerialParams& ParamsSerial() const { return serial_; }
  // The spooler's name for the documents sent from now on (AmbienteDePortas::documento).
  void SetDocumento(std::string nome) { ambiente_.documento = std::move(nome); }
  // Network and serial ports answer; the others can only be written.
  bool PodeLer() const;

  // Connects, opens or locates the port; "Porta não definida" when the text names none, and
  // the reason when it is refused (see DestinoDe).
  void Ativar();
  // Closes the port; errors while closing are ignored.
  void Desativar() noexcept;
  // Closes the port after a job once the printer kept what was sent (PortaFisica::Concluir);
  // raises when it did not. The port is closed either way.
  void Concluir();

  void EnviarString(std::string_view bytes);
  std::string LerBytes(std::size_t quantidade);
  std::string LerAte(char terminador);
  void Limpar();

 private:
  std::unique_ptr<PortaFisica> CriarPorta(const DestinoDaPorta& destino) const;
  PortaFisica& Fisica();

  AmbienteDePortas ambiente_;
  std::string porta_;
  TPosTipoPorta tipo_ = TPosTipoPorta::dtNenhum;
  TPosSerialParams serial_;
  int timeOut_ = 3000;
  bool ativo_ = false;
  std::unique_ptr<PortaFisica> fisica_;
};

}  // namespace kelmora::printing
