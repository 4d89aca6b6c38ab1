/*
 * Drives a serial printer through Asio, leaving the timed reads and writes to a FluxoComPrazo
 * built on the open port. Conectar opens and configures the device and creates that stream last,
 * so the stream's presence marks the port as usable. Sending, reading and Limpar reach it through
 * one accessor that raises an error before Conectar succeeds and after Desconectar. Asio's error
 * codes become ErroImpressora messages that name the port.
 */
#include <asio.hpp>
#include <cerrno>
#include <optional>

#include "platform/texto_do_erro.h"
#include "printing/erro_impressora.h"
#include "printing/fluxo_com_prazo.h"
#include "printing/porta_fisica.h"

namespace kelmora::printing {

namespace {

// A serial printer: 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control.
class PortaSerial final : public PortaFisica {
 public:
  PortaSerial(std::string caminho, std::string nome)
      : caminho_(std::move(caminho)), nome_(std::move(nome)) {}
  ~PortaSerial() override { Desconectar(); }

  void Conectar(Milissegundos) override {
    // A repeated Conectar starts over: the old stream has to go before emplace replaces the port
    // it was built on.
    Desconectar();
    porta_.emplace(io_);
    std::error_code erro;
    porta_->open(caminho_, erro);
    if (erro) {
      // Back to the closed state before raising, so a later Desconectar or Conectar finds nothing
      // half open.
      porta_.reset();
      // Asio reports the system's own code: ENOENT here, ERROR_FILE_NOT_FOUND (also 2) on
      // Windows.
      if (erro.value() == ENOENT || erro == std::errc::no_such_file_or_directory ||
          erro == std::errc::no_such_device) {
        throw ErroImpressora("Porta " + nome_ + " não encontrada");
      }
      throw ErroImpressora("Erro ao abrir a porta " + nome_ + " (" + caminho_ +
                           "): " + platform::TextoDoErro(erro));
    }
    using asio::serial_port_base;
    // After the first failure the remaining options are skipped, so `erro` still holds the code of
    // the one that failed when it is checked below.
    const auto configurar = [this, &erro](const auto& opcao) {
      if (!erro) porta_->set_option(opcao, erro);
    };
    configurar(serial_port_base::baud_rate(9600));
    configurar(serial_port_base::character_size(8));
    configurar(serial_port_base::parity(serial_port_base::parity::none));
    configurar(serial_port_base::stop_bits(serial_port_base::stop_bits::one));
    configurar(serial_port_base::flow_control(serial_port_base::flow_control::none));
    if (erro) {
      porta_.reset();
      throw ErroImpressora("Erro ao configurar a porta " + nome_ + ": " +
                           platform::TextoDoErro(erro));
    }
    fluxo_.emplace(io_, *porta_);
  }

  void Desconectar() noexcept override {
    if (!porta_) return;
    std::error_code ignorado;
    porta_->close(ignorado);
    // The stream goes before the port it was built on. An error from the close above is dropped
    // because this also runs in the destructor and must not throw.
    fluxo_.reset();
    porta_.reset();
  }

  void Enviar(std::string_view bytes, Milissegundos prazo) override {
    const std::error_code erro = Fluxo().Escrever(bytes, prazo);
    if (erro == asio::error::timed_out) {
      throw ErroImpressora("Tempo esgotado ao enviar para a porta " + nome_);
    }
    if (erro) {
      throw ErroImpressora("Erro ao enviar para a porta " + nome_ + ": " +
                           platform::TextoDoErro(erro));
    }
  }

  bool PodeLer() const override { return true; }

  std::string Ler(std::size_t quantidade, Milissegundos prazo) override {
    std::error_code erro;
    std::string lido = Fluxo().Ler(quantidade, prazo, erro);
    // A short reply is not an error: with 4 bytes asked for and 2 received before the deadline,
    // those 2 are returned. Only a read that brought nothing raises.
    if (lido.empty() && erro) FalhaDeLeitura(erro, prazo);
    return lido;
  }

  std::string LerAte(char terminador, Milissegundos prazo) override {
    std::error_code erro;
    std::string lido = Fluxo().LerAte(terminador, prazo, erro);
    // Unlike Ler, a partial reply is discarded here: without its terminator it raises, whatever
    // had arrived.
    if (erro) FalhaDeLeitura(erro, prazo);
    return lido;
  }

  void Limpar() override { Fluxo().Limpar(); }

 private:
  FluxoComPrazo<asio::serial_port>& Fluxo() {
    if (!fluxo_) throw ErroImpressora("Porta " + nome_ + " não está aberta");
    return *fluxo_;
  }

  [[noreturn]] void FalhaDeLeitura(const std::error_code& erro, Milissegundos prazo) const {
    if (erro == asio::error::timed_out) {
      throw ErroImpressora("Sem resposta da impressora na porta " + nome_ + " em " +
                           std::to_string(prazo.count()) + " ms");
    }
    // Told apart from the time-out because the printer did answer, but passed the size limit
    // without sending the terminator.
    if (erro == asio::error::message_size) {
      throw ErroImpressora("Resposta longa demais da impressora na porta " + nome_ + ": mais de " +
                           std::to_string(FluxoComPrazo<asio::serial_port>::kMaximoDaResposta) +
                           " bytes sem o fim esperado");
    }
    throw ErroImpressora("Erro ao ler da porta " + nome_ + ": " + platform::TextoDoErro(erro));
  }

  std::string caminho_;
  std::string nome_;
  // Declared before the port and the stream so that it is destroyed after them; the port needs its
  // io_context until its own destructor has run.
  asio::io_context io_;
  std::optional<asio::serial_port> porta_;
  std::optional<FluxoComPrazo<asio::serial_port>> fluxo_;
};

}  // namespace

// Opens nothing yet: a missing device shows up at Conectar.
std::unique_ptr<PortaFisica> CriarPortaSerial(std::string caminho, std::string nome) {
  return std::make_unique<PortaSerial>(std::move(caminho), std::move(nome));
}

}  // namespace kelmora::printing
