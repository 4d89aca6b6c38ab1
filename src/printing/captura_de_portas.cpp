/*
 * Collects print jobs in memory. InicioDoTrabalho adds an entry to a shared list, and the ports
 * made by Criar append their bytes to its last entry, so a job has to begin before its bytes
 * arrive. Factory and ports own the list jointly, which keeps it alive for a port that outlasts
 * the factory.
 */
#include "printing/captura_de_portas.h"

namespace kelmora::printing {

namespace {

// Adds what it is sent to the last job begun; bytes sent with no job begun start one.
class PortaCapturada final : public PortaFisica {
 public:
  PortaCapturada(std::shared_ptr<std::vector<TrabalhoCapturado>> trabalhos, std::string porta)
      : trabalhos_(std::move(trabalhos)), porta_(std::move(porta)) {}
  void Conectar(Milissegundos) override {}
  void Desconectar() noexcept override {}
  void Enviar(std::string_view bytes, Milissegundos) override {
    if (trabalhos_->empty()) trabalhos_->push_back(TrabalhoCapturado{{}, porta_, {}, {}});
    trabalhos_->back().bytes += bytes;
  }

 private:
  std::shared_ptr<std::vector<TrabalhoCapturado>> trabalhos_;
  std::string porta_;
};

}  // namespace

CapturaDePortas::CapturaDePortas(std::function<std::string()> legenda)
    : legenda_(std::move(legenda)),
      trabalhos_(std::make_shared<std::vector<TrabalhoCapturado>>()) {}

std::unique_ptr<PortaFisica> CapturaDePortas::Criar(TPosTipoPorta, const std::string& porta) const {
  return std::make_unique<PortaCapturada>(trabalhos_, porta);
}

void CapturaDePortas::InicioDoTrabalho(std::string_view porta, TPosPrinterModelo modelo) const {
  // Calling an empty std::function would throw, hence the test before asking for the name.
  trabalhos_->push_back(
      TrabalhoCapturado{legenda_ ? legenda_() : std::string(), std::string(porta), modelo, {}});
}

}  // namespace kelmora::printing
