#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "print_job_fixture.h"
#include "printing/erro_impressora.h"
#include "printing/pos_device.h"

// Printers that stop taking bytes or never finish a reply: every send and read ends at the
// device time-out with a message naming the port, and the port takes the next job.
namespace kelmora::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Relogio = std::chrono::steady_clock;
using printing::TPosDevice;

class Descritor {
 public:
  explicit Descritor(int numero = -1) : numero_(numero) {}
  ~Descritor() {
    if (numero_ >= 0) close(numero_);
  }
  Descritor(const Descritor&) = delete;
  Descritor& operator=(const Descritor&) = delete;
  int operator*() const { return numero_; }

 private:
  int numero_;
};

// The printer's end of a pseudo-terminal pair whose other end is the serial port `nome` of the
// Portas folder.
class TerminalDaImpressora {
 public:
  TerminalDaImpressora(const fs::path& portas, const std::string& nome)
      : mestre_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)), link_(portas / nome) {
    if (*mestre_ < 0 || grantpt(*mestre_) != 0 || unlockpt(*mestre_) != 0) {
      throw std::runtime_error(std::string("pseudo-terminal: ") + std::strerror(errno));
    }
    const std::string escravo = ptsname(*mestre_);
    // Held open, so that the driver closing its side between jobs does not hang the line up.
    escravo_ = std::make_unique<Descritor>(open(escravo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
    if (**escravo_ < 0) throw std::runtime_error("pseudo-terminal " + escravo);
    termios t{};
    tcgetattr(**escravo_, &t);
    cfmakeraw(&t);
    tcsetattr(**escravo_, TCSANOW, &t);
    fs::create_symlink(escravo, link_);
  }
  ~TerminalDaImpressora() {
    std::error_code ignorado;
    fs::remove(link_, ignorado);
  }
  int Mestre() const { return *mestre_; }

 private:
  Descritor mestre_;
  std::unique_ptr<Descritor> escravo_;
  fs::path link_;
};

// Reads a non-blocking descriptor on a thread of its own, as a printer taking its bytes.
class Leitor {
 public:
  explicit Leitor(int descritor) : descritor_(descritor), thread_([this] { Ler(); }) {}
  ~Leitor() {
    parar_ = true;
    thread_.join();
  }
  Leitor(const Leitor&) = delete;
  Leitor& operator=(const Leitor&) = delete;

  // Everything read, once it holds `trecho` (or after 10 s without it).
  std::string Aguardar(const std::string& trecho) {
    const auto limite = Relogio::now() + 10s;
    while (true) {
      {
        const std::lock_guard trava(mutex_);
        if (lido_.find(trecho) != std::string::npos || Relogio::now() > limite) return lido_;
      }
      std::this_thread::sleep_for(5ms);
    }
  }

 private:
  void Ler() {
    std::string bloco(65536, '\0');
    while (!parar_) {
      const ssize_t n = read(descritor_, bloco.data(), bloco.size());
      if (n > 0) {
        const std::lock_guard trava(mutex_);
        lido_.append(bloco.data(), static_cast<std::size_t>(n));
      } else {
        std::this_thread::sleep_for(2ms);
      }
    }
  }

  int descritor_;
  std::mutex mutex_;
  std::string lido_;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

// Writes `bytes` to a non-blocking descriptor on a thread of its own, once or over and over,
// as a printer answering.
class Emissor {
 public:
  Emissor(int descritor, std::string bytes, bool semParar)
      : descritor_(descritor),
        bytes_(std::move(bytes)),
        semParar_(semParar),
        thread_([this] { Escrever(); }) {}
  ~Emissor() {
    parar_ = true;
    thread_.join();
  }
  Emissor(const Emissor&) = delete;
  Emissor& operator=(const Emissor&) = delete;

 private:
  void Escrever() {
    std::size_t enviado = 0;
    while (!parar_) {
      if (enviado == bytes_.size()) {
        if (!semParar_) return;
        enviado = 0;
      }
      const ssize_t n = write(descritor_, bytes_.data() + enviado, bytes_.size() - enviado);
      if (n > 0) {
        enviado += static_cast<std::size_t>(n);
      } else {
        pollfd espera{descritor_, POLLOUT, 0};
        poll(&espera, 1, 10);
      }
    }
  }

  int descritor_;
  std::string bytes_;
  bool semParar_;
  std::atomic<bool> parar_{false};
  std::thread thread_;
};

class PortDeadlines : public ::testing::Test {
 protected:
  PortDeadlines() { fs::create_directories(portas_); }

  std::unique_ptr<TPosDevice> Dispositivo(const std::string& porta, int timeOut) {
    auto device = std::make_unique<TPosDevice>(
        printing::AmbienteDePortas{dir_.Caminho(), portas_, nullptr, nullptr});
    device->SetTimeOut(timeOut);
    device->SetPorta(porta);
    return device;
  }

  // Sends `bytes`: the error's message, empty when they went out. Fails a send that did not
  // end within 10 s, whatever the time-out.
  static std::string Enviar(TPosDevice& device, std::string_view bytes) {
    const auto inicio = Relogio::now();
    std::string erro;
    try {
      device.EnviarString(bytes);
    } catch (const printing::ErroImpressora& e) {
      erro = e.what();
    }
    EXPECT_LT(Relogio::now() - inicio, 10s) << "the send did not end";
    return erro;
  }

  TempDir dir_;
  fs::path portas_ = dir_.Caminho() / "Portas";
};

TEST_F(PortDeadlines, SerialSendNobodyTakesEndsAtTheTimeOutAndTheNextJobGoesOut) {
  TerminalDaImpressora impressora(portas_, "COM1");
  auto device = Dispositivo("COM1", 300);
  device->Ativar();
  // Far more than the pseudo-terminal holds while its printer end is not read.
  EXPECT_EQ(Enviar(*device, std::string(std::size_t{1} << 20, 'x')),
            "Tempo esgotado ao enviar para a porta COM1");
  device->Desativar();

  Leitor leitor(impressora.Mestre());
  device->Ativar();
  EXPECT_EQ(Enviar(*device, "segundo trabalho"), "");
  device->Desativar();
  const std::string lido = leitor.Aguardar("segundo trabalho");
  EXPECT_EQ(lido.substr(lido.size() - 16), "segundo trabalho");
}

TEST_F(PortDeadlines, SerialRepliesAreTakenUpToTheirSizeLimit) {
  const std::string noLimite(4096, 'x');
  const std::string longaDemais =
      "Resposta longa demais da impressora na porta COM1: mais de 4096 bytes sem o fim esperado";
  struct Caso {
    const char* nome;
    std::string resposta;
    bool semParar;
    std::string lido;
    std::string erro;
  };
  for (const Caso& c : {
           Caso{"a short reply", "OK\r", false, "OK", ""},
           Caso{"a reply as long as allowed", noLimite + "\r", false, noLimite, ""},
           Caso{"one byte too many", noLimite + "x\r", false, "", longaDemais},
           Caso{"a printer that streams without the terminator", "x", true, "", longaDemais},
       }) {
    SCOPED_TRACE(c.nome);
    TerminalDaImpressora impressora(portas_, "COM1");
    // Long, so that a reply cut for its size is not mistaken for one that timed out.
    auto device = Dispositivo("COM1", 10000);
    device->Ativar();
    const Emissor emissor(impressora.Mestre(), c.resposta, c.semParar);
    const auto inicio = Relogio::now();
    std::string lido;
    std::string erro;
    try {
      lido = device->LerAte('\r');
    } catch (const printing::ErroImpressora& e) {
      erro = e.what();
    }
    EXPECT_EQ(lido, c.lido);
    EXPECT_EQ(erro, c.erro);
    EXPECT_LT(Relogio::now() - inicio, 10s);
    device->Desativar();
  }
}

TEST_F(PortDeadlines, ParallelSendNobodyTakesFailsAndTheNextJobGoesOut) {
  const fs::path lpt1 = portas_ / "LPT1";
  struct Caso {
    const char* nome;
    bool comLeitor;
    std::size_t tamanho;
    std::string erro;  // its beginning
  };
  for (const Caso& c : {
           Caso{"nobody at the other end", false, 16,
                "Porta LPT1 não acessível: dispositivo ausente ou desligado"},
           // More than a pipe holds.
           Caso{"a printer that stopped reading", true, std::size_t{256} << 10,
                "Tempo esgotado ao enviar para a porta LPT1"},
       }) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(mkfifo(lpt1.c_str(), 0600), 0) << std::strerror(errno);
    std::unique_ptr<Descritor> leitura;
    if (c.comLeitor)
      leitura = std::make_unique<Descritor>(open(lpt1.c_str(), O_RDONLY | O_NONBLOCK));
    auto device = Dispositivo("LPT1", 300);
    device->Ativar();
    const std::string erro = Enviar(*device, std::string(c.tamanho, 'x'));
    EXPECT_EQ(erro.rfind(c.erro, 0), 0u) << erro;

    if (!leitura) leitura = std::make_unique<Descritor>(open(lpt1.c_str(), O_RDONLY | O_NONBLOCK));
    {
      Leitor leitor(**leitura);
      EXPECT_EQ(Enviar(*device, "segundo trabalho"), "");
      const std::string lido = leitor.Aguardar("segundo trabalho");
      EXPECT_EQ(lido.size(), lido.find("segundo trabalho") + 16)
          << "after the job: " << lido.size();
    }
    leitura.reset();
    fs::remove(lpt1);
  }
}

TEST_F(PortDeadlines, ParallelPortStoodInForByAFileIsAppendedToAndNeverCreated) {
  std::ofstream(portas_ / "LPT2", std::ios::binary) << "antes;";
  auto device = Dispositivo("LPT2", 300);
  device->Ativar();
  EXPECT_EQ(Enviar(*device, "um;"), "");
  EXPECT_EQ(Enviar(*device, "dois"), "");
  EXPECT_EQ(LerTudo(portas_ / "LPT2"), "antes;um;dois");

  // A link to a device that is not there.
  fs::create_symlink(dir_.Caminho() / "sem-dispositivo", portas_ / "LPT3");
  auto semDispositivo = Dispositivo("LPT3", 300);
  semDispositivo->Ativar();
  EXPECT_EQ(Enviar(*semDispositivo, "x"), "Porta LPT3 não acessível");
  EXPECT_FALSE(fs::exists(dir_.Caminho() / "sem-dispositivo"));
}

// A network printer that stops taking bytes in the middle of a large job (its input full, its
// mechanism stuck): the send fails once nothing new was taken for the device time-out, and the
// connection is reset, so that the bytes the system still held never reach the printer after
// the job was reported failed. One that keeps taking bytes, however slowly, is waited for.
TEST_F(PortDeadlines, NetworkSendThePrinterStopsTakingIsGivenUpWithAReset) {
  const Descritor escuta(socket(AF_INET, SOCK_STREAM, 0));
  const int pequeno = 4096;
  setsockopt(*escuta, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
  sockaddr_in endereco{};
  endereco.sin_family = AF_INET;
  endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(*escuta, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco), 0);
  ASSERT_EQ(listen(*escuta, 1), 0);
  socklen_t tamanho = sizeof endereco;
  getsockname(*escuta, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
  const std::string porta = "TCP:127.0.0.1:" + std::to_string(ntohs(endereco.sin_port));

  auto device = Dispositivo(porta, 300);
  device->Ativar();
  const Descritor impressora(accept(*escuta, nullptr, nullptr));
  ASSERT_GE(*impressora, 0);
  // Far more than the system buffers on both ends hold while the printer reads nothing.
  const std::size_t total = std::size_t{8} << 20;
  const std::string erro = Enviar(*device, std::string(total, 'x'));
  EXPECT_NE(erro.find("127.0.0.1"), std::string::npos) << erro;
  EXPECT_TRUE(erro.rfind("Tempo esgotado ao enviar para a impressora de rede", 0) == 0 ||
              erro.rfind("A impressora de rede", 0) == 0)
      << erro;

  // The printer reads again: it gets what was in its own input, then the reset, never the
  // rest of the job.
  std::size_t lido = 0;
  int fim = 0;
  std::string bloco(65536, '\0');
  while (true) {
    pollfd espera{*impressora, POLLIN, 0};
    if (poll(&espera, 1, 5000) <= 0) break;
    const ssize_t n = read(*impressora, bloco.data(), bloco.size());
    if (n > 0) {
      lido += static_cast<std::size_t>(n);
      continue;
    }
    fim = n == 0 ? 0 : errno;
    break;
  }
  EXPECT_EQ(fim, ECONNRESET) << "the connection ended without a reset after " << lido;
  EXPECT_LT(lido, total);
  device->Desativar();
}

// A whole print job on a parallel printer that stopped taking paper, then on the same printer
// once it reads again.
class ParallelJob : public PrintJobFixture {};

TEST_F(ParallelJob, AJobThePrinterDoesNotTakeFailsAndTheNextOneGoesOut) {
  const fs::path lpt1 = raiz_.Raiz() / "Portas" / "LPT1";
  fs::create_directories(lpt1.parent_path());
  ASSERT_EQ(mkfifo(lpt1.c_str(), 0600), 0) << std::strerror(errno);
  const Descritor leitura(open(lpt1.c_str(), O_RDONLY | O_NONBLOCK));
  {
    // The printer's buffer full: the pipe holds all it can.
    const Descritor escrita(open(lpt1.c_str(), O_WRONLY | O_NONBLOCK));
    const std::string bloco(4096, '.');
    while (write(*escrita, bloco.data(), bloco.size()) > 0) {
    }
  }
  const Resultado falhou = Imprimir("LPT1", printing::TPosPrinterModelo::ppEscPosEpson);
  EXPECT_FALSE(falhou.saiu);
  EXPECT_EQ(falhou.erro, "Tempo esgotado ao enviar para a porta LPT1");
  EXPECT_LT(falhou.duracao, 10s);

  Leitor leitor(*leitura);
  const Resultado saiu = Imprimir("LPT1", printing::TPosPrinterModelo::ppEscPosEpson);
  ASSERT_TRUE(saiu.saiu) << saiu.erro;
  const std::string renderizado = Renderizado(printing::TPosPrinterModelo::ppEscPosEpson);
  EXPECT_NE(leitor.Aguardar(renderizado).find(renderizado), std::string::npos);
}

}  // namespace
}  // namespace kelmora::testing
