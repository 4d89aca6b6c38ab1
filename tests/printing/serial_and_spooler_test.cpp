#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "harness/private_cupsd.h"
#include "print_job_fixture.h"
#include "support/hex.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;

const std::string kBeepEpson = Hex("1B 28 41 05 00 61 64 01 32 32");

// A socat pair of pseudo-terminals: COM5 under the data root's Portas folder on one end, the
// virtual printer on the other.
class SerialJob : public PrintJobFixture {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(raiz_.Raiz() / "Portas");
    com5_ = raiz_.Raiz() / "Portas" / "COM5";
    impressoraTty_ = dir_.Caminho() / "impressora-tty";
    socat_ = std::make_unique<ProcessoFilho>(
        std::vector<std::string>{"/usr/bin/socat", "pty,raw,echo=0,link=" + com5_.string(),
                                 "pty,raw,echo=0,link=" + impressoraTty_.string()});
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(com5_) || !std::filesystem::exists(impressoraTty_)) {
      ASSERT_LT(std::chrono::steady_clock::now(), limite) << "socat did not make its ptys";
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // socat ends the pair when a side is closed by its last user; the driver opens and closes
    // COM5 around every exchange, so the test keeps it open as well.
    segura_ = open(com5_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(segura_, 0);
  }
  void TearDown() override {
    if (segura_ >= 0) close(segura_);
  }

  std::filesystem::path com5_;
  std::filesystem::path impressoraTty_;
  std::unique_ptr<ProcessoFilho> socat_;
  int segura_ = -1;
};

TEST_F(SerialJob, EpsonTicketThroughAPseudoTerminalPair) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp",
                               {"--sem-tcp", "--dispositivo", impressoraTty_.string()});
  const Resultado r = Imprimir("com5", M::ppEscPosEpson);
  ASSERT_TRUE(r.saiu) << r.erro;
  EXPECT_EQ(r.status, "");
  // Closing a serial port keeps Inicializada: the beep goes without the initialisation.
  const std::string esperado =
      Hex("10 04 01 10 04 02 10 04 04 1D 49 42 1D 49 41 1D 49 43 1D 49 44 1D 49 32"
          "10 04 01 10 04 02 10 04 04") +
      Renderizado(M::ppEscPosEpson) + kBeepEpson;
  ASSERT_EQ(impressora.Aguardar("bytes", static_cast<long>(esperado.size())).rfind("ok", 0), 0u);
  EXPECT_EQ(ParaHex(impressora.BytesSerial()), ParaHex(esperado));
  const std::string log = LogImpressora();
  EXPECT_NE(log.find("  - Porta..: COM5\r\n  - Tipo...: Serial\r\n  - Params.: 9600,8,N,1"),
            std::string::npos)
      << log;
}

class SpoolerJob : public PrintJobFixture {
 protected:
  void SetUp() override {
    cupsd_ = std::make_unique<CupsdPrivado>(dir_.Caminho() / "cups");
    impressora_ = std::make_unique<ImpressoraVirtual>(dir_.Caminho() / "vp");
  }
  std::string Destino() const {
    return "socket://127.0.0.1:" + std::to_string(impressora_->Porta());
  }

  std::unique_ptr<CupsdPrivado> cupsd_;
  std::unique_ptr<ImpressoraVirtual> impressora_;
};

TEST_F(SpoolerJob, RawQueueGetsTheTicketAndTheBeepAsTwoDocuments) {
  cupsd_->CriarFilaRaw("cozinha", Destino());
  // The queue named in another case, with and without "RAW:".
  for (const std::string porta : {"RAW:Cozinha", "COZINHA"}) {
    const Resultado r = Imprimir(porta, M::ppEscPosEpson);
    ASSERT_TRUE(r.saiu) << porta << ": " << r.erro;
    EXPECT_EQ(r.erro, "");
    EXPECT_EQ(r.status, kMensagemStatus) << "a queue cannot be read";
  }
  ASSERT_EQ(impressora_->Aguardar("conexoes", 4).rfind("ok", 0), 0u);
  for (int documento : {1, 3}) {
    EXPECT_EQ(ParaHex(impressora_->Conexao(documento)), ParaHex(Renderizado(M::ppEscPosEpson)));
    EXPECT_EQ(ParaHex(impressora_->Conexao(documento + 1)), ParaHex(kBeepEpson));
  }
}

