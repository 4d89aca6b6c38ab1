/*
 * Tests the virtual printer from the outside, as a process reached over TCP, a pseudo-terminal and
 * its control channel. Some tests print through the real print form, which the fixture builds in
 * this process; others speak raw bytes through a small client with deadlines, where the timing or
 * the kind of connection error is the point. A job passes through the printer in its own time, so
 * tests wait on a counter with Aguardar before they read the files it wrote.
 */
#include <gtest/gtest.h>

#include <asio.hpp>
#include <chrono>
#include <fstream>

#include "harness/virtual_printer_process.h"
#include "platform/activity_log.h"
#include "printing/f_impressao_pedidos.h"
#include "support/temp_dir.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;
using namespace std::chrono_literals;

// A raw TCP client of the printer's port whose every step has a deadline, as the driver's.
class Cliente {
 public:
  // The connect's own outcome, or timed_out when nothing answered within `prazo`.
  std::error_code Conectar(int porta, std::chrono::milliseconds prazo) {
    std::optional<std::error_code> resultado;
    // Opened by hand because the buffer size has to be set before the connect starts.
    socket_.open(asio::ip::tcp::v4());
    // Room for a whole job, so a write returns as soon as the bytes are handed over.
    socket_.set_option(asio::socket_base::send_buffer_size(256 * 1024));
    socket_.async_connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                                  static_cast<unsigned short>(porta)),
                          [&resultado](const std::error_code& erro) { resultado = erro; });
    return Executar(resultado, prazo);
  }

  // Blocks until the system has taken all the bytes, which the large send buffer lets it do
  // without waiting for the printer to read.
  void Escrever(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }

  // Exactly `n` bytes, or the error that came first (timed_out after `prazo`).
  std::error_code Ler(std::size_t n, std::string& bytes, std::chrono::milliseconds prazo) {
    std::optional<std::error_code> resultado;
    // The buffer must have its full size before the read starts; after an error it still has `n`
    // bytes, those that never came being zero.
    bytes.assign(n, '\0');
    asio::async_read(socket_, asio::buffer(bytes),
                     [&resultado](const std::error_code& erro, std::size_t) { resultado = erro; });
    return Executar(resultado, prazo);
  }

  void Fechar() { socket_.close(); }

 private:
  // Runs the one operation its caller has started and gives its outcome. The handler writes into
  // the caller's local variable, so it must have run before this returns, in time or not.
  std::error_code Executar(std::optional<std::error_code>& resultado,
                           std::chrono::milliseconds prazo) {
    // An io_context that has run out of work counts as stopped and would run nothing more until
    // restarted.
    io_.restart();
    // Returns as soon as the handler has run, since no other work is left; `prazo` is just the
    // upper limit.
    io_.run_for(prazo);
    if (resultado) return *resultado;
    std::error_code ignorado;
    // Closing cancels the pending operation, and the run below lets its handler finish with the
    // cancellation error, which is dropped in favour of timed_out.
    socket_.close(ignorado);
    io_.restart();
    io_.run();
    return asio::error::timed_out;
  }

  asio::io_context io_;
  asio::ip::tcp::socket socket_{io_};
};

// A counter of the printer's "info" line ("bytes=1234").
long Campo(const std::string& info, const std::string& nome) {
  // The space in front keeps a name from matching the tail of a longer one. In "ok bytes=1234" the
  // match is at 2, and 2 + 5 + 2 = 9 is where the number starts. A counter that is not there gives
  // -1.
  const auto pos = info.find(" " + nome + "=");
  return pos == std::string::npos ? -1 : std::stol(info.substr(pos + nome.size() + 2));
}

const std::string kTeste = "</zera>Teste\r\n</corte_parcial>\r\n";
const std::string kTesteImpresso =
    "Teste\n \n \n \n------------------ corte parcial ------------------\n";

class VirtualPrinter : public ::testing::Test {
 protected:
  VirtualPrinter()
      : raiz_(dir_.Raiz()),
        log_(platform::FileActivityLog::Variante::FormularioImpressao, raiz_, relogio_,
             platform::RegionalFormats(), paginas_, "ControleImpressaoKelmoraPDV") {
    // Imprimir writes its input file here, and opening a file does not create its folder.
    std::filesystem::create_directories(raiz_.Temp());
  }

  // Prints `texto` through the form in this process, with a new form for each call. `erro` is set
  // whatever the outcome, so a failed assertion can show it.
  bool Imprimir(const std::string& porta, const std::string& texto, std::string& erro) {
    const auto arquivo = raiz_.Temp() / "PedidoDelivery.txt";
    std::ofstream(arquivo, std::ios::binary) << texto;
    printing::TfImpressaoPedidos formulario({raiz_, relogio_, paginas_, log_, nullptr});
    formulario.AtribuirPortaImpressora(porta);
    formulario.ImprimirArquivo(arquivo, M::ppEscPosEpson, true, false, false);
    erro = formulario.vMensageRetornoErro;
    return formulario.vSaiuImpressao;
  }

