#include <atomic>
#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/escrever_no_dispositivo.h"
#include "platform/texto_do_erro.h"
#include "printing/erro_impressora.h"
#include "printing/porta_fisica.h"
#include "printing/pos_device.h"

// The ports that are only written: parallel port, file, spooler queue, and no port at all.
namespace kelmora::printing {

std::string PortaFisica::Ler(std::size_t, Milissegundos) {
  throw ErroImpressora("Esta porta não pode ser lida");
}

std::string PortaFisica::LerAte(char, Milissegundos) {
  throw ErroImpressora("Esta porta não pode ser lida");
}

namespace {

class PortaParalela final : public PortaFisica {
 public:
  PortaParalela(std::string caminho, std::string nome)
      : caminho_(std::move(caminho)), nome_(std::move(nome)) {}

  void Conectar(Milissegundos) override {}
  void Desconectar() noexcept override {}

  void Enviar(std::string_view bytes, Milissegundos prazo) override {
    const auto falha = platform::EscreverNoDispositivo(caminho_, bytes, prazo);
    if (!falha) return;
    using Tipo = platform::FalhaDeEscrita::Tipo;
    switch (falha->tipo) {
      case Tipo::NaoEncontrado:
        throw ErroImpressora("Porta " + nome_ + " não acessível");
      case Tipo::NaoAbriu:
        throw ErroImpressora("Porta " + nome_ +
                             " não acessível: " + platform::TextoDoErro(falha->erro));
      case Tipo::TempoEsgotado:
        throw ErroImpressora("Tempo esgotado ao enviar para a porta " + nome_);
      case Tipo::ErroAoEscrever:
        break;
    }
    throw ErroImpressora("Erro ao enviar para a porta " + nome_ + ": " +
                         platform::TextoDoErro(falha->erro));
  }

 private:
  std::string caminho_;
  std::string nome_;
};

class PortaArquivo final : public PortaFisica {
 public:
  PortaArquivo(std::filesystem::path arquivo, std::string nome)
      : arquivo_(std::move(arquivo)), nome_(std::move(nome)) {}

  void Conectar(Milissegundos) override {
    std::error_code erro;
    std::filesystem::remove(arquivo_, erro);
    if (erro) {
      throw ErroImpressora("Não foi possível apagar o arquivo da porta " + nome_ + " (" +
                           arquivo_.string() + "): " + platform::TextoDoErro(erro));
    }
  }
  void Desconectar() noexcept override {}

  void Enviar(std::string_view bytes, Milissegundos) override {
    if (!platform::AnexarAoArquivo(arquivo_, bytes)) {
      throw ErroImpressora("Não foi possível gravar o arquivo da porta " + nome_ + " (" +
                           arquivo_.string() + ")");
    }
  }

 private:
  std::filesystem::path arquivo_;
  std::string nome_;
};

class PortaSpooler final : public PortaFisica {
 public:
  // `documento` names the job's documents for the spooler (the ticket they belong to); empty
  // when the job has no name of its own.
  PortaSpooler(platform::Spooler* spooler, std::string nome, std::string documento = {})
      : spooler_(spooler), nome_(std::move(nome)), documento_(std::move(documento)) {}

  void Conectar(Milissegundos) override {
    if (spooler_ == nullptr) throw NaoEncontrada();
    if (nome_ == "*") {
      if (auto padrao = spooler_->ImpressoraPadrao()) {
        fila_ = *padrao;
        return;
      }
      const std::vector<std::string> instaladas = spooler_->Impressoras();
      if (instaladas.empty()) throw ErroImpressora("Erro Nenhuma impressora Padrão foi detectada");
      fila_ = instaladas.front();
      return;
    }
    // Installed queues are matched without regard to case; a network printer also by its name
    // without the server.
    auto achada = ProcurarImpressora(nome_, spooler_->Impressoras());
    if (!achada) throw NaoEncontrada();
    fila_ = *achada;
  }
  void Desconectar() noexcept override { fila_.clear(); }

  void Enviar(std::string_view bytes, Milissegundos) override {
    const auto erro = spooler_->ImprimirRaw(fila_, NomeDoDocumento(), bytes);
    if (!erro) return;
    using Tipo = platform::ErroSpooler::Tipo;
    switch (erro->tipo) {
      case Tipo::ImpressoraNaoEncontrada:
        throw NaoEncontrada();
      case Tipo::FilaIndisponivel:
        // The spooler's text names the queue and its state ("a fila Cozinha está parada").
        throw ErroImpressora("Não foi possível imprimir: " + erro->detalhe);
      case Tipo::Falha:
        break;
    }
    throw ErroImpressora("Erro ao imprimir na impressora " + fila_ + ": " + erro->detalhe);
  }

 private:
  // The spooler takes a document's name as the ticket it belongs to: one that it took after the
  // deadline counts as printed for the next document of the same name (spooler.h). A job without
  // a name of its own gives every document a name of its own, so none is taken for another's.
  std::string NomeDoDocumento() {
    // A job's documents in their order: the ticket, then the beep, each under a name of its
    // own that the same document of the ticket's next try takes again.
    if (!documento_.empty()) {
      ++enviados_;
      return enviados_ == 1 ? documento_ : documento_ + " " + std::to_string(enviados_);
    }
    static std::atomic<unsigned long long> ultimo{0};
    return "ControleImpressaoKelmoraPDV " + std::to_string(++ultimo);
  }

  ErroImpressora NaoEncontrada() const {
    return ErroImpressora("Impressora não encontrada [" + nome_ + "]");
  }

  platform::Spooler* spooler_;
  std::string nome_;
  std::string documento_;
  int enviados_ = 0;
  std::string fila_;
};

class PortaNula final : public PortaFisica {
 public:
  void Conectar(Milissegundos) override {}
  void Desconectar() noexcept override {}
  void Enviar(std::string_view, Milissegundos) override {}
};

}  // namespace

std::unique_ptr<PortaFisica> CriarPortaParalela(std::string caminho, std::string nome) {
  return std::make_unique<PortaParalela>(std::move(caminho), std::move(nome));
}

std::unique_ptr<PortaFisica> CriarPortaArquivo(std::filesystem::path arquivo, std::string nome) {
  return std::make_unique<PortaArquivo>(std::move(arquivo), std::move(nome));
}

std::unique_ptr<PortaFisica> CriarPortaSpooler(platform::Spooler* spooler, std::string nome,
                                               std::string documento) {
  return std::make_unique<PortaSpooler>(spooler, std::move(nome), std::move(documento));
}

std::unique_ptr<PortaFisica> CriarPortaNula() {
  return std::make_unique<PortaNula>();
}

}  // namespace kelmora::printing
