/*
 * Runs the virtual printer on one asio io_context. Bytes from TCP connections or a serial line
 * pass through Receber and Processar into an interpreter, whose events become query replies or
 * jobs written as text and PNG. A second listener takes text commands, which Comando carries out,
 * among them changes of the printer's state. Iniciar sets everything up, and from then on each
 * handler starts the next operation. Handlers share sessions, counters and waits without locks, so
 * one thread has to run the io_context.
 */
#include "server.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace kelmora::tools {

namespace {

std::string QuatroDigitos(long n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 4 ? 4 - s.size() : 0, '0') + s;
}

std::vector<std::string> Palavras(const std::string& linha) {
  std::istringstream entrada(linha);
  std::vector<std::string> palavras;
  for (std::string p; entrada >> p;)
    palavras.push_back(p);
  return palavras;
}

// Accepts a whole number of 1 or more and nothing else: "1500" passes, while "15x", "0", "-3", an
// empty word and a number too big for long give nothing. Continuar divides by this value.
std::optional<long> Positivo(const std::string& texto) {
  long valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size() || valor < 1) return std::nullopt;
  return valor;
}

// How long the printer's own connect may take before its queue counts as full: on loopback a
// connect that is answered at all is answered at once.
constexpr std::chrono::milliseconds kPrazoDoEnchimento(200);
// With a backlog of 0 one connection fills the queue; more than this means it never fills.
constexpr std::size_t kMaximoDoEnchimento = 16;

}  // namespace

// One connection, or the serial line: its bytes, its interpreter and the job in progress.
struct Servidor::Sessao {
  Sessao(long n, Protocolo p, const platform::CodePageConverter& paginas)
      : numero(n), protocolo(p), interpretador(p), trabalho(paginas, Estilo(), Alinhamento()) {}

  long numero;
  Protocolo protocolo;
  Interpretador interpretador;
  Trabalho trabalho;
  std::ofstream bruto;
  std::optional<asio::ip::tcp::socket> socket;
  std::optional<asio::serial_port> serial;
  std::array<char, 4096> buffer{};
  std::unique_ptr<asio::steady_timer> pausa;  // a slow printer between two reads
  // While escrevendo is set, the front holds the bytes being sent and must stay in place; adding
  // to the end of a deque does not move it.
  std::deque<std::string> aEscrever;
  bool escrevendo = false;
  // Not cleared once set: handlers that run late still hold the session by shared_ptr, and this
  // tells them to start nothing more.
  bool encerrada = false;
};

// The drop count and the rate are copied because they change while running; opcoes_ keeps the
// start values, used again when a command gives no number.
Servidor::Servidor(asio::io_context& io, Opcoes opcoes, const platform::CodePageConverter& paginas,
                   Fonte* fonte, std::ostream& saida)
    : io_(io),
      opcoes_(std::move(opcoes)),
      paginas_(paginas),
      fonte_(fonte),
      saida_(saida),
      restanteAteQueda_(opcoes_.quedaApos),
      velocidade_(opcoes_.velocidade) {}

Servidor::~Servidor() = default;

