#pragma once

#include <asio.hpp>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "options.h"
#include "preview/imagem_do_trabalho.h"
#include "preview/interpretador.h"
#include "preview/trabalho.h"
#include "printer_state.h"
#include "pseudo_terminal.h"

// The virtual printer's service: the printer port (TCP, serial), the control channel and the
// files it writes. Everything runs on one thread, the one that runs the io_context.
namespace kelmora::tools {

// How a printer reads its bytes, the jobs and their pictures (src/preview).
using namespace kelmora::preview;

class Servidor {
 public:
  using Responder = std::function<void(const std::string&)>;

  Servidor(asio::io_context& io, Opcoes opcoes, const platform::CodePageConverter& paginas,
           Fonte* fonte, std::ostream& saida);
  ~Servidor();

  // Opens the ports and writes the report lines ("porta=", "controle=", "serial=",
  // "pasta="); raises std::runtime_error when a port cannot be opened.
  void Iniciar();
  // Runs one command line and answers it through `responder` (at once, or later for
  // "aguardar").
  void Comando(const std::string& linha, Responder responder);
  // Ends every connection, writing what is pending.
  void Encerrar();

 private:
  struct Sessao;
  struct Espera {
    std::string contador;
    long alvo;
    std::shared_ptr<asio::steady_timer> prazo;
    Responder responder;
  };

  void AbrirEscuta();
  void FecharEscuta();
  // Switched off: the port is taken by a listener that never accepts and whose queue the
  // printer fills with its own connections, so a client's connect goes unanswered until its
  // own deadline. `pronto` runs when the queue is full (or the state changed meanwhile).
  void Desligar(std::function<void()> pronto);
  void Encher(long geracao, std::function<void()> pronto);
  // Back from "desligada": the silent listener and the printer's own connections go.
  void Religar();
  // Takes the normal listener (or the silent one, or none) that `opcoes_.estado` asks for.
  void AplicarEstado(std::function<void()> pronto);
  void Aceitar();
  void AceitarControle();
  void LerControle(std::shared_ptr<asio::ip::tcp::socket> cliente,
                   std::shared_ptr<asio::streambuf> buffer);
  void IniciarSerial();
  void Receber(const std::shared_ptr<Sessao>& sessao);
  // The next read, at once or, for a slow printer, once it has had time for the `lidos` bytes.
  void Continuar(const std::shared_ptr<Sessao>& sessao, std::size_t lidos);
  void Processar(Sessao& sessao, std::string_view bytes);
  void Escrever(const std::shared_ptr<Sessao>& sessao, std::string bytes);
  void FimDaSessao(const std::shared_ptr<Sessao>& sessao);
  // The sender closed its end: the job ends, and the connection too unless the printer keeps
  // its end open.
  void FimDoEnvio(const std::shared_ptr<Sessao>& sessao);
  // A printer with little room for input (the "queda" state): what it has not read, it has
  // not acknowledged either.
  void AjustarEntrada();
  void Derrubar(const std::shared_ptr<Sessao>& sessao);
  void GravarTrabalho(Sessao& sessao);
  long Contador(const std::string& nome) const;
  void VerificarEsperas();
  std::string Info() const;

  asio::io_context& io_;
  Opcoes opcoes_;
  const platform::CodePageConverter& paginas_;
  Fonte* fonte_;
  std::ostream& saida_;
  std::filesystem::path pasta_;

  std::optional<asio::ip::tcp::acceptor> escuta_;
  asio::ip::tcp::endpoint pontoDeEscuta_;
  std::optional<asio::ip::tcp::acceptor> controle_;
  std::optional<asio::ip::tcp::acceptor> silenciosa_;  // "desligada": listens, never accepts
  std::vector<std::shared_ptr<asio::ip::tcp::socket>> enchimento_;  // fill its queue
  long geracao_ = 0;  // each switch-off and switch-on; a fill of an older one stops
  std::optional<PseudoTerminal> pseudoTerminal_;

  std::vector<std::shared_ptr<Sessao>> sessoes_;
  std::vector<std::shared_ptr<Sessao>> mantidas_;  // ended jobs whose connection stays open
  std::vector<Espera> esperas_;
  long conexoes_ = 0;
  long conexoesEncerradas_ = 0;
  long trabalhos_ = 0;
  long bytes_ = 0;
  long bips_ = 0;
  long derrubadas_ = 0;  // connections reset at once in the "derrubando" state
  long restanteAteQueda_ = 0;
  long velocidade_ = 0;    // bytes per second in the "lenta" state
  int entradaPadrao_ = 0;  // the listener's receive buffer before any change
};

}  // namespace kelmora::tools
