#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "printing/erro_impressora.h"
#include "printing/pos_device.h"

namespace kelmora::testing {

// Printers in memory, at the port factory: every connection to a port is one job, and the
// bytes sent through it are kept per port text. A port a test switched off fails to connect,
// as a printer that is off or unplugged does (a failed connection: its other tickets wait for
// the next cycle). Jobs of different printers run on
// lanes of their own: the printers' state is shared under a lock.
class ImpressorasEmMemoria final : public printing::FabricaDePortas {
 public:
  std::unique_ptr<printing::PortaFisica> Criar(printing::TPosTipoPorta,
                                               const std::string& porta) const override {
    return std::make_unique<Porta>(*estado_, porta);
  }

  void Desligar(const std::string& porta) {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->desligadas.insert(porta);
  }
  void Ligar(const std::string& porta) {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    estado_->desligadas.erase(porta);
  }
  // The jobs each port received, in order.
  const std::vector<std::string>& Trabalhos(const std::string& porta) const {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    return estado_->trabalhos[porta];
  }
  // How many times a connection to the port was tried.
  int Tentativas(const std::string& porta) const {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    return estado_->tentativas[porta];
  }
  int TotalDeTrabalhos() const {
    const std::lock_guard<std::mutex> trava(estado_->mutex);
    int total = 0;
    for (const auto& [porta, trabalhos] : estado_->trabalhos)
      total += static_cast<int>(trabalhos.size());
    return total;
  }

 private:
  struct Estado {
    std::mutex mutex;
    std::set<std::string> desligadas;
    std::map<std::string, std::vector<std::string>> trabalhos;
    std::map<std::string, int> tentativas;
  };

  class Porta final : public printing::PortaFisica {
   public:
    Porta(Estado& estado, std::string nome) : estado_(estado), nome_(std::move(nome)) {}
    void Conectar(printing::Milissegundos) override {
      const std::lock_guard<std::mutex> trava(estado_.mutex);
      ++estado_.tentativas[nome_];
      if (estado_.desligadas.count(nome_) != 0) {
        throw printing::ErroImpressora("Impressora " + nome_ + " desligada",
                                       printing::ErroImpressora::Tipo::SemConexao);
      }
      conectada_ = true;
    }
    void Desconectar() noexcept override {
      const std::lock_guard<std::mutex> trava(estado_.mutex);
      if (conectada_) estado_.trabalhos[nome_].push_back(bytes_);
      conectada_ = false;
      bytes_.clear();
    }
    void Enviar(std::string_view bytes, printing::Milissegundos) override { bytes_ += bytes; }

   private:
    Estado& estado_;
    std::string nome_;
    std::string bytes_;
    bool conectada_ = false;
  };

  std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};

}  // namespace kelmora::testing