void Servidor::Iniciar() {
  std::error_code erro;
  std::filesystem::create_directories(opcoes_.pasta, erro);
  pasta_ = std::filesystem::absolute(opcoes_.pasta, erro);
  std::string relatorio;
  if (!opcoes_.semTcp) {
    const auto endereco = asio::ip::make_address(opcoes_.endereco);
    pontoDeEscuta_ = asio::ip::tcp::endpoint(endereco, static_cast<unsigned short>(opcoes_.porta));
    escuta_.emplace(io_);
    escuta_->open(pontoDeEscuta_.protocol());
    escuta_->set_option(asio::socket_base::reuse_address(true));
    escuta_->bind(pontoDeEscuta_);
    asio::socket_base::receive_buffer_size tamanho;
    escuta_->get_option(tamanho);
    // Read before AjustarEntrada can shrink the buffer, as this is the size it later restores.
    entradaPadrao_ = tamanho.value();
    AjustarEntrada();
    escuta_->listen();
    // Reopening after "recusando" or "desligada" must take the same port.
    pontoDeEscuta_ = escuta_->local_endpoint();
    // The port is opened even for a printer that starts refusing or switched off: with porta 0 the
    // system chooses the number, and it must be known to be reported and reused. AplicarEstado
    // then closes it.
    if (opcoes_.estado != Estado::Recusando && opcoes_.estado != Estado::Desligada) Aceitar();
    relatorio += "porta=" + std::to_string(pontoDeEscuta_.port()) + "\n";
  }
  controle_.emplace(io_,
                    asio::ip::tcp::endpoint(asio::ip::make_address(opcoes_.enderecoControle),
                                            static_cast<unsigned short>(opcoes_.portaControle)));
  AceitarControle();
  relatorio += "controle=" + std::to_string(controle_->local_endpoint().port()) + "\n";
  if (opcoes_.serial || !opcoes_.dispositivo.empty()) {
    IniciarSerial();
    relatorio += "serial=" + (pseudoTerminal_ ? pseudoTerminal_->nome : opcoes_.dispositivo) + "\n";
  }
  relatorio += "pasta=" + pasta_.string() + "\n";
  relatorio += std::string("protocolo=") + NomeDoProtocolo(opcoes_.protocolo) + "\n";
  // "pronto" promises a port in the state asked for: a switched-off one only once its queue
  // is full.
  AplicarEstado([this, relatorio]() {
    // Written under another name and renamed, so a process waiting for the file does not read half
    // of it. The unnamed ofstream closes at the end of its statement, before the rename.
    if (!opcoes_.info.empty()) {
      const std::string temporario = opcoes_.info + ".tmp";
      std::ofstream(temporario) << relatorio;
      std::error_code ignorado;
      std::filesystem::rename(temporario, opcoes_.info, ignorado);
    }
    saida_ << relatorio << "pronto" << std::endl;
  });
}

// Brings the listener in line with opcoes_.estado, which the caller sets first, then calls pronto:
// at once, except that Desligada may have to wait for Encher. Sessions already open are left
// alone.
void Servidor::AplicarEstado(std::function<void()> pronto) {
  if (opcoes_.estado == Estado::Desligada) {
    Desligar(std::move(pronto));
    return;
  }
  Religar();
  if (opcoes_.estado == Estado::Recusando) {
    FecharEscuta();
  } else {
    AbrirEscuta();
    // AbrirEscuta returns early when the listener is already open, so a change from online to
    // lenta gets its buffer size here.
    AjustarEntrada();
  }
  pronto();
}

void Servidor::AbrirEscuta() {
  if (escuta_ || opcoes_.semTcp) return;
  escuta_.emplace(io_);
  escuta_->open(pontoDeEscuta_.protocol());
  escuta_->set_option(asio::socket_base::reuse_address(true));
  std::error_code erro;
  escuta_->bind(pontoDeEscuta_, erro);
  AjustarEntrada();
  if (!erro) escuta_->listen(asio::socket_base::max_listen_connections, erro);
  if (erro) {
    saida_ << "erro: não foi possível reabrir a porta " << pontoDeEscuta_.port() << ": "
           << erro.message() << std::endl;
    escuta_.reset();
    return;
  }
  Aceitar();
}

void Servidor::FecharEscuta() {
  if (!escuta_) return;
  std::error_code ignorado;
  escuta_->close(ignorado);
  escuta_.reset();
}

// Makes the port silent instead of closed: the normal listener gives it up, one that is not
// accepted from takes it, and Encher fills that one's queue.
void Servidor::Desligar(std::function<void()> pronto) {
  FecharEscuta();
  if (silenciosa_ || opcoes_.semTcp) {
    pronto();
    return;
  }
  silenciosa_.emplace(io_);
  std::error_code erro;
  silenciosa_->open(pontoDeEscuta_.protocol(), erro);
  if (!erro) silenciosa_->set_option(asio::socket_base::reuse_address(true), erro);
  if (!erro) silenciosa_->bind(pontoDeEscuta_, erro);
  // Linux drops every SYN to a listener whose accept queue holds more than its backlog, and
  // a dropped SYN is what a switched-off printer gives: no answer, not a refusal.
  if (!erro) silenciosa_->listen(0, erro);
  if (erro) {
    saida_ << "erro: não foi possível calar a porta " << pontoDeEscuta_.port() << ": "
           << erro.message() << std::endl;
    silenciosa_.reset();
    pronto();
    return;
  }
  Encher(++geracao_, std::move(pronto));
}

