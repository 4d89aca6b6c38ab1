#include <asio.hpp>
#include <optional>

#include "platform/texto_do_erro.h"
#include "printing/erro_impressora.h"
#include "printing/fluxo_com_prazo.h"
#include "printing/porta_fisica.h"

namespace kelmora::printing {

namespace {

// A network printer (raw printing, usually port 9100).
class PortaTcp final : public PortaFisica {
 public:
  PortaTcp(std::string endereco, std::string porta, std::string nome)
      : endereco_(std::move(endereco)), porta_(std::move(porta)), nome_(std::move(nome)) {}
  ~PortaTcp() override { Desconectar(); }

  void Conectar(Milissegundos prazo) override {
    Desconectar();
    asio::ip::tcp::resolver resolvedor(io_);
    std::error_code erro;
    const auto destinos = resolvedor.resolve(endereco_, porta_, erro);
    if (erro) throw ErroImpressora(Onde() + ": " + platform::TextoDoErro(erro));
    socket_.emplace(io_);
    std::error_code resultado = asio::error::would_block;
    asio::async_connect(*socket_, destinos,
                        [&resultado](const std::error_code& ec, const auto&) { resultado = ec; });
    io_.restart();
    io_.run_for(prazo);
    if (resultado == asio::error::would_block) {
      // Closing is what aborts a pending connect on every system.
      socket_->close(erro);
      io_.restart();
      io_.run();
      resultado = asio::error::timed_out;
    }
    if (resultado) {
      socket_.reset();
      throw ErroImpressora(Onde() + ": " + platform::TextoDoErro(resultado));
    }
    socket_->set_option(asio::ip::tcp::no_delay(true), erro);
    fluxo_.emplace(io_, *socket_);
    fluxo_->Limpar();
  }

  void Desconectar() noexcept override {
    if (!socket_) return;
    try {
      // Unread input at close makes the system reset the connection, which can throw away
      // bytes the printer has not taken yet: read it first, then close in order.
      fluxo_->Limpar();
      std::error_code ignorado;
      socket_->shutdown(asio::ip::tcp::socket::shutdown_both, ignorado);
      socket_->close(ignorado);
    } catch (...) {
    }
    fluxo_.reset();
    socket_.reset();
  }

  void Enviar(std::string_view bytes, Milissegundos prazo) override {
    const std::error_code erro = Fluxo().Escrever(bytes, prazo);
    if (erro) {
      throw ErroImpressora("Erro ao enviar para " + Onde() + ": " + platform::TextoDoErro(erro));
    }
  }

  void Concluir(Milissegundos prazo) override {
    FluxoComPrazo<asio::ip::tcp::socket>& fluxo = Fluxo();
    // The bytes were handed to the system, not yet to the printer: a printer that resets the
    // connection (switched off or failing in the middle of the job) has not printed it all.
    // What it still says is of no interest; a printer that keeps the connection open past
    // `prazo` is taken to have the whole job.
    std::error_code erro;
    socket_->shutdown(asio::ip::tcp::socket::shutdown_send, erro);
    if (!erro) fluxo.Ler(std::size_t{1} << 20, prazo, erro);
    if (erro && erro != asio::error::eof && erro != asio::error::timed_out) {
      throw ErroImpressora("A " + Onde() +
                           " interrompeu o trabalho: " + platform::TextoDoErro(erro));
    }
  }

  bool PodeLer() const override { return true; }

  std::string Ler(std::size_t quantidade, Milissegundos prazo) override {
    std::error_code erro;
    std::string lido = Fluxo().Ler(quantidade, prazo, erro);
    if (lido.empty() && erro) FalhaDeLeitura(erro, prazo);
    return lido;
  }

  std::string LerAte(char terminador, Milissegundos prazo) override {
    std::error_code erro;
    std::string lido = Fluxo().LerAte(terminador, prazo, erro);
    if (erro) FalhaDeLeitura(erro, prazo);
    return lido;
  }

  void Limpar() override { Fluxo().Limpar(); }

 private:
  std::string Onde() const { return "impressora de rede " + endereco_ + ":" + porta_; }

  FluxoComPrazo<asio::ip::tcp::socket>& Fluxo() {
    if (!fluxo_) throw ErroImpressora("Conexão com a " + Onde() + " não está aberta");
    return *fluxo_;
  }

  [[noreturn]] void FalhaDeLeitura(const std::error_code& erro, Milissegundos prazo) const {
    if (erro == asio::error::timed_out) {
      throw ErroImpressora("Sem resposta da " + Onde() + " em " + std::to_string(prazo.count()) +
                           " ms");
    }
    if (erro == asio::error::eof) {
      throw ErroImpressora("A " + Onde() + " fechou a conexão");
    }
    throw ErroImpressora("Erro ao ler da " + Onde() + ": " + platform::TextoDoErro(erro));
  }

  std::string endereco_;
  std::string porta_;
  std::string nome_;
  asio::io_context io_;
  std::optional<asio::ip::tcp::socket> socket_;
  std::optional<FluxoComPrazo<asio::ip::tcp::socket>> fluxo_;
};

}  // namespace

std::unique_ptr<PortaFisica> CriarPortaTcp(std::string endereco, std::string porta,
                                           std::string nome) {
  return std::make_unique<PortaTcp>(std::move(endereco), std::move(porta), std::move(nome));
}

}  // namespace kelmora::printing