TEST_F(SpoolerJob, AQueueNamedAsAPortBeginsIsTheQueue) {
  // "COMPRAS" begins as a serial port's name does; installed, it is the queue.
  cupsd_->CriarFilaRaw("COMPRAS", Destino());
  const Resultado r = Imprimir("compras", M::ppEscPosEpson);
  ASSERT_TRUE(r.saiu) << r.erro;
  ASSERT_EQ(impressora_->Aguardar("conexoes", 2).rfind("ok", 0), 0u);
  EXPECT_EQ(ParaHex(impressora_->Conexao(1)), ParaHex(Renderizado(M::ppEscPosEpson)));
  EXPECT_NE(LogImpressora().find("  - Tipo...: RawPrinter"), std::string::npos);
}

TEST_F(SpoolerJob, DefaultPrinterAndMissingQueue) {
  const Resultado semFila = Imprimir("RAW:Cozinha", M::ppEscPosEpson);
  EXPECT_FALSE(semFila.saiu);
  EXPECT_EQ(semFila.erro, "Impressora não encontrada [Cozinha]");
  const Resultado semPadrao = Imprimir("*", M::ppEscPosEpson);
  EXPECT_FALSE(semPadrao.saiu);
  EXPECT_EQ(semPadrao.erro, "Erro Nenhuma impressora Padrão foi detectada");

  cupsd_->CriarFilaRaw("Balcao", Destino());
  cupsd_->DefinirPadrao("Balcao");
  const Resultado padrao = Imprimir("*", M::ppEscPosEpson);
  ASSERT_TRUE(padrao.saiu) << padrao.erro;
  ASSERT_EQ(impressora_->Aguardar("conexoes", 2).rfind("ok", 0), 0u);
  EXPECT_EQ(ParaHex(impressora_->Conexao(1)), ParaHex(Renderizado(M::ppEscPosEpson)));
}

// A queue that would hold the ticket instead of printing it fails the job, saying why, and is
// given nothing; once it is back, the next job prints.
TEST_F(SpoolerJob, QueueThatWouldHoldTheTicketFailsItUntilItIsBack) {
  struct Caso {
    const char* estado;
    void (CupsdPrivado::*por)(const std::string&, const std::string&);
    const char* motivo;
    void (CupsdPrivado::*tirar)(const std::string&);
    std::string erro;
  };
  const Caso casos[] = {
      {"stopped", &CupsdPrivado::PararFila, "sem papel", &CupsdPrivado::RetomarFila,
       "Não foi possível imprimir: a fila Cozinha está parada (sem papel)"},
      {"rejecting", &CupsdPrivado::RecusarTrabalhos, "manutenção", &CupsdPrivado::AceitarTrabalhos,
       "Não foi possível imprimir: a fila Cozinha não está aceitando trabalhos (manutenção)"},
  };
  cupsd_->CriarFilaRaw("Cozinha", Destino());
  int trabalhos = 0;
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.estado);
    (cupsd_.get()->*caso.por)("Cozinha", caso.motivo);
    const Resultado parada = Imprimir("RAW:Cozinha", M::ppEscPosEpson);
    EXPECT_FALSE(parada.saiu);
    EXPECT_EQ(parada.erro, caso.erro);
    EXPECT_EQ(cupsd_->Trabalhos("Cozinha"), trabalhos);

    (cupsd_.get()->*caso.tirar)("Cozinha");
    const Resultado voltou = Imprimir("RAW:Cozinha", M::ppEscPosEpson);
    ASSERT_TRUE(voltou.saiu) << voltou.erro;
    trabalhos += 2;  // the ticket and the beep
    EXPECT_EQ(cupsd_->Trabalhos("Cozinha"), trabalhos);
    ASSERT_EQ(impressora_->Aguardar("conexoes", trabalhos).rfind("ok", 0), 0u);
    EXPECT_EQ(ParaHex(impressora_->Conexao(trabalhos - 1)), ParaHex(Renderizado(M::ppEscPosEpson)));
  }
}

}  // namespace
}  // namespace kelmora::testing