// Connects to the printer's own silent port, one socket after another, until a connect goes
// unanswered. If the queue takes one connection, the first connect succeeds and starts a second,
// whose 200 ms run out and call pronto. A geracao that no longer matches means the printer was
// switched on meanwhile, and the chain stops.
void Servidor::Encher(long geracao, std::function<void()> pronto) {
  if (geracao != geracao_ || !silenciosa_) {
    pronto();
    return;
  }
  if (enchimento_.size() >= kMaximoDoEnchimento) {
    saida_ << "erro: a fila da porta " << pontoDeEscuta_.port()
           << " não encheu; ela ainda atende conexões" << std::endl;
    pronto();
    return;
  }
  auto socket = std::make_shared<asio::ip::tcp::socket>(io_);
  auto prazo = std::make_shared<asio::steady_timer>(io_, kPrazoDoEnchimento);
  // Shared by the two handlers below, of which one calls it: cancel() returns 1 if it stopped the
  // timer in time, 0 if the deadline has already passed.
  auto fim = std::make_shared<std::function<void()>>(std::move(pronto));
  enchimento_.push_back(socket);
  socket->async_connect(
      pontoDeEscuta_, [this, geracao, socket, prazo, fim](const std::error_code& erro) {
        // The deadline went first: this connect is already one of the unanswered ones.
        if (prazo->cancel() == 0) return;
        if (erro) {
          if (erro != asio::error::operation_aborted) {
            saida_ << "erro: a impressora não conectou à própria porta " << pontoDeEscuta_.port()
                   << ": " << erro.message() << std::endl;
          }
          (*fim)();
          return;
        }
        Encher(geracao, std::move(*fim));
      });
  // Unanswered: the queue is full. The connect stays pending (its SYNs keep being dropped)
  // until the printer is switched on again.
  prazo->async_wait([fim](const std::error_code& erro) {
    if (!erro) (*fim)();
  });
}

void Servidor::Religar() {
  // Puts any Encher chain still running out of date, so it adds no socket after the clear below.
  ++geracao_;
  std::error_code ignorado;
  // The listener first: closing it resets the connections in its queue, so the printer's own
  // ends close without a handshake and leave nothing on the port.
  if (silenciosa_) {
    silenciosa_->close(ignorado);
    silenciosa_.reset();
  }
  for (const auto& s : enchimento_)
    s->close(ignorado);
  enchimento_.clear();
}

// Each accept starts the next, so one is pending while the listener lives. The handler still runs
// after FecharEscuta, and the test on escuta_ keeps it from using a listener that is gone.
void Servidor::Aceitar() {
  escuta_->async_accept([this](const std::error_code& erro, asio::ip::tcp::socket socket) {
    if (erro == asio::error::operation_aborted || !escuta_) return;
    if (!erro && opcoes_.estado == Estado::Derrubando) {
      // A print server whose printer is gone: it takes the connection and resets it, so the
      // sender's next read or write fails; there is no job and no file.
      std::error_code ignorado;
      socket.set_option(asio::socket_base::linger(true, 0), ignorado);
      socket.close(ignorado);
      ++derrubadas_;
      VerificarEsperas();
    } else if (!erro) {
      auto sessao = std::make_shared<Sessao>(++conexoes_, opcoes_.protocolo, paginas_);
      std::error_code ignorado;
      socket.set_option(asio::ip::tcp::no_delay(true), ignorado);
      sessao->socket.emplace(std::move(socket));
      sessao->bruto.open(pasta_ / ("conexao-" + QuatroDigitos(sessao->numero) + ".bin"),
                         std::ios::binary);
      sessoes_.push_back(sessao);
      Receber(sessao);
    }
    Aceitar();
  });
}