  // The order matters: members are built from top to bottom, `raiz_` from `dir_` and `log_` from
  // the clock, the code pages and `raiz_`. They go in reverse, so the folder is removed last.
  TempDir dir_;
  ManualClock relogio_;
  platform::CodePageConverter paginas_;
  platform::DataRoot raiz_;
  platform::FileActivityLog log_;
};

TEST_F(VirtualPrinter, WritesAPreviewAndAPictureOfEachJob) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  std::string erro;
  ASSERT_TRUE(Imprimir(impressora.PortaTcp(),
                       "</zera></ce><e>RECIBO</e>\r\n<qrcode>https://mapas.example/maps/dir/"
                       "</qrcode>\r\n</corte_parcial>\r\n",
                       erro))
      << erro;
  // The form is done when its bytes are sent, which may be before the printer has written the
  // job's files.
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1),
            "</ce><e>RECIBO</e>\n<qrcode>https://mapas.example/maps/dir/</qrcode>\n\n \n \n \n"
            "------------------ corte parcial ------------------\n");
  const std::string png = LerTudo(impressora.Pasta() / "trabalho-0001.png");
  // A PNG starts with 8 bytes of signature, then 4 of length, 4 of chunk name, 4 of width and 4 of
  // height: 24 in all, which the checks below need.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // 576 dots of paper and the margins.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 608);
}

TEST_F(VirtualPrinter, ServesAsASerialPrinterOnItsOwnPseudoTerminal) {
  // The link that stands for COM7 is made inside this folder, so the folder must exist before the
  // printer starts.
  std::filesystem::create_directories(raiz_.Raiz() / "Portas");
  ImpressoraVirtual impressora(
      dir_.Caminho() / "vp",
      {"--sem-tcp", "--link-serial", (raiz_.Raiz() / "Portas" / "COM7").string()});
  EXPECT_EQ(impressora.Serial().rfind("/dev/", 0), 0u);
  std::string erro;
  // The form is given the plain port name; it reaches the pseudo-terminal through the link of that
  // name under the data root.
  ASSERT_TRUE(Imprimir("COM7", kTeste, erro)) << erro;
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1), kTesteImpresso);
}

TEST_F(VirtualPrinter, ControlChannelChangesTheStateAndRejectsNonsense) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp",
                               {"--protocolo", "elgin", "--estado", "offline"});
  // Just the start of the reply is compared, as more counters follow.
  EXPECT_EQ(impressora.Comando("info").rfind("ok estado=offline protocolo=elgin conexoes=0", 0),
            0u);
  EXPECT_EQ(impressora.Comando("estado tampa-aberta").rfind("ok estado=tampa-aberta", 0), 0u);
  EXPECT_NE(impressora.Comando("protocolo daruma").find(" protocolo=daruma "), std::string::npos);
  EXPECT_EQ(impressora.Comando("estado quebrada"), "erro estado desconhecido: quebrada");
  EXPECT_EQ(impressora.Comando("estado lenta 0"), "erro velocidade inválida: 0");
  // Neither of the two refused commands has changed the state.
  EXPECT_NE(impressora.Comando("info").find("estado=tampa-aberta "), std::string::npos);
  EXPECT_EQ(impressora.Comando("voar"), "erro comando desconhecido: voar");
  // Nothing was printed, so the 50 ms must run out and the reply says so.
  EXPECT_EQ(impressora.Comando("aguardar trabalhos 1 50").rfind("erro tempo esgotado", 0), 0u);
}

