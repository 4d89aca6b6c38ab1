/*
 * Turns captured printer jobs into pictures and shows them in a dialog that opens before the
 * pictures exist. AbrirVisualizacao shows the dialog with a waiting text, then has the engine
 * thread capture the jobs and draw them with DesenharTickets. The drawings travel as QImage, which
 * may be made outside the GUI thread, and become pixmaps in Mostrar. A problem with one ticket
 * stays in that ticket's `erro`, while a failure of the whole preview replaces the message's first
 * line.
 */
#include "gui/visualizacao_do_ticket.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "gui/manter_na_tela.h"
#include "preview/imagem_do_trabalho.h"
#include "preview/interpretador.h"
#include "preview/trabalho.h"
#include "printing/pos_printer_types.h"

namespace kelmora::gui {

namespace {

QString Texto(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The model as the settings and the product groups name it; the driver's own names
// ("ppEscPosEpson") are for the printer log, not for the operator.
QString ModeloParaOperador(printing::TPosPrinterModelo modelo) {
  return Texto(std::string(printing::NomeComercialDoModelo(modelo)));
}

// The printer protocol a driver model speaks ("ppEscPosEpson" reads as "EscPosEpson").
std::optional<preview::Protocolo> ProtocoloDoModelo(printing::TPosPrinterModelo modelo) {
  std::string_view nome = printing::NomeDoModelo(modelo);
  // Searching from position 0 matches only at the start, so a name without the prefix passes
  // unchanged.
  if (nome.rfind("pp", 0) == 0) nome.remove_prefix(2);
  return preview::ProtocoloDoNome(nome);
}

QImage ComoQImage(const preview::Imagem& imagem) {
  QImage q(imagem.largura, imagem.altura, QImage::Format_Grayscale8);
  // Copied row by row because QImage pads each line to a multiple of 4 bytes while `pixels` is
  // packed: with a width of 3, row 2 starts at byte 6 in the source but at byte 8 in the QImage.
  for (int y = 0; y < imagem.altura; ++y) {
    const unsigned char* linha =
        imagem.pixels.data() +
        static_cast<std::size_t>(y) * static_cast<std::size_t>(imagem.largura);
    std::copy(linha, linha + imagem.largura, q.scanLine(y));
  }
  return q;
}

}  // namespace

std::vector<TicketDesenhado> DesenharTickets(const app::VisualizacaoDaReimpressao& visualizacao,
                                             const platform::CodePageConverter& paginas) {
  // One font for the program; its glyph cache is not shared between threads.
  static std::mutex mutex;
  static std::unique_ptr<preview::Fonte> fonte;
  static std::string erroDaFonte;
  static bool carregada = false;
  // Held until the function returns, not just for the load, because the drawing below uses the
  // shared font too.
  const std::lock_guard<std::mutex> trava(mutex);
  // A flag apart from `fonte`, so a failed load is not tried again; later calls reuse the stored
  // error text.
  if (!carregada) {
    fonte = preview::Fonte::Carregar("", erroDaFonte);
    carregada = true;
  }
  std::vector<TicketDesenhado> desenhados;
  for (const printing::TrabalhoCapturado& ticket : visualizacao.tickets) {
    TicketDesenhado d;
    d.legenda = Texto(ticket.legenda) + " — " + Texto(ticket.porta) + " (" +
                ModeloParaOperador(ticket.modelo) + ")";
    const auto protocolo = ProtocoloDoModelo(ticket.modelo);
    // Both error branches leave `imagem` null, and the ticket still goes into the result, so there
    // is one entry per captured job, in the same order.
    if (!protocolo) {
      d.erro = "Modelo de impressora sem visualização: " + ModeloParaOperador(ticket.modelo);
    } else if (ticket.bytes.empty()) {
      d.erro = "Nada foi enviado à impressora " + Texto(ticket.porta) + " (veja os avisos acima)";
    } else {
      const preview::Trabalho trabalho =
          preview::TrabalhoDosBytes(*protocolo, ticket.bytes, paginas);
      // Drawing goes ahead with a null font as well; the ticket then carries both a picture and an
      // error.
      d.imagem = ComoQImage(preview::Desenhar(trabalho, fonte.get()));
      if (!fonte) d.erro = "Texto sem fonte: " + Texto(erroDaFonte);
    }
    desenhados.push_back(std::move(d));
  }
  return desenhados;
}

VisualizacaoDoTicket::VisualizacaoDoTicket(bool recibo, QWidget* pai)
    : QDialog(pai), recibo_(recibo) {
  setObjectName("VisualizacaoDoTicket");
  setWindowTitle(recibo ? "Visualizar Comprovante / Recibo" : "Visualizar Reimpressão");
  // A whole roll's width; as tall as the screen lets it be, the pictures scrolling inside and
  // "Fechar" below them.
  resize(680, 820);
  ManterNaTela(*this);
  auto* layout = new QVBoxLayout(this);
  lblMensagem_ = new QLabel("Montando a visualização...", this);
  lblMensagem_->setObjectName("lblMensagem");
  // Texts from the service and the printers are shown as they are, never as markup.
  lblMensagem_->setTextFormat(Qt::PlainText);
  lblMensagem_->setWordWrap(true);
  layout->addWidget(lblMensagem_);
  auto* area = new QScrollArea(this);
  area->setObjectName("areaTickets");
  // Lets the content follow the width of the visible area, so long captions wrap.
  area->setWidgetResizable(true);
  auto* conteudo = new QWidget(area);
  tickets_ = new QVBoxLayout(conteudo);
  // Must be in place before Mostrar, which inserts each widget just ahead of the layout's last
  // item.
  tickets_->addStretch();
  area->setWidget(conteudo);
  layout->addWidget(area, 1);
  auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
  botoes->button(QDialogButtonBox::Close)->setText("Fechar");
  // The Close button has the reject role, so its click arrives as rejected().
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(botoes);
}

// Adds to the layout and to both lists without clearing them, so a dialog takes one call;
// AbrirVisualizacao makes just one.
void VisualizacaoDoTicket::Mostrar(const std::vector<TicketDesenhado>& tickets,
                                   const QStringList& avisos, const QString& erro) {
  QStringList linhas;
  // An error takes precedence over the "nothing to show" hint, as a failed preview has no tickets
  // either. Warnings follow in every case.
  if (!erro.isEmpty()) {
    linhas << erro;
  } else if (tickets.empty()) {
    linhas << (recibo_ ? QString("Nenhum recibo a visualizar: selecione um pedido no histórico.")
                       : QString("Nenhum ticket a visualizar: marque ao menos um item da linha "
                                 "selecionada no histórico."));
  } else {
    linhas << (tickets.size() == 1 ? QString("1 ticket, como sairia na impressora:")
                                   : QString("%1 tickets, como sairiam nas impressoras:")
                                         .arg(static_cast<int>(tickets.size())));
  }
  for (const QString& aviso : avisos) {
    // replace() changes the string in place, hence the copy. "a\r\nb" becomes "a | b", which keeps
    // each warning on one line.
    QString umaLinha = aviso;
    linhas << "Aviso: " + umaLinha.replace("\r\n", " | ");
  }
  lblMensagem_->setText(linhas.join("\n"));
  QWidget* conteudo = tickets_->parentWidget();
  for (const TicketDesenhado& ticket : tickets) {
    auto* legenda = new QLabel(
        ticket.erro.isEmpty() ? ticket.legenda : ticket.legenda + "\n" + ticket.erro, conteudo);
    legenda->setTextFormat(Qt::PlainText);
    legenda->setWordWrap(true);
    QFont negrito = legenda->font();
    negrito.setBold(true);
    legenda->setFont(negrito);
    auto* imagem = new QLabel(conteudo);
    imagem->setObjectName("imgTicket");
    imagem->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Without a picture the label stays blank but is still listed, so Legendas and Imagens keep
    // matching indexes.
    if (!ticket.imagem.isNull()) imagem->setPixmap(QPixmap::fromImage(ticket.imagem));
    // Before the stretch that keeps the tickets at the top.
    tickets_->insertWidget(tickets_->count() - 1, legenda);
    // For the first ticket the caption takes index 0, the count grows to 2, the picture takes
    // index 1 and the stretch ends up at 2.
    tickets_->insertWidget(tickets_->count() - 1, imagem);
    legendas_ << legenda;
    imagens_ << imagem;
  }
}

QStringList VisualizacaoDoTicket::Legendas() const {
  QStringList textos;
  for (const QLabel* l : legendas_)
    textos << l->text();
  return textos;
}

// A ticket without a picture gives a null image. The others come back from the pixmap, so their
// format need not be the grayscale one they were drawn in.
QList<QImage> VisualizacaoDoTicket::Imagens() const {
  QList<QImage> imagens;
  for (const QLabel* l : imagens_)
    imagens << l->pixmap().toImage();
  return imagens;
}

// Returns at once, with the dialog open and not yet filled. The dialog deletes itself on closing,
// so a caller must not keep the pointer beyond that.
VisualizacaoDoTicket* AbrirVisualizacao(QWidget* pai, app::Motor& motor,
                                        const dispatch::TipoDeTicket& tipo, bool recibo) {
  auto* dialogo = new VisualizacaoDoTicket(recibo, pai);
  dialogo->setAttribute(Qt::WA_DeleteOnClose);
  dialogo->show();
  // Turns null when the dialog is destroyed. The engine thread only passes it along; it is tested
  // and used on the GUI thread alone.
  QPointer<VisualizacaoDoTicket> destino(dialogo);
  // The work runs after this function has returned, so `tipo` must refer to an object that
  // outlives it.
  const dispatch::TipoDeTicket* t = &tipo;
  motor.Executar([destino, t, recibo](app::Controlador& c) {
    std::vector<TicketDesenhado> tickets;
    QStringList avisos;
    QString erro;
    try {
      const app::VisualizacaoDaReimpressao v = c.Operador().VisualizarReimpressao(*t, recibo);
      // Drawn here, on the engine thread, so a long ticket does not hold up the window.
      tickets = DesenharTickets(v, c.Estado().Dependencias().paginas);
      for (const std::string& aviso : v.avisos)
        avisos << Texto(aviso);
      erro = Texto(v.erro);
    } catch (const std::exception& e) {
      erro = "Não foi possível desenhar a visualização: " + Texto(e.what());
    }
    // The dialog may be closed by now: the answer goes through the application and looks.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [destino, tickets = std::move(tickets), avisos = std::move(avisos),
         erro = std::move(erro)] {
          // Dialogs are destroyed on this same thread, so the dialog cannot vanish between the
          // test and the call.
          if (destino) destino->Mostrar(tickets, avisos, erro);
        },
        Qt::QueuedConnection);
  });
  return dialogo;
}

}  // namespace kelmora::gui