void Servidor::IniciarSerial() {
  auto sessao = std::make_shared<Sessao>(0, opcoes_.protocolo, paginas_);
  sessao->serial.emplace(io_);
  if (opcoes_.serial) {
    std::string erro;
    pseudoTerminal_ = AbrirPseudoTerminal(erro);
    if (!pseudoTerminal_) throw std::runtime_error(erro);
    sessao->serial->assign(pseudoTerminal_->mestre);
    if (!opcoes_.linkSerial.empty()) {
      std::error_code ignorado;
      // create_symlink throws if the path exists, as it would with a link left by an earlier run.
      std::filesystem::remove(opcoes_.linkSerial, ignorado);
      std::filesystem::create_symlink(pseudoTerminal_->nome, opcoes_.linkSerial);
    }
  } else {
    sessao->serial->open(opcoes_.dispositivo);
  }
  sessao->bruto.open(pasta_ / "serial.bin", std::ios::binary);
  sessoes_.push_back(sessao);
  Receber(sessao);
}

// Keeps one read going per session; the handler processes the bytes and passes through Continuar
// to the next. Its shared_ptr keeps the buffer alive while asio fills it. Bytes that arrive with
// an error are still processed first.
void Servidor::Receber(const std::shared_ptr<Sessao>& sessao) {
  auto recebido = [this, sessao](const std::error_code& erro, std::size_t n) {
    if (sessao->encerrada) return;
    if (n > 0) Processar(*sessao, std::string_view(sessao->buffer.data(), n));
    if (sessao->encerrada) return;
    // On a socket, end of file only says that the sender is done sending, so the connection may be
    // kept; a serial line ends as on an error.
    if (erro == asio::error::eof && sessao->socket) {
      FimDoEnvio(sessao);
      return;
    }
    if (erro) {
      FimDaSessao(sessao);
      return;
    }
    Continuar(sessao, n);
  };
  // In the slow state, 1500 bytes per second give reads of 150. Below 10 the division yields 0,
  // and the clamp raises it to 1, since a read into an empty buffer completes at once with
  // nothing.
  std::size_t limite = sessao->buffer.size();
  if (opcoes_.estado == Estado::Lenta) {
    // A tenth of a second's worth at a time, so a short query is read soon after it comes.
    limite = std::clamp<std::size_t>(static_cast<std::size_t>(velocidade_ / 10), 1, limite);
  }
  const asio::mutable_buffer b = asio::buffer(sessao->buffer.data(), limite);
  if (sessao->socket) {
    sessao->socket->async_read_some(b, recebido);
  } else {
    sessao->serial->async_read_some(b, recebido);
  }
}

void Servidor::Continuar(const std::shared_ptr<Sessao>& sessao, std::size_t lidos) {
  // The rate holds while the printer is slow: a connection it was slow on reads at full speed
  // once the state changes (still through the small input it was accepted with).
  if (opcoes_.estado != Estado::Lenta || lidos == 0) {
    Receber(sessao);
    return;
  }
  // A timer, not a sleep: the other connections and the control channel go on meanwhile.
  if (!sessao->pausa) sessao->pausa = std::make_unique<asio::steady_timer>(io_);
  // The wait matches what was read: 150 bytes at 1500 per second give 100000 microseconds. long
  // long is needed, as 4096 * 1000000 does not fit in 32 bits.
  sessao->pausa->expires_after(
      std::chrono::microseconds(static_cast<long long>(lidos) * 1000000 / velocidade_));
  sessao->pausa->async_wait([this, sessao](const std::error_code& erro) {
    if (erro || sessao->encerrada) return;
    Receber(sessao);
  });
}

