#include <algorithm>
#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/entrega_tcp.h"
#include "platform/texto_do_erro.h"
#include "printing/erro_impressora.h"
#include "printing/fluxo_com_prazo.h"
#include "printing/porta_fisica.h"
#include "printing/resolver_com_prazo.h"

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
    // One deadline for the name lookup and the connection together.
    const auto limite = Relogio::now() + prazo;
    std::error_code erro;
    const std::vector<asio::ip::tcp::endpoint> destinos =
        ResolverComPrazo(endereco_, porta_, limite, erro);
    if (erro) throw SemConexao(Onde() + ": " + platform::TextoDoErro(erro));
    socket_.emplace(io_);
    std::error_code resultado = asio::error::would_block;
    asio::async_connect(*socket_, destinos,
                        [&resultado](const std::error_code& ec, const auto&) { resultado = ec; });
    io_.restart();
    io_.run_until(limite);
    if (resultado == asio::error::would_block) {
      // Closing is what aborts a pending connect on every system.
      socket_->close(erro);
      io_.restart();
      io_.run();
      resultado = asio::error::timed_out;
    }
    if (resultado) {
      socket_.reset();
      throw SemConexao(Onde() + ": " + platform::TextoDoErro(resultado));
    }
    socket_->set_option(asio::ip::tcp::no_delay(true), erro);
    platform::PrepararEntregaTcp(socket_->native_handle());
    fluxo_.emplace(io_, *socket_);
    fluxo_->Limpar();
    escritos_ = 0;
  }

  void Desconectar() noexcept override {
    if (!socket_) return;
    try {
      // Unread input at close makes the system reset the connection: read it first, then close
      // in order.
      fluxo_->Limpar();
      std::error_code ignorado;
      socket_->shutdown(asio::ip::tcp::socket::shutdown_both, ignorado);
      socket_->close(ignorado);
    } catch (...) {
    }
    fluxo_.reset();
    socket_.reset();
  }

  // A send is done when the printer's TCP stack has acknowledged every byte: handed to the
  // system they may still be lost with a printer switched off or failing in the middle of the
  // job. A printer that resets the connection before that has not taken the whole job. The
  // deadline measures progress: a slow printer that keeps taking bytes is waited for.
  void Enviar(std::string_view bytes, Milissegundos prazo) override {
    const std::error_code erro = Fluxo().Escrever(bytes, prazo);
    if (Interrompida(erro)) {
      Abortar();
      throw SemConexao("A " + Onde() + " interrompeu o trabalho: " + platform::TextoDoErro(erro));
    }
    if (erro == asio::error::timed_out) {
      Abortar();
      throw ErroImpressora("Tempo esgotado ao enviar para a " + Onde() + " (nada recebido em " +
                           std::to_string(prazo.count()) + " ms)");
    }
    if (erro) {
      Abortar();
      throw ErroImpressora("Erro ao enviar para " + Onde() + ": " + platform::TextoDoErro(erro));
    }
    escritos_ += bytes.size();
    AguardarEntrega(prazo);
  }

  // Our end closes its sending side; the printer's end closing in answer means it kept the
  // job, a reset means it dropped it (a printer that resets after its network stack took the
  // bytes, or a print server whose printer is gone). A printer that keeps its end open is not
  // waited for beyond `esperaDoFim`: every byte was acknowledged already.
  void Concluir(Milissegundos esperaDoFim) override {
    if (!socket_) return;
    if (escritos_ == 0) {
      Desconectar();
      return;
    }
    std::error_code erro;
    socket_->shutdown(asio::ip::tcp::socket::shutdown_send, erro);
    if (!erro) erro = fluxo_->AguardarFim(esperaDoFim);
    if (erro == asio::error::timed_out) erro.clear();
    if (erro) {
      Abortar();
      if (erro == asio::error::not_connected) erro = asio::error::connection_reset;
      throw SemConexao("A " + Onde() + " interrompeu o trabalho: " + platform::TextoDoErro(erro));
    }
    Desconectar();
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
  using Relogio = std::chrono::steady_clock;

  std::string Onde() const { return "impressora de rede " + endereco_ + ":" + porta_; }

  static bool Interrompida(const std::error_code& erro) {
    return erro == asio::error::connection_reset || erro == asio::error::broken_pipe ||
           erro == asio::error::eof || erro == asio::error::connection_aborted ||
           erro == asio::error::not_connected;
  }

  static ErroImpressora SemConexao(const std::string& mensagem) {
    return ErroImpressora(mensagem, ErroImpressora::Tipo::SemConexao);
  }

  // Waits until the printer acknowledged every byte written, as long as it keeps
  // acknowledging: it fails once nothing new was acknowledged for `prazo`.
  void AguardarEntrega(Milissegundos prazo) {
    // What was pending before the first wait: a printer that takes nothing at all fails after
    // one device time-out.
    std::uint64_t pendentesAntes =
        platform::AguardarEntregaTcp(socket_->native_handle(), escritos_, Relogio::now()).pendentes;
    while (true) {
      const platform::EntregaTcp entrega =
          platform::AguardarEntregaTcp(socket_->native_handle(), escritos_, Relogio::now() + prazo);
      if (entrega.situacao == platform::EntregaTcp::Situacao::Entregue) return;
      if (entrega.situacao == platform::EntregaTcp::Situacao::Interrompida) {
        Abortar();
        throw SemConexao("A " + Onde() +
                         " interrompeu o trabalho: " + platform::TextoDoErro(entrega.erro));
      }
      if (entrega.pendentes < pendentesAntes) {
        pendentesAntes = entrega.pendentes;
        continue;
      }
      Abortar();
      throw ErroImpressora("A " + Onde() +
                           " parou de receber: " + std::to_string(entrega.pendentes) +
                           " bytes sem confirmação em " + std::to_string(prazo.count()) + " ms");
    }
  }

  // Gives the connection up with a reset: the bytes the system still holds are dropped, so
  // nothing goes out behind a failed job.
  void Abortar() noexcept {
    if (!socket_) return;
    std::error_code ignorado;
    socket_->set_option(asio::socket_base::linger(true, 0), ignorado);
    socket_->close(ignorado);
    fluxo_.reset();
    socket_.reset();
  }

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
    if (erro == asio::error::message_size) {
      throw ErroImpressora("Resposta longa demais da " + Onde() + ": mais de " +
                           std::to_string(FluxoComPrazo<asio::ip::tcp::socket>::kMaximoDaResposta) +
                           " bytes sem o fim esperado");
    }
    throw ErroImpressora("Erro ao ler da " + Onde() + ": " + platform::TextoDoErro(erro));
  }

  std::string endereco_;
  std::string porta_;
  std::string nome_;
  asio::io_context io_;
  std::optional<asio::ip::tcp::socket> socket_;
  std::optional<FluxoComPrazo<asio::ip::tcp::socket>> fluxo_;
  std::uint64_t escritos_ = 0;
};

}  // namespace

std::unique_ptr<PortaFisica> CriarPortaTcp(std::string endereco, std::string porta,
                                           std::string nome) {
  return std::make_unique<PortaTcp>(std::move(endereco), std::move(porta), std::move(nome));
}

}  // namespace kelmora::printing
