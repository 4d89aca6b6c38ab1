#pragma once

#include <asio.hpp>
#include <chrono>
#include <string>
#include <string_view>
#include <system_error>

// Reads and writes with time limits on an Asio stream (a TCP socket or a serial port), all on
// the caller's thread: each operation starts asynchronously and the context runs until it
// completes or its time is up, and then the operation is cancelled. Bytes that arrive beyond
// what a read asked for wait in a buffer for the next read.
namespace kelmora::printing {

template <typename Stream>
class FluxoComPrazo {
 public:
  using Relogio = std::chrono::steady_clock;

  FluxoComPrazo(asio::io_context& io, Stream& fluxo) : io_(io), fluxo_(fluxo) {}

  // Writes every byte; asio::error::timed_out when the stream took nothing new for `prazo`.
  // The deadline measures progress, not the whole write: a slow printer that keeps taking
  // bytes is given the time it needs.
  std::error_code Escrever(std::string_view bytes, std::chrono::milliseconds prazo) {
    while (!bytes.empty()) {
      std::error_code resultado = asio::error::would_block;
      std::size_t escritos = 0;
      fluxo_.async_write_some(asio::buffer(bytes.data(), bytes.size()),
                              [&](const std::error_code& ec, std::size_t n) {
                                resultado = ec;
                                escritos = n;
                              });
      if (!Executar(prazo, resultado)) return asio::error::timed_out;
      if (resultado) return resultado;
      bytes.remove_prefix(escritos);
    }
    return {};
  }

  // After the sending side was shut down: reads and drops what the other end still sends
  // until it closes its end (nothing), resets the connection (the error), or `prazo` passes
  // (asio::error::timed_out).
  std::error_code AguardarFim(std::chrono::milliseconds prazo) {
    const auto limite = Relogio::now() + prazo;
    std::error_code erro;
    while (!erro) {
      pendente_.clear();
      LerAlgum(limite, erro);
    }
    pendente_.clear();
    return erro == asio::error::eof ? std::error_code() : erro;
  }

  // Up to `quantidade` bytes. Returns what came; `erro` tells why fewer came (timed_out, eof).
  std::string Ler(std::size_t quantidade, std::chrono::milliseconds prazo, std::error_code& erro) {
    const auto limite = Relogio::now() + prazo;
    erro.clear();
    while (pendente_.size() < quantidade && !erro) {
      LerAlgum(limite, erro);
    }
    const std::size_t n = std::min(quantidade, pendente_.size());
    std::string saida = pendente_.substr(0, n);
    pendente_.erase(0, n);
    if (n == quantidade) erro.clear();
    return saida;
  }

  // The longest reply LerAte takes. A printer's replies are a few dozen bytes; a device that
  // streams without ever sending the terminator must not grow the buffer without end.
  static constexpr std::size_t kMaximoDaResposta = 4096;

  // The bytes before `terminador`, which is consumed. `erro` set when it did not come:
  // asio::error::message_size when more than kMaximoDaResposta bytes came before it (they are
  // dropped), timed_out when the time ran out first.
  std::string LerAte(char terminador, std::chrono::milliseconds prazo, std::error_code& erro) {
    const auto limite = Relogio::now() + prazo;
    erro.clear();
    std::size_t procurado = 0;
    while (true) {
      const std::size_t achado = pendente_.find(terminador, procurado);
      const std::size_t tamanho = achado != std::string::npos ? achado : pendente_.size();
      if (tamanho > kMaximoDaResposta) {
        pendente_.clear();
        erro = asio::error::message_size;
        return {};
      }
      if (achado != std::string::npos) {
        std::string saida = pendente_.substr(0, achado);
        pendente_.erase(0, achado + 1);
        erro.clear();
        return saida;
      }
      if (erro) return {};
      procurado = pendente_.size();
      LerAlgum(limite, erro);
    }
  }

  // Drops what is buffered and what the stream already holds, without waiting.
  void Limpar() {
    pendente_.clear();
    for (int voltas = 0; voltas < 64; ++voltas) {
      char lixo[512];
      bool terminou = false;
      std::error_code ec;
      fluxo_.async_read_some(asio::buffer(lixo), [&](const std::error_code& e, std::size_t) {
        ec = e;
        terminou = true;
      });
      io_.restart();
      io_.poll();
      if (!terminou) {
        Cancelar();
        io_.restart();
        io_.run();
        return;
      }
      if (ec) return;
    }
  }

 private:
  // One read of whatever is there, waiting until `limite` at most.
  void LerAlgum(Relogio::time_point limite, std::error_code& erro) {
    const auto agora = Relogio::now();
    if (agora >= limite) {
      erro = asio::error::timed_out;
      return;
    }
    char bloco[1024];
    std::size_t lidos = 0;
    std::error_code resultado = asio::error::would_block;
    fluxo_.async_read_some(asio::buffer(bloco), [&](const std::error_code& ec, std::size_t n) {
      resultado = ec;
      lidos = n;
    });
    const bool completou =
        Executar(std::chrono::duration_cast<std::chrono::milliseconds>(limite - agora), resultado);
    pendente_.append(bloco, lidos);
    if (!completou) {
      erro = asio::error::timed_out;
    } else if (resultado) {
      erro = resultado;
    }
  }

  // Runs the context until the started operation has set `resultado`, or `prazo` ran out, in
  // which case the operation is cancelled and its handler run. True when it completed in time.
  bool Executar(std::chrono::milliseconds prazo, const std::error_code& resultado) {
    io_.restart();
    io_.run_for(prazo);
    if (resultado != asio::error::would_block) return true;
    Cancelar();
    io_.restart();
    io_.run();
    return resultado != asio::error::operation_aborted && resultado != asio::error::would_block;
  }

  void Cancelar() {
    std::error_code ignorado;
    fluxo_.cancel(ignorado);
  }

  asio::io_context& io_;
  Stream& fluxo_;
  std::string pendente_;
};

}  // namespace kelmora::printing
