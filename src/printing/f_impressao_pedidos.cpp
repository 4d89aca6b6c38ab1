/*
 * Sets up the ticket form around a single driver. The constructor hands the driver its ports and
 * log limits with the logo switched off, and the setter only stores the port text, which reaches
 * the driver when a job starts.
 */
#include "printing/f_impressao_pedidos.h"
#include "platform/caminho_da_porta.h"
#include "printing/texto_do_trabalho.h"

namespace kelmora::printing {

namespace {

AmbienteDePortas PortasDoFormulario(const AmbienteDoFormulario& ambiente) {
  return AmbienteDePortas{.pastaArquivos = ambiente.raiz.Temp(),
                          .pastaPortas = ambiente.raiz.Raiz() / platform::kPastaPortas,
                          .spooler = ambiente.spooler,
                          .fabrica = ambiente.portas,
                          .esperaDoFim = ambiente.esperaDoFim};
}

}  // namespace

// The driver is built from the member ambiente_, not from the parameter, which has been moved from
// by then. That works because ambiente_ is declared before driver_ in the class.
TfImpressaoPedidos::TfImpressaoPedidos(AmbienteDoFormulario ambiente)
    : ambiente_(std::move(ambiente)),
      driver_(ambiente_.paginas, ambiente_.relogio, PortasDoFormulario(ambiente_)) {
  ConfigurarDriverDoFormulario(driver_.Estado());
  // The logo stays off until a job is about to activate the printer.
  driver_.Estado().ConfigLogo.IgnorarLogo = true;
  driver_.SetLimitesDoLog(ambiente_.logImpressora);
}

void TfImpressaoPedidos::AtribuirPortaImpressora(std::string_view porta) {
  porta_ = std::string(porta);
}

std::filesystem::path TfImpressaoPedidos::CaminhoLogImpressora() const {
  return ambiente_.raiz.Temp() / kArquivoLogImpressora;
}

void TfImpressaoPedidos::RegistrarLog(std::string_view passo, std::string_view mensagem) {
  ambiente_.log.RegistrarLog(kNome, passo, mensagem);
}

}  // namespace kelmora::printing