// Records the bytes, then acts on each event: a query is answered, the rest goes to the job, which
// is written once Aplicar reports it complete. Waits are checked last, after the files are
// written.
void Servidor::Processar(Sessao& sessao, std::string_view bytes) {
  bool derrubar = false;
  if (opcoes_.estado == Estado::Queda) {
    // The count is shared by all sessions. With 64 left, a read of 50 leaves 14; a next read of 20
    // is cut to 14 and triggers the drop, and the other 6 bytes are neither recorded nor
    // interpreted.
    if (static_cast<long>(bytes.size()) >= restanteAteQueda_) {
      bytes = bytes.substr(0, static_cast<std::size_t>(restanteAteQueda_));
      derrubar = true;
    }
    restanteAteQueda_ -= static_cast<long>(bytes.size());
  }
  sessao.bruto.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  sessao.bruto.flush();
  bytes_ += static_cast<long>(bytes.size());
  std::vector<Evento> eventos;
  sessao.interpretador.Alimentar(bytes, eventos);
  for (const Evento& e : eventos) {
    if (e.tipo == Evento::Tipo::Consulta) {
      if (derrubar) continue;
      // Qualified because inside the class Responder names the callback type, which hides the
      // function.
      if (auto resposta = tools::Responder(sessao.protocolo, opcoes_.estado, e.dados)) {
        for (auto& s : sessoes_) {
          if (s.get() == &sessao) Escrever(s, *resposta);
        }
      }
      continue;
    }
    if (e.tipo == Evento::Tipo::Bip) ++bips_;
    if (sessao.trabalho.Aplicar(e)) GravarTrabalho(sessao);
  }
  if (derrubar) {
    // Switched off in the middle of the job: the port goes first, so nothing can connect once
    // the driver has seen this connection die.
    opcoes_.estado = Estado::Recusando;
    FecharEscuta();
    for (auto& s : sessoes_) {
      if (s.get() == &sessao) {
        Derrubar(s);
        break;
      }
    }
  }
  VerificarEsperas();
}

// Starts a write only when none is running, since two async_write calls at once on one stream
// could mix their bytes.
void Servidor::Escrever(const std::shared_ptr<Sessao>& sessao, std::string bytes) {
  sessao->aEscrever.push_back(std::move(bytes));
  if (sessao->escrevendo) return;
  sessao->escrevendo = true;
  auto escrito = [this, sessao](const std::error_code& erro, std::size_t) {
    sessao->aEscrever.pop_front();
    sessao->escrevendo = false;
    if (erro || sessao->encerrada || sessao->aEscrever.empty()) return;
    std::string proximo = std::move(sessao->aEscrever.front());
    sessao->aEscrever.pop_front();
    Escrever(sessao, std::move(proximo));
  };
  const asio::const_buffer b = asio::buffer(sessao->aEscrever.front());
  if (sessao->socket) {
    asio::async_write(*sessao->socket, b, escrito);
  } else {
    asio::async_write(*sessao->serial, b, escrito);
  }
}

// Puts a fresh job in place before writing the finished one. Style and alignment carry over,
// because a cut does not reset a printer's settings. A job without content takes no number and
// makes no files.
void Servidor::GravarTrabalho(Sessao& sessao) {
  const Trabalho concluido = sessao.trabalho;
  sessao.trabalho = Trabalho(paginas_, concluido.EstiloAtual(), concluido.AlinhamentoAtual());
  if (!concluido.TemConteudo()) return;
  const std::string base = "trabalho-" + QuatroDigitos(++trabalhos_);
  std::ofstream(pasta_ / (base + ".txt"), std::ios::binary) << concluido.TextoLegivel();
  std::string erro;
  if (!EscreverPng(concluido, pasta_ / (base + ".png"), fonte_, erro)) {
    saida_ << "erro: " << erro << std::endl;
  }
  saida_ << "trabalho=" << (pasta_ / (base + ".png")).string() << std::endl;
}

// Several paths can lead here for one session, so the flag is set before anything else and a
// second call returns. What came after the last complete job still becomes a job, and it is
// written before the waits are checked.
void Servidor::FimDaSessao(const std::shared_ptr<Sessao>& sessao) {
  if (sessao->encerrada) return;
  sessao->encerrada = true;
  sessao->trabalho.Concluir();
  GravarTrabalho(*sessao);
  sessao->bruto.close();
  if (sessao->pausa) sessao->pausa->cancel();
  std::error_code ignorado;
  if (sessao->socket) sessao->socket->close(ignorado);
  if (sessao->serial) sessao->serial->close(ignorado);
  std::erase(sessoes_, sessao);
  if (sessao->socket) ++conexoesEncerradas_;
  VerificarEsperas();
}

void Servidor::FimDoEnvio(const std::shared_ptr<Sessao>& sessao) {
  if (!opcoes_.manterConexao) {
    FimDaSessao(sessao);
    return;
  }
  // The job and the counters end as on a close; the socket stays until the printer stops.
  std::optional<asio::ip::tcp::socket> socket = std::move(sessao->socket);
  // A moved-from optional still counts as set. Without the reset, FimDaSessao would count this
  // connection too, and the increment below would make it two.
  sessao->socket.reset();
  FimDaSessao(sessao);
  auto mantida = std::make_shared<Sessao>(sessao->numero, sessao->protocolo, paginas_);
  mantida->socket = std::move(socket);
  mantida->encerrada = true;
  mantidas_.push_back(std::move(mantida));
  ++conexoesEncerradas_;
  VerificarEsperas();
}

