#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <fstream>

#include "printing/erro_impressora.h"
#include "printing/pos_device.h"
#include "support/temp_dir.h"

namespace kelmora::printing {
namespace {

using T = TPosTipoPorta;

TEST(PortDeduction, FollowsTheTableInOrder) {
  const std::vector<std::string> instaladas = {"cozinha", "\\\\servidor\\Balcao"};
  struct Caso {
    const char* texto;
    T tipo;
    const char* normalizado;
  };
  for (const Caso& c : {
           Caso{"*", T::dtRawPrinter, "*"},
           Caso{"NULL", T::dtNenhum, "NULL"},
           Caso{"null.txt", T::dtNenhum, "null.txt"},  // NULL comes before .TXT
           Caso{"TCP:10.0.0.9", T::dtTCP, "TCP:10.0.0.9"},
           Caso{"  tcp:10.0.0.9:9100 ", T::dtTCP, "tcp:10.0.0.9:9100"},
           Caso{"RAW:Cozinha", T::dtRawPrinter, "RAW:Cozinha"},
           Caso{"saida.TXT", T::dtArquivo, "saida.TXT"},
           Caso{"file:saida.prn", T::dtArquivo, "file:saida.prn"},
           Caso{"lpt1", T::dtParalela, "LPT1"},
           Caso{"com3", T::dtSerial, "COM3"},
           Caso{"\\\\.\\COM10", T::dtSerial, "\\\\.\\COM10"},
           Caso{"COZINHA", T::dtRawPrinter, "COZINHA"},  // installed, any case
           Caso{"balcao", T::dtRawPrinter, "balcao"},    // network printer without its server
           Caso{"pasta\\saida.prn", T::dtArquivo, "pasta\\saida.prn"},
           Caso{"Bar", T::dtNenhum, "Bar"},
           Caso{"", T::dtNenhum, ""},
       }) {
    const PortaDeduzida p = DeduzirPorta(c.texto, instaladas);
    EXPECT_EQ(p.tipo, c.tipo) << c.texto;
    EXPECT_EQ(p.texto, c.normalizado) << c.texto;
  }
}

TEST(PortDeduction, NetworkPortDefaultsTo9100) {
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9").porta, "9100");
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9").endereco, "10.0.0.9");
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9:4000").porta, "4000");
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:impressora:9100123").porta, "91001");
}

TEST(PortDeduction, FilePortsStayInsideTheirFolder) {
  const std::filesystem::path pasta = "/dados/temp";
  EXPECT_EQ(ArquivoDaPorta("saida.txt", pasta), pasta / "saida.txt");
  EXPECT_EQ(ArquivoDaPorta("FILE:sub\\ticket.prn", pasta), pasta / "sub" / "ticket.prn");
  for (const char* fora : {"/etc/cron.d/x.txt", "C:\\temp\\x.txt", "..\\x.txt",
                           "FILE:a/../../x.prn", "\\\\servidor\\x.txt", "FILE:", "FILE:./"}) {
    EXPECT_TRUE(ArquivoDaPorta(fora, pasta).empty()) << fora;
  }
}

class Device : public ::testing::Test {
 protected:
  TPosDevice Criar() { return TPosDevice({dir_.Caminho(), dir_.Caminho() / "Portas", nullptr}); }
  testing::TempDir dir_;
};

TEST_F(Device, ActivationFailures) {
  struct Caso {
    const char* porta;
    std::string mensagem;
  };
  for (const Caso& c : {
           Caso{"", "Porta não definida"},
           Caso{"Bar", "Porta não definida"},
           Caso{"COM99", "Porta COM99 não encontrada"},
           Caso{"RAW:Cozinha", "Impressora não encontrada [Cozinha]"},
           Caso{"/etc/passwd.txt", "Porta /etc/passwd.txt não permitida"},
       }) {
    TPosDevice device = Criar();
    device.SetPorta(c.porta);
    try {
      device.Ativar();
      ADD_FAILURE() << c.porta << " activated";
    } catch (const ErroImpressora& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << e.what();
    }
    EXPECT_FALSE(device.Ativo());
  }
}

TEST_F(Device, NullPortTakesEverythingAndCannotChangeWhileActive) {
  TPosDevice device = Criar();
  device.SetPorta("NULL");
  device.Ativar();
  device.EnviarString("abc");
  EXPECT_THROW(device.SetPorta("COM1"), ErroImpressora);
}

TEST_F(Device, FilePortIsClearedOnActivationAndAppendedOnEachSend) {
  const auto arquivo = dir_.Caminho() / "saida.prn";
  { std::ofstream(arquivo) << "antigo"; }
  TPosDevice device = Criar();
  device.SetPorta("FILE:saida.prn");
  device.Ativar();
  EXPECT_FALSE(std::filesystem::exists(arquivo));
  device.EnviarString("um");
  device.EnviarString("dois");
  EXPECT_EQ(testing::LerTudo(arquivo), "umdois");
}

TEST_F(Device, ParallelPortThatCannotBeOpened) {
  TPosDevice device = Criar();
  device.SetPorta("LPT7");
  device.Ativar();
  try {
    device.EnviarString("x");
    ADD_FAILURE() << "sent to a missing parallel port";
  } catch (const ErroImpressora& e) {
    EXPECT_STREQ(e.what(), "Porta LPT7 não acessível");
  }
}

TEST_F(Device, NetworkConnectGivesUpAfterTheTimeOut) {
  // A listener that never accepts and whose queue is full drops new connection requests, as an
  // unreachable printer does.
  asio::io_context io;
  asio::ip::tcp::acceptor escuta(io,
                                 asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  escuta.listen(0);
  const auto ponto = escuta.local_endpoint();
  std::vector<asio::ip::tcp::socket> fila;
  for (int i = 0; i < 2; ++i) {
    // Started, never waited for: the request is sent at once.
    fila.emplace_back(io);
    fila.back().async_connect(ponto, [](const std::error_code&) {});
  }
  TPosDevice device = Criar();
  device.SetTimeOut(300);
  device.SetPorta("TCP:127.0.0.1:" + std::to_string(ponto.port()));
  const auto inicio = std::chrono::steady_clock::now();
  EXPECT_THROW(device.Ativar(), ErroImpressora);
  const auto passou = std::chrono::steady_clock::now() - inicio;
  EXPECT_GE(passou, std::chrono::milliseconds(250));
  EXPECT_LT(passou, std::chrono::seconds(3));
}

}  // namespace
}  // namespace kelmora::printing
