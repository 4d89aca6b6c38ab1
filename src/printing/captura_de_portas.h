#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printing/pos_device.h"
#include "printing/pos_printer_types.h"

// Ports that keep what they are sent instead of sending it, for a preview of what a print
// would put on paper: every print job of a ticket form begins a new capture, named by the
// caller when it begins, and every connection of the job adds its bytes to it. Nothing leaves
// the program. Like a printer that does not answer, the ports give no status back.
namespace kelmora::printing {

struct TrabalhoCapturado {
  std::string legenda;  // what the caller named the job when it began
  std::string porta;    // the port text the job was for
  TPosPrinterModelo modelo = TPosPrinterModelo::ppTexto;
  std::string bytes;  // everything the job sent, in order
};

class CapturaDePortas final : public FabricaDePortas {
 public:
  // `legenda` is asked for each job's name as it begins; none leaves the names empty.
  explicit CapturaDePortas(std::function<std::string()> legenda = {});

  std::unique_ptr<PortaFisica> Criar(TPosTipoPorta tipo, const std::string& porta) const override;
  void InicioDoTrabalho(std::string_view porta, TPosPrinterModelo modelo) const override;

  // The jobs in the order they began.
  const std::vector<TrabalhoCapturado>& Trabalhos() const { return *trabalhos_; }

 private:
  std::function<std::string()> legenda_;
  std::shared_ptr<std::vector<TrabalhoCapturado>> trabalhos_;
};

}  // namespace kelmora::printing