void Servidor::AjustarEntrada() {
  if (!escuta_) return;
  // The system's smallest buffer: about 1 KB acknowledged ahead of what the printer read.
  // Connections accepted from now on take the listener's size.
  std::error_code ignorado;
  if (opcoes_.estado == Estado::Queda || opcoes_.estado == Estado::Lenta) {
    escuta_->set_option(asio::socket_base::receive_buffer_size(1), ignorado);
  } else if (entradaPadrao_ > 0) {
    escuta_->set_option(asio::socket_base::receive_buffer_size(entradaPadrao_), ignorado);
  }
}

void Servidor::Derrubar(const std::shared_ptr<Sessao>& sessao) {
  if (sessao->socket) {
    // A reset, not an orderly close: what the driver sends next fails.
    std::error_code ignorado;
    sessao->socket->set_option(asio::socket_base::linger(true, 0), ignorado);
  }
  FimDaSessao(sessao);
}

// "conexoes" gives connections that have ended, not begun. An unknown name gives -1, by which
// Comando rejects an "aguardar" on it.
long Servidor::Contador(const std::string& nome) const {
  if (nome == "conexoes") return conexoesEncerradas_;
  if (nome == "trabalhos") return trabalhos_;
  if (nome == "bytes") return bytes_;
  if (nome == "derrubadas") return derrubadas_;
  return -1;
}

// Answers the waits whose counter has reached its target. After an erase i stays, as the next
// entry moves into its place; the callback is moved out first because e refers to the erased
// entry.
void Servidor::VerificarEsperas() {
  for (std::size_t i = 0; i < esperas_.size();) {
    Espera& e = esperas_[i];
    if (Contador(e.contador) >= e.alvo) {
      e.prazo->cancel();
      Responder responder = std::move(e.responder);
      esperas_.erase(esperas_.begin() + static_cast<std::ptrdiff_t>(i));
      responder("ok " + Info());
    } else {
      ++i;
    }
  }
}

std::string Servidor::Info() const {
  long abertas = 0;
  for (const auto& s : sessoes_)
    abertas += s->socket ? 1 : 0;
  return std::string("estado=") + NomeDoEstado(opcoes_.estado) +
         " protocolo=" + NomeDoProtocolo(opcoes_.protocolo) +
         " conexoes=" + std::to_string(conexoesEncerradas_) +
         " abertas=" + std::to_string(abertas) + " trabalhos=" + std::to_string(trabalhos_) +
         " bytes=" + std::to_string(bytes_) + " bips=" + std::to_string(bips_) +
         " conexao=" + (opcoes_.manterConexao ? "mantem" : "fecha") +
         " derrubadas=" + std::to_string(derrubadas_);
}

