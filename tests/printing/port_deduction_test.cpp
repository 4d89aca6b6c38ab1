/*
 * Checks how a typed port text becomes a kind of port, a kept text and a destination, and how a
 * device opened on it behaves. The first tests call free functions: the result of DeduzirPorta
 * goes into DestinoDe together with the system's name, so the POSIX and Windows answers are both
 * checked on one machine. The Device tests drive TPosDevice in the order SetPorta, Ativar,
 * EnviarString, with files kept in a temp folder. Failures there arrive as ErroImpressora.
 */
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/caminho_da_porta.h"
#include "printing/erro_impressora.h"
#include "printing/pos_device.h"
#include "support/filas_instaladas.h"
#include "support/temp_dir.h"

namespace kelmora::printing {
namespace {

using T = TPosTipoPorta;

TEST(PortDeduction, FollowsTheTableInOrder) {
  // The second name carries its server, so the "balcao" row matches only if the part after the
  // last backslash is compared, ignoring case.
  const std::vector<std::string> instaladas = {"cozinha", "\\\\servidor\\Balcao"};
  struct Caso {
    const char* texto;
    T tipo;
    // Outer blanks are dropped, but only COM and LPT names change case: "com3" is kept as "COM3",
    // while "tcp:" and queue names stay as typed.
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

// Port names as each system takes them: the kind, the text kept, and the device, share or file
// written, or the refusal.
TEST(PortDeduction, PortNamesOnEachSystem) {
  const std::vector<std::string> instaladas = {"Comanda Cozinha", "COMPRAS",
                                               "\\\\servidor\\Balcao"};
  // These folders need not exist, since only the resulting paths are compared. The spooler is null
  // because the installed names are handed straight to DeduzirPorta.
  const AmbienteDePortas ambiente{"/dados/temp", "/dados/sem-portas", nullptr, nullptr};
  // DestinoDe's refusals are compared in full, not by their beginning, so a change of wording
  // there has to be repeated in these three helpers.
  const auto naoReconhecida = [](const std::string& porta) {
    return "Porta " + porta +
           " não reconhecida: uma porta serial é COM1 a COM9999 (ou \\\\.\\COM1 a \\\\.\\COM9999) "
           "e "
           "uma paralela é LPT1 a LPT9999, e nenhuma impressora instalada tem esse nome";
  };
  // The POSIX answer for a share that is not an installed queue. Malformed shares such as
  // \\SERVIDOR\.. get it too; their form matters only on Windows.
  const auto soPelaFila = [](const std::string& porta) {
    return "Porta " + porta +
           " não permitida neste sistema: instale a impressora compartilhada como uma fila do "
           "sistema de impressão (CUPS) e informe o nome da fila";
  };
  // On Windows a share must be exactly a server and a name: a third part, ".." as the name, or a
  // colon in it leads here.
  const auto foraDaForma = [](const std::string& porta) {
    return "Porta " + porta +
           " não permitida: uma impressora compartilhada é informada como \\\\SERVIDOR\\NOME";
  };
  struct Caso {
    std::string texto;
    T tipo;
    std::string normalizado;
    // Both fields are empty for a queue, which has neither a path nor a refusal: it is reached
    // through the spooler by its name.
    std::string posix;    // the path, or the refusal
    std::string windows;  // the same on Windows
  };
  const std::vector<Caso> casos = {
      {"COM1", T::dtSerial, "COM1", "/dev/ttyS0", "\\\\.\\COM1"},
      {"com2", T::dtSerial, "COM2", "/dev/ttyS1", "\\\\.\\COM2"},
      {"\\\\.\\COM10", T::dtSerial, "\\\\.\\COM10", "/dev/ttyS9", "\\\\.\\COM10"},
      {"\\\\.\\com9999", T::dtSerial, "\\\\.\\COM9999", "/dev/ttyS9998", "\\\\.\\COM9999"},
      {"LPT1", T::dtParalela, "LPT1", "/dev/lp0", "\\\\.\\LPT1"},
      {"lpt3", T::dtParalela, "LPT3", "/dev/lp2", "\\\\.\\LPT3"},
      {" LPT1 ", T::dtParalela, "LPT1", "/dev/lp0", "\\\\.\\LPT1"},
      // Look-alikes: neither a port nor a file, on either system.
      {"COM", T::dtNenhum, "COM", naoReconhecida("COM"), naoReconhecida("COM")},
      {"COMX", T::dtNenhum, "COMX", naoReconhecida("COMX"), naoReconhecida("COMX")},
      {"COM0", T::dtNenhum, "COM0", naoReconhecida("COM0"), naoReconhecida("COM0")},
      {"COM01", T::dtNenhum, "COM01", naoReconhecida("COM01"), naoReconhecida("COM01")},
      {"COM10000", T::dtNenhum, "COM10000", naoReconhecida("COM10000"), naoReconhecida("COM10000")},
      {"COM1:", T::dtNenhum, "COM1:", naoReconhecida("COM1:"), naoReconhecida("COM1:")},
      {"COM1/", T::dtNenhum, "COM1/", naoReconhecida("COM1/"), naoReconhecida("COM1/")},
      {"LPT1\\", T::dtNenhum, "LPT1\\", naoReconhecida("LPT1\\"), naoReconhecida("LPT1\\")},
      {"COM1\\..\\x", T::dtNenhum, "COM1\\..\\x", naoReconhecida("COM1\\..\\x"),
       naoReconhecida("COM1\\..\\x")},
      {"LPT\\..\\..\\Users\\Public\\x.bat", T::dtNenhum, "LPT\\..\\..\\Users\\Public\\x.bat",
       naoReconhecida("LPT\\..\\..\\Users\\Public\\x.bat"),
       naoReconhecida("LPT\\..\\..\\Users\\Public\\x.bat")},
      {"LPT1/../x", T::dtNenhum, "LPT1/../x", naoReconhecida("LPT1/../x"),
       naoReconhecida("LPT1/../x")},
      {"\\\\.\\LPT1", T::dtNenhum, "\\\\.\\LPT1", naoReconhecida("\\\\.\\LPT1"),
       naoReconhecida("\\\\.\\LPT1")},
      {"\\\\.\\pipe\\x", T::dtNenhum, "\\\\.\\pipe\\x", naoReconhecida("\\\\.\\pipe\\x"),
       naoReconhecida("\\\\.\\pipe\\x")},
      // Queues whose names start as ports do.
      {"Comanda Cozinha", T::dtRawPrinter, "Comanda Cozinha", "", ""},
      {"compras", T::dtRawPrinter, "compras", "", ""},
      // Shared printers: installed queues first, else the share itself on Windows only.
      {"\\\\SERVIDOR\\Balcao", T::dtRawPrinter, "\\\\SERVIDOR\\Balcao", "", ""},
      {"\\\\SERVIDOR\\Cozinha", T::dtArquivo, "\\\\SERVIDOR\\Cozinha",
       soPelaFila("\\\\SERVIDOR\\Cozinha"), "\\\\SERVIDOR\\Cozinha"},
      {"\\\\SERVIDOR\\Cozinha\\extra", T::dtArquivo, "\\\\SERVIDOR\\Cozinha\\extra",
       soPelaFila("\\\\SERVIDOR\\Cozinha\\extra"), foraDaForma("\\\\SERVIDOR\\Cozinha\\extra")},
      {"\\\\SERVIDOR\\..\\x", T::dtArquivo, "\\\\SERVIDOR\\..\\x",
       soPelaFila("\\\\SERVIDOR\\..\\x"), foraDaForma("\\\\SERVIDOR\\..\\x")},
      {"\\\\SERVIDOR\\..", T::dtArquivo, "\\\\SERVIDOR\\..", soPelaFila("\\\\SERVIDOR\\.."),
       foraDaForma("\\\\SERVIDOR\\..")},
      {"\\\\SERVIDOR\\C:", T::dtArquivo, "\\\\SERVIDOR\\C:", soPelaFila("\\\\SERVIDOR\\C:"),
       foraDaForma("\\\\SERVIDOR\\C:")},
      // Files stay inside the temp folder on both.
      {"pasta\\saida.prn", T::dtArquivo, "pasta\\saida.prn", "/dados/temp/pasta/saida.prn",
       "/dados/temp/pasta/saida.prn"},
  };
  for (const Caso& c : casos) {
    const PortaDeduzida p = DeduzirPorta(c.texto, instaladas);
    EXPECT_EQ(p.tipo, c.tipo) << c.texto;
    EXPECT_EQ(p.texto, c.normalizado) << c.texto;
    for (const auto& [sistema, esperado] :
         {std::pair{platform::SistemaDasPortas::Posix, c.posix},
          std::pair{platform::SistemaDasPortas::Windows, c.windows}}) {
      const DestinoDaPorta destino = DestinoDe(p, ambiente, sistema);
      const char* qual = sistema == platform::SistemaDasPortas::Posix ? " (POSIX)" : " (Windows)";
      // The row does not say whether it expects a path or a refusal. A wrong kind of answer still
      // fails, because a path is then compared with a message or the reverse.
      if (destino.recusa.empty()) {
        // A file's path in the form of the system the test runs on (Windows' own separator).
        EXPECT_EQ(std::filesystem::path(destino.caminho), std::filesystem::path(esperado))
            << c.texto << qual;
      } else {
        EXPECT_EQ(destino.recusa, esperado) << c.texto << qual;
      }
    }
  }
}

TEST(PortDeduction, NetworkPortDefaultsTo9100) {
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9").porta, "9100");
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9").endereco, "10.0.0.9");
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:10.0.0.9:4000").porta, "4000");
  // The port stays text and is cut to its first five characters: 9100123 becomes 91001.
  EXPECT_EQ(EnderecoDaPortaTcp("TCP:impressora:9100123").porta, "91001");
}

TEST(PortDeduction, FilePortsStayInsideTheirFolder) {
  const std::filesystem::path pasta = "/dados/temp";
  EXPECT_EQ(ArquivoDaPorta("saida.txt", pasta), pasta / "saida.txt");
  // The FILE: prefix is dropped and the backslash separates folders on either system, so a port
  // typed the Windows way gives the same file under POSIX.
  EXPECT_EQ(ArquivoDaPorta("FILE:sub\\ticket.prn", pasta), pasta / "sub" / "ticket.prn");
  // An empty path is the refusal. "a/../../x.prn" goes one level down and two up, ending above the
  // folder, although it does not start with "..". "FILE:" and "FILE:./" name no file, only the
  // folder itself.
  for (const char* fora : {"/etc/cron.d/x.txt", "C:\\temp\\x.txt", "..\\x.txt",
                           "FILE:a/../../x.prn", "\\\\servidor\\x.txt", "FILE:", "FILE:./"}) {
    EXPECT_TRUE(ArquivoDaPorta(fora, pasta).empty()) << fora;
  }
}

class Device : public ::testing::Test {
 protected:
  // Without a spooler no queue is installed, so COMPRAS counts as a misspelt port in the tests
  // that use this. The Portas folder is named but not created.
  TPosDevice Criar() { return TPosDevice({dir_.Caminho(), dir_.Caminho() / "Portas", nullptr}); }
  testing::TempDir dir_;
};

TEST_F(Device, ActivationFailures) {
  struct Caso {
    const char* porta;
    std::string mensagem;
  };
  // COM99 has a valid form and fails only when its device is looked up, while COMPRAS and the
  // paths after it are refused by their form. Hence "não encontrada" for the one and "não
  // reconhecida" for the others.
  for (const Caso& c : {
           Caso{"", "Porta não definida"},
           Caso{"Bar", "Porta não definida"},
           Caso{"COM99", "Porta COM99 não encontrada"},
           Caso{"RAW:Cozinha", "Impressora não encontrada [Cozinha]"},
           Caso{"/etc/passwd.txt", "Porta /etc/passwd.txt não permitida"},
           Caso{"COMPRAS", "Porta COMPRAS não reconhecida"},
           Caso{"COM1\\saida.prn", "Porta COM1\\saida.prn não reconhecida"},
           Caso{"LPT\\..\\..\\Users\\Public\\x.bat",
                "Porta LPT\\..\\..\\Users\\Public\\x.bat não reconhecida"},
       }) {
    TPosDevice device = Criar();
    // Outside the try on purpose: SetPorta accepts a bad text quietly, and the error is due from
    // Ativar.
    device.SetPorta(c.porta);
    try {
      device.Ativar();
      ADD_FAILURE() << c.porta << " activated";
    } catch (const ErroImpressora& e) {
      // rfind with position 0 looks only at the start, so it gives 0 when the message begins with
      // the expected text and npos otherwise.
      EXPECT_EQ(std::string(e.what()).rfind(c.mensagem, 0), 0u) << e.what();
    }
    EXPECT_FALSE(device.Ativo());
  }
  // Checked once after the loop, because the rows share the folder and it must still be empty
  // after the last one.
  EXPECT_TRUE(testing::ArquivosSob(dir_.Caminho()).empty()) << "a refused port wrote a file";
}

TEST_F(Device, QueuesNamedLikePortsAreFoundInTheSpooler) {
  testing::FilasInstaladas spooler({"Comanda Cozinha", "COMPRAS", "COM1"});
  // The device gets only the spooler's address, so the spooler is declared first and outlives it.
  TPosDevice device({dir_.Caminho(), dir_.Caminho() / "Portas", &spooler, nullptr});
  for (const auto& [porta, tipo] :
       {std::pair{"comanda cozinha", T::dtRawPrinter}, std::pair{"Compras", T::dtRawPrinter},
        // A port name is the port, whatever the spooler holds.
        std::pair{"com1", T::dtSerial}}) {
    // No Ativar is needed here: the kind is known as soon as the port is set, and an inactive
    // device may change port again.
    device.SetPorta(porta);
    EXPECT_EQ(device.Tipo(), tipo) << porta;
  }
}

TEST_F(Device, NullPortTakesEverythingAndCannotChangeWhileActive) {
  TPosDevice device = Criar();
  device.SetPorta("NULL");
  device.Ativar();
  device.EnviarString("abc");
  // The device is still active from the Ativar above; the same call on an inactive device does not
  // throw.
  EXPECT_THROW(device.SetPorta("COM1"), ErroImpressora);
}

TEST_F(Device, FilePortIsClearedOnActivationAndAppendedOnEachSend) {
  const auto arquivo = dir_.Caminho() / "saida.prn";
  { std::ofstream(arquivo) << "antigo"; }
  TPosDevice device = Criar();
  device.SetPorta("FILE:saida.prn");
  device.Ativar();
  // Activation removes the old file rather than emptying it, and the first send creates it again.
  // A job that activates and sends nothing leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(arquivo));
  device.EnviarString("um");
  device.EnviarString("dois");
  EXPECT_EQ(testing::LerTudo(arquivo), "umdois");
}

TEST_F(Device, ParallelPortThatCannotBeOpened) {
  TPosDevice device = Criar();
  device.SetPorta("LPT7");
  // Activation succeeds although LPT7 is missing, unlike COM99 above: a parallel port is opened
  // only when something is sent.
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
  // Port 0 lets the system pick a free port, which is read back below to build the port text.
  asio::ip::tcp::acceptor escuta(io,
                                 asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  escuta.listen(0);
  const auto ponto = escuta.local_endpoint();
  // The sockets are kept here so that their requests go on occupying the listener's queue until
  // the test ends.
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
  // The lower bound rules out a refusal, which would come back at once, and leaves 50 ms for timer
  // precision. The upper one shows that the 300 ms were used rather than the system's own, much
  // longer, connect time-out.
  EXPECT_GE(passou, std::chrono::milliseconds(250));
  EXPECT_LT(passou, std::chrono::seconds(3));
}

}  // namespace
}  // namespace kelmora::printing
