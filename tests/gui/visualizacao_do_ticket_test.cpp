#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>

#include "bancada_da_janela.h"
#include "gui/manter_na_tela.h"
#include "gui/vistas_de_comandas.h"
#include "gui/visualizacao_do_ticket.h"
#include "printing/captura_de_portas.h"
#include "printing/f_impressao_pedidos.h"
#include "support/ticket_cozinha_de_exemplo.h"

namespace kelmora::testing {
namespace {

using M = printing::TPosPrinterModelo;

// The dark dots of a picture.
int Tinta(const QImage& imagem) {
  const QImage cinza = imagem.convertToFormat(QImage::Format_Grayscale8);
  int escuros = 0;
  for (int y = 0; y < cinza.height(); ++y) {
    const uchar* linha = cinza.constScanLine(y);
    for (int x = 0; x < cinza.width(); ++x)
      escuros += linha[x] < 128 ? 1 : 0;
  }
  return escuros;
}

// The example kitchen ticket printed by the ticket form on two printers of different models,
// captured, drawn and shown: one picture per ticket, each under its caption, as plain text.
TEST(VisualizacaoDoTicket, ShowsOnePicturePerTicketUnderItsCaption) {
  AplicacaoDeTeste();
  AmbienteDeTeste ambiente;
  const std::filesystem::path arquivo = ambiente.Pasta() / "ticket.txt";
  std::ofstream(arquivo, std::ios::binary) << TicketCozinhaDeExemplo();
  const char* const legendas[] = {"Comanda 7: <b>Coca-Cola</b>", "Comanda 7: Pizza"};
  int proxima = 0;
  const printing::CapturaDePortas captura([&] { return std::string(legendas[proxima++]); });
  for (const auto& [porta, modelo] : {std::pair{"TCP:10.0.0.9:9100", M::ppEscPosEpson},
                                      std::pair{"TCP:10.0.0.8:9100", M::ppEscBematech}}) {
    printing::TfImpressaoPedidos formulario(
        printing::AmbienteDoFormulario{ambiente.raiz, ambiente.relogio, ambiente.paginas,
                                       ambiente.logFormulario, nullptr, &captura});
    formulario.AtribuirPortaImpressora(porta);
    formulario.ImprimirArquivo(arquivo, modelo, true, false, false);
    ASSERT_TRUE(formulario.vSaiuImpressao) << formulario.vMensageRetornoErro;
  }
  app::VisualizacaoDaReimpressao visualizacao;
  visualizacao.tickets = captura.Trabalhos();

  gui::VisualizacaoDoTicket dialogo(false);
  dialogo.Mostrar(gui::DesenharTickets(visualizacao, ambiente.paginas), {}, {});

  const QStringList mostradas = dialogo.Legendas();
  ASSERT_EQ(mostradas.size(), 2);
  // The models as the settings name them, not the driver's names.
  EXPECT_EQ(mostradas[0],
            QStringLiteral("Comanda 7: <b>Coca-Cola</b> — TCP:10.0.0.9:9100 (Epson)"));
  EXPECT_EQ(mostradas[1], QStringLiteral("Comanda 7: Pizza — TCP:10.0.0.8:9100 (Bematech)"));
  const QList<QImage> imagens = dialogo.Imagens();
  ASSERT_EQ(imagens.size(), 2);
  for (const QImage& imagem : imagens) {
    EXPECT_EQ(imagem.width(), 608);
    // More than a few lines of text, and ink on the paper.
    EXPECT_GT(imagem.height(), 300);
    EXPECT_GT(Tinta(imagem), 1000);
  }
  EXPECT_EQ(dialogo.Mensagem(), "2 tickets, como sairiam nas impressoras:");
  EXPECT_EQ(dialogo.findChildren<QLabel*>("imgTicket").size(), 2);
}

// On the small screens of a shop's counter the preview shrinks to the available area with its
// frame, the pictures scroll, and "Fechar" stays in view.
TEST(VisualizacaoDoTicket, FitsASmallScreenWithFecharInView) {
  for (const QRect area : {QRect(0, 0, 1366, 728), QRect(0, 30, 1024, 738)}) {
    gui::VisualizacaoDoTicket dialogo(false);
    gui::CaberNaArea(dialogo, area);
    EXPECT_TRUE(area.contains(dialogo.geometry().marginsAdded(gui::MolduraDaJanela(dialogo))))
        << dialogo.geometry().height();
    dialogo.show();
    // Shown, it fits the screen it is on.
    const QRect tela = gui::AreaDaTela(dialogo);
    EXPECT_TRUE(tela.contains(dialogo.geometry().marginsAdded(gui::MolduraDaJanela(dialogo))));
    QPushButton* fechar = nullptr;
    for (QPushButton* botao : dialogo.findChildren<QPushButton*>()) {
      if (botao->text() == QStringLiteral("Fechar")) fechar = botao;
    }
    ASSERT_NE(fechar, nullptr);
    EXPECT_TRUE(fechar->isVisible());
    EXPECT_TRUE(
        dialogo.rect().contains(QRect(fechar->mapTo(&dialogo, QPoint(0, 0)), fechar->size())));
  }
}

// From the window, over the engine: with no history row there is nothing to show, and the
// dialog says so for the reprint and for the receipt.
TEST(VisualizacaoDoTicket, OpensOverTheEngineAndSaysWhenThereIsNothingToShow) {
  BancadaDaJanela b;
  // The printed histories' "Visualizar" opens it.
  for (const app::Vista vista : {app::Vista::ComandasImpressas, app::Vista::PedidosImpressos}) {
    ASSERT_NE(b.janela->Vistas().Historico(vista), nullptr);
    EXPECT_TRUE(b.janela->Vistas().Historico(vista)->BotaoVisualizar()->isEnabled());
  }
  for (const bool recibo : {false, true}) {
    QPointer<gui::VisualizacaoDoTicket> dialogo =
        gui::AbrirVisualizacao(b.janela.get(), *b.motor, dispatch::kTicketPedido, recibo);
    EXPECT_EQ(dialogo->Mensagem(), "Montando a visualização...");
    b.Sincronizar();
    ASSERT_FALSE(dialogo.isNull());
    EXPECT_TRUE(dialogo->Mensagem().startsWith(recibo ? "Nenhum recibo a visualizar"
                                                      : "Nenhum ticket a visualizar"))
        << dialogo->Mensagem().toStdString();
    EXPECT_TRUE(dialogo->Imagens().isEmpty());
    dialogo->close();
    b.Sincronizar();
    EXPECT_TRUE(dialogo.isNull());
  }
}

}  // namespace
}  // namespace kelmora::testing
