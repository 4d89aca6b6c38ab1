#pragma once

#include <string>
#include <string_view>

#include "printing/pos_printer_class.h"
#include "printing/pos_printer_types.h"
#include "printing/status_impressora.h"

// The status and information exchanges of each printer protocol: which queries are put to the
// printer and how its replies are read. They talk through the driver (CanalDaImpressora), so the
// command sets stay free of input and output. Every exchange waits 500 ms for its reply.
namespace kelmora::printing {

inline constexpr int kTempoDeConsulta = 500;

// What the driver knows about the printer's equipment: -2 not yet determined, -1 cannot be
// determined on this port, 0 or 1.
struct Capacidades {
  int TemGuilhotina = -2;
  int TemCheque = -2;
  int TemAutenticacao = -2;
  int TemMICR = -2;
  void Definir(int valor) { TemGuilhotina = TemCheque = TemAutenticacao = TemMICR = valor; }
};

// What the exchanges need from the driver.
class CanalDaImpressora {
 public:
  virtual ~CanalDaImpressora() = default;
  // Sends `consulta` and returns the reply: `bytesOuTerminador` bytes, or, when
  // `esperaTerminador`, the bytes up to that byte. Raises ErroImpressora when nothing comes in
  // `timeoutMs`.
  virtual std::string TxRx(std::string_view consulta, int bytesOuTerminador, int timeoutMs,
                           bool esperaTerminador) = 0;
  // Sends bytes to the printer as they are, outside a print.
  virtual void EnviarDireto(std::string_view bytes) = 0;
  virtual const Capacidades& CapacidadesDaImpressora() const = 0;
  // The driver's information read: asks the printer (LerInfo) and sets the capabilities.
  virtual std::string LerInfoImpressora() = 0;
};

// Adds to `status` the flags the printer of `modelo` reports; a reply that does not come, or
// cannot be read, adds stErroLeitura.
void LerStatus(TPosPrinterModelo modelo, CanalDaImpressora& canal, TStatusImpressora& status);

// The printer information, as lines "name=value" (Epson only; empty for the others):
// Fabricante, Firmware, Modelo, Serial, Guilhotina, Cheque, " MICR", Autenticacao.
std::string LerInfo(TPosPrinterModelo modelo, CanalDaImpressora& canal);

// The value of `nome` in an information text, or empty.
std::string ValorDaInfo(std::string_view info, std::string_view nome);

// The configuration at activation (Daruma only, on ports that can be read): reads the
// printer's columns and model, adjusts the driver and sends the configuration string.
void Configurar(TPosPrinterClass& comandos, TPosPrinterEstado& estado, CanalDaImpressora& canal);

}  // namespace kelmora::printing