TEST_F(VirtualPrinter, ASlowPrinterReadsItsInputAtItsOwnPaceAndOtherwiseIsOnline) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp",
                               {"--estado", "lenta", "--velocidade", "1500"});
  Cliente cliente;
  ASSERT_FALSE(cliente.Conectar(impressora.Porta(), 5s));
  // Its status is an online printer's (DLE EOT 1: 0x16), and a short query is read at once.
  const std::string consulta = "\x10\x04\x01";
  cliente.Escrever(consulta);
  std::string resposta;
  ASSERT_FALSE(cliente.Ler(1, resposta, 5s));
  EXPECT_EQ(resposta, "\x16");

  std::string trabalho = "\x1B@";
  std::string texto;
  // Counting from 1000 keeps every line at 40 characters and a line break. With the 2 bytes of the
  // reset command and the 3 of the query that makes 150 * 41 + 5 = 6155 bytes, about 4.1 seconds
  // at 1500 a second.
  for (int i = 0; i < 150; ++i) {
    const std::string linha =
        "linha " + std::to_string(1000 + i) + " do pedido da cozinha, mesa 12";
    trabalho += linha + "\n";
    texto += linha + "\n";
  }
  cliente.Escrever(trabalho);
  // Four seconds' worth of input: a second after it was handed over, most of it is unread.
  const long total = static_cast<long>(consulta.size() + trabalho.size());
  // Asks for all the bytes within one second, so running out of time is the proof that the printer
  // holds back.
  const std::string umSegundo =
      impressora.Comando("aguardar bytes " + std::to_string(total) + " 1000");
  EXPECT_EQ(umSegundo.rfind("erro tempo esgotado", 0), 0u) << umSegundo;
  // Closing does not lose what is still unread, and it is what ends this job, which has no cut.
  cliente.Fechar();

  // Aguardar allows 15 seconds, well over the three or so that are left.
  const std::string lido = impressora.Aguardar("bytes", total);
  ASSERT_EQ(lido.rfind("ok", 0), 0u) << lido;
  EXPECT_EQ(Campo(lido, "bytes"), total);
  // The capture has the query too, while the preview below has just the text: neither query nor
  // reset leaves a mark on paper.
  EXPECT_EQ(impressora.Conexao(1), consulta + trabalho);
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1), texto);
}

TEST_F(VirtualPrinter, ASwitchedOffPrinterLeavesTheConnectToItsDeadline) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp", {"--estado", "desligada"});
  // Switched off answers nothing at all; refusing says so at once: the driver tells them apart.
  struct Caso {
    const char* estado;
    std::error_code esperado;
  };
  // The null entry tries the state given at the start, before any command; the later "desligada"
  // tries the same state reached from another.
  for (const Caso& c :
       {Caso{nullptr, asio::error::timed_out}, Caso{"recusando", asio::error::connection_refused},
        Caso{"desligada", asio::error::timed_out}, Caso{"online", std::error_code()}}) {
    if (c.estado != nullptr) {
      // The space after the name makes sure the whole state name was matched.
      ASSERT_EQ(impressora.Comando(std::string("estado ") + c.estado)
                    .rfind(std::string("ok estado=") + c.estado + " ", 0),
                0u);
    }
    Cliente cliente;
    EXPECT_EQ(cliente.Conectar(impressora.Porta(), 500ms), c.esperado)
        << (c.estado != nullptr ? c.estado : "desligada from the start");
  }
  // Switched on again: its port is the one it had, and it prints.
  std::string erro;
  // PortaTcp gives the port read when the printer started, so this print succeeds only if the
  // printer listens there again. The bare connection of the "online" case made no job, so this is
  // job 1.
  ASSERT_TRUE(Imprimir(impressora.PortaTcp(), kTeste, erro)) << erro;
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1), kTesteImpresso);
}

TEST_F(VirtualPrinter, APrintServerWithoutItsPrinterResetsEveryConnection) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp");
  ASSERT_EQ(impressora.Comando("estado derrubando").rfind("ok estado=derrubando ", 0), 0u);
  Cliente cliente;
  // The connect itself succeeds; the connection is dropped after it, so the failure shows at the
  // first read.
  ASSERT_FALSE(cliente.Conectar(impressora.Porta(), 5s));
  std::string resposta;
  const std::error_code erro = cliente.Ler(1, resposta, 5s);
  // The drop may show as a reset or as a plain end of the stream; both mean that no byte came.
  EXPECT_TRUE(erro == asio::error::connection_reset || erro == asio::error::eof) << erro.message();
  const std::string info = impressora.Aguardar("derrubadas", 1);
  ASSERT_EQ(info.rfind("ok", 0), 0u) << info;
  // A dropped connection counts under "derrubadas" alone and leaves no capture file, so the
  // numbering of connections and jobs is not disturbed.
  EXPECT_EQ(Campo(info, "conexoes"), 0);
  EXPECT_EQ(Campo(info, "trabalhos"), 0);
  EXPECT_EQ(Campo(info, "bytes"), 0);
  EXPECT_FALSE(std::filesystem::exists(impressora.Pasta() / "conexao-0001.bin"));

  ASSERT_EQ(impressora.Comando("estado online").rfind("ok estado=online ", 0), 0u);
  std::string erroImpressao;
  ASSERT_TRUE(Imprimir(impressora.PortaTcp(), kTeste, erroImpressao)) << erroImpressao;
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1), kTesteImpresso);
  // Still 1: the print that went through was not counted as dropped.
  EXPECT_EQ(Campo(impressora.Comando("info"), "derrubadas"), 1);
}

}  // namespace
}  // namespace kelmora::testing
