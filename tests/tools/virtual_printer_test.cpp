#include <gtest/gtest.h>

#include <fstream>

#include "harness/virtual_printer_process.h"
#include "platform/activity_log.h"
#include "printing/f_impressao_pedidos.h"
#include "support/temp_dir.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;

class VirtualPrinter : public ::testing::Test {
 protected:
  VirtualPrinter()
      : raiz_(dir_.Raiz()),
        log_(platform::FileActivityLog::Variante::FormularioImpressao, raiz_, relogio_,
             platform::RegionalFormats(), paginas_, "ControleImpressaoKelmoraPDV") {
    std::filesystem::create_directories(raiz_.Temp());
  }

  bool Imprimir(const std::string& porta, const std::string& texto, std::string& erro) {
    const auto arquivo = raiz_.Temp() / "PedidoDelivery.txt";
    std::ofstream(arquivo, std::ios::binary) << texto;
    printing::TfImpressaoPedidos formulario({raiz_, relogio_, paginas_, log_, nullptr});
    formulario.AtribuirPortaImpressora(porta);
    formulario.ImprimirArquivo(arquivo, M::ppEscPosEpson, true, false, false);
    erro = formulario.vMensageRetornoErro;
    return formulario.vSaiuImpressao;
  }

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
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1),
            "</ce><e>RECIBO</e>\n<qrcode>https://mapas.example/maps/dir/</qrcode>\n\n \n \n \n"
            "------------------ corte parcial ------------------\n");
  const std::string png = LerTudo(impressora.Pasta() / "trabalho-0001.png");
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
  // 576 dots of paper and the margins.
  EXPECT_EQ(static_cast<unsigned char>(png[18]) * 256 + static_cast<unsigned char>(png[19]), 608);
}

TEST_F(VirtualPrinter, ServesAsASerialPrinterOnItsOwnPseudoTerminal) {
  std::filesystem::create_directories(raiz_.Raiz() / "Portas");
  ImpressoraVirtual impressora(
      dir_.Caminho() / "vp",
      {"--sem-tcp", "--link-serial", (raiz_.Raiz() / "Portas" / "COM7").string()});
  EXPECT_EQ(impressora.Serial().rfind("/dev/", 0), 0u);
  std::string erro;
  ASSERT_TRUE(Imprimir("COM7", "</zera>Teste\r\n</corte_parcial>\r\n", erro)) << erro;
  ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(impressora.Trabalho(1),
            "Teste\n \n \n \n------------------ corte parcial ------------------\n");
}

TEST_F(VirtualPrinter, ControlChannelChangesTheStateAndRejectsNonsense) {
  ImpressoraVirtual impressora(dir_.Caminho() / "vp",
                               {"--protocolo", "elgin", "--estado", "offline"});
  EXPECT_EQ(impressora.Comando("info").rfind("ok estado=offline protocolo=elgin conexoes=0", 0),
            0u);
  EXPECT_EQ(impressora.Comando("estado tampa-aberta").rfind("ok estado=tampa-aberta", 0), 0u);
  EXPECT_NE(impressora.Comando("protocolo daruma").find(" protocolo=daruma "), std::string::npos);
  EXPECT_EQ(impressora.Comando("estado quebrada"), "erro estado desconhecido: quebrada");
  EXPECT_EQ(impressora.Comando("voar"), "erro comando desconhecido: voar");
  EXPECT_EQ(impressora.Comando("aguardar trabalhos 1 50").rfind("erro tempo esgotado", 0), 0u);
}

}  // namespace
}  // namespace kelmora::testing