// Carries out one control line and answers through responder, which "aguardar" and "estado
// desligada" may call later. A blank line gets no answer.
void Servidor::Comando(const std::string& linha, Responder responder) {
  const std::vector<std::string> p = Palavras(linha);
  if (p.empty()) return;
  if (p[0] == "info") {
    responder("ok " + Info());
  } else if (p[0] == "estado" && p.size() >= 2) {
    const auto estado = EstadoDoNome(p[1]);
    if (!estado) {
      responder("erro estado desconhecido: " + p[1]);
      return;
    }
    // Checked before anything changes, so a bad rate leaves the old state in force. Without a
    // number the rate returns to the start value, not to the last one set.
    std::optional<long> velocidade = opcoes_.velocidade;
    if (*estado == Estado::Lenta && p.size() >= 3) velocidade = Positivo(p[2]);
    if (!velocidade) {
      responder("erro velocidade inválida: " + p[2]);
      return;
    }
    opcoes_.estado = *estado;
    if (*estado == Estado::Queda) {
      restanteAteQueda_ = p.size() >= 3 ? std::atol(p[2].c_str()) : opcoes_.quedaApos;
    }
    if (*estado == Estado::Lenta) velocidade_ = *velocidade;
    AplicarEstado([this, responder]() { responder("ok " + Info()); });
  } else if (p[0] == "conexao" && p.size() >= 2 && (p[1] == "fecha" || p[1] == "mantem")) {
    opcoes_.manterConexao = p[1] == "mantem";
    responder("ok " + Info());
  } else if (p[0] == "protocolo" && p.size() >= 2) {
    const auto protocolo = ProtocoloDoNome(p[1]);
    if (!protocolo) {
      responder("erro protocolo desconhecido: " + p[1]);
      return;
    }
    // Sessions copy the protocol when they are created, so this reaches new connections only, not
    // the serial line.
    opcoes_.protocolo = *protocolo;
    responder("ok " + Info());
  } else if (p[0] == "aguardar" && p.size() >= 3 && Contador(p[1]) >= 0) {
    // Targets are totals since the start, not increments: "aguardar trabalhos 2 5000" waits up to
    // five seconds for the second job, and is answered at once if it is already there.
    const long alvo = std::atol(p[2].c_str());
    const long ms = p.size() >= 4 ? std::atol(p[3].c_str()) : 10000;
    auto prazo = std::make_shared<asio::steady_timer>(io_, std::chrono::milliseconds(ms));
    esperas_.push_back({p[1], alvo, prazo, std::move(responder)});
    // A cancelled timer brings an error and is ignored. If the wait was answered while this
    // handler was already queued, the search finds no entry and no second answer is sent.
    prazo->async_wait([this, prazo](const std::error_code& erro) {
      if (erro) return;
      for (std::size_t i = 0; i < esperas_.size(); ++i) {
        if (esperas_[i].prazo == prazo) {
          Responder r = std::move(esperas_[i].responder);
          esperas_.erase(esperas_.begin() + static_cast<std::ptrdiff_t>(i));
          r("erro tempo esgotado " + Info());
          return;
        }
      }
    });
    VerificarEsperas();
  } else if (p[0] == "sair") {
    responder("ok");
    Encerrar();
  } else {
    responder("erro comando desconhecido: " + linha);
  }
}

void Servidor::AceitarControle() {
  controle_->async_accept([this](const std::error_code& erro, asio::ip::tcp::socket socket) {
    if (erro == asio::error::operation_aborted || !controle_) return;
    if (!erro) {
      LerControle(std::make_shared<asio::ip::tcp::socket>(std::move(socket)),
                  std::make_shared<asio::streambuf>());
    }
    AceitarControle();
  });
}

// Handles one client line by line. The same streambuf goes to the next read, because
// async_read_until may take in more than one line and the surplus must be kept.
void Servidor::LerControle(std::shared_ptr<asio::ip::tcp::socket> cliente,
                           std::shared_ptr<asio::streambuf> buffer) {
  asio::async_read_until(
      *cliente, *buffer, '\n', [this, cliente, buffer](const std::error_code& erro, std::size_t) {
        if (erro) return;
        std::istream entrada(buffer.get());
        std::string linha;
        std::getline(entrada, linha);
        if (!linha.empty() && linha.back() == '\r') linha.pop_back();
        Comando(linha, [cliente](const std::string& resposta) {
          // The text must outlive this call, so the write's handler holds it, together with the
          // socket.
          auto texto = std::make_shared<std::string>(resposta + "\n");
          asio::async_write(*cliente, asio::buffer(*texto),
                            [cliente, texto](const std::error_code&, std::size_t) {});
        });
        LerControle(cliente, buffer);
      });
}

void Servidor::Encerrar() {
  // A copy, because FimDaSessao removes each session from sessoes_ during the loop.
  const auto sessoes = sessoes_;
  for (const auto& s : sessoes)
    FimDaSessao(s);
  for (const auto& s : mantidas_) {
    std::error_code ignorado;
    if (s->socket) s->socket->close(ignorado);
  }
  mantidas_.clear();
  Religar();
  FecharEscuta();
  if (controle_) {
    std::error_code ignorado;
    controle_->close(ignorado);
    controle_.reset();
  }
  io_.stop();
}

}  // namespace kelmora::tools
