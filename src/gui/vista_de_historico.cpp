/*
 * Shows a history of printed tickets as a list above the items of its current row, and carries the
 * operator's actions to the engine. Row moves, marks, reprints and receipts go through NoMotor,
 * which runs the action on the engine thread, copies the resulting history and queues the answer
 * back to Mostrar. The grids therefore change when a copy arrives, not at the click. Previews take
 * another path: a callback set by DefinirVisualizacao, called directly on the window's thread.
 */
#include "gui/vista_de_historico.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>
#include <exception>

#include "gui/resposta_do_motor.h"

namespace kelmora::gui {

// MARCAR is listed first, and ItemClicado takes column 0 of the items grid for the mark: the two
// must stay in step.
const DescricaoDoHistorico kHistoricoDeComandas{
    app::Vista::ComandasImpressas,
    &dispatch::kTicketComanda,
    "Comandas Impressos",
    "RMDComandaImpressao",
    "RMDComandaProdutoImpressao",
    {"MARCAR", "DATACRIACAO", "Quantidade", "NomeProduto", "Observacao", "Numero",
     "CodigoComandaProduto"},
    false};

const DescricaoDoHistorico kHistoricoDePedidos{
    app::Vista::PedidosImpressos,
    &dispatch::kTicketPedido,
    "Pedidos Impressos",
    "RMDPedidoImpressao",
    "RMDPedidoProdutoImpressao",
    {"MARCAR", "CodigoPedidoProduto", "Quantidade", "Nome"},
    true};

namespace {

// Also serves as a state: Mostrar compares the label with this text to know whether the view is
// still waiting for its list.
const QString kCarregando = QStringLiteral("Carregando o histórico...");

QString Falha(const QString& oQue, const char* titulo, const char* erro) {
  // The three texts go into a single arg call, so a "%1" inside the error message is not taken for
  // a placeholder. "reimprimir", "Pedidos Impressos" and "x" give: Falha ao reimprimir em "Pedidos
  // Impressos": x.
  return QStringLiteral("Falha ao %1 em \"%2\": %3")
      .arg(oQue, QString::fromUtf8(titulo), Texto(erro));
}

}  // namespace

VistaDeHistorico::VistaDeHistorico(app::Motor& motor, ConsoleDaJanela& console,
                                   const DescricaoDoHistorico& descricao, QWidget* pai)
    : QWidget(pai), motor_(motor), descricao_(descricao) {
  grdLista_ = NovaGrade(descricao_.lista, modeloLista_, this);
  grdItens_ = NovaGrade(descricao_.itens, modeloItens_, this);
  grdItens_->setItemDelegate(new DesenhoDaMarca(grdItens_));

  btnReimprimir_ = new QPushButton(QStringLiteral("Reimprimir"), this);
  btnReimprimir_->setObjectName(QStringLiteral("btnReimprimir"));
  // The two receipt buttons exist only with comRecibo, so code shared by both histories tests
  // their pointers for null before use.
  if (descricao_.comRecibo) {
    btnRecibo_ = new QPushButton(QStringLiteral("Comprovante / Recibo"), this);
    btnRecibo_->setObjectName(QStringLiteral("btnRecibo"));
  }
  btnVisualizar_ = new QPushButton(QStringLiteral("Visualizar"), this);
  btnVisualizar_->setObjectName(QStringLiteral("btnVisualizar"));
  // There is nothing to call until DefinirVisualizacao supplies a callback.
  btnVisualizar_->setEnabled(false);
  if (descricao_.comRecibo) {
    btnVisualizarRecibo_ = new QPushButton(QStringLiteral("Visualizar Recibo"), this);
    btnVisualizarRecibo_->setObjectName(QStringLiteral("btnVisualizarRecibo"));
    btnVisualizarRecibo_->setEnabled(false);
  }
  lblResultado_ = new QLabel(this);
  lblResultado_->setObjectName(QStringLiteral("lblResultado"));
  lblResultado_->setTextFormat(Qt::PlainText);

  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnReimprimir_);
  if (btnRecibo_ != nullptr) botoes->addWidget(btnRecibo_);
  botoes->addWidget(btnVisualizar_);
  if (btnVisualizarRecibo_ != nullptr) botoes->addWidget(btnVisualizarRecibo_);
  botoes->addStretch(1);
  auto* coluna = new QVBoxLayout(this);
  coluna->addWidget(grdLista_, 3);
  coluna->addWidget(grdItens_, 2);
  coluna->addLayout(botoes);
  coluna->addWidget(lblResultado_);

  // Follows the current row, so the keyboard loads items as well as the mouse. The aplicando_ test
  // ignores moves made by Mostrar, which would otherwise send the engine's own selection back to
  // it as a new request. The connection is to the selection model NovaGrade's setModel created;
  // setting another model on the grid would leave it behind.
  connect(grdLista_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) {
            if (!aplicando_ && atual.isValid()) LinhaDaListaMovida(atual.row());
          });
  connect(grdItens_, &QTableView::clicked, this, &VistaDeHistorico::ItemClicado);
  connect(btnReimprimir_, &QPushButton::clicked, this, &VistaDeHistorico::ReimprimirClick);
  if (btnRecibo_ != nullptr) {
    connect(btnRecibo_, &QPushButton::clicked, this, &VistaDeHistorico::ReciboClick);
  }
  connect(btnVisualizar_, &QPushButton::clicked, this, [this] { VisualizarClick(false); });
  if (btnVisualizarRecibo_ != nullptr) {
    connect(btnVisualizarRecibo_, &QPushButton::clicked, this, [this] { VisualizarClick(true); });
  }
  // The engine loaded the history when it showed the view: the copy follows.
  connect(
      &console, &ConsoleDaJanela::VistaTrocada, this,
      [this](int vista) {
        if (static_cast<app::Vista>(vista) == descricao_.vista) Atualizar();
      },
      Qt::QueuedConnection);
}

void VistaDeHistorico::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // The engine reads the list after the cycle it may be running: until then the old list is
  // greyed and the view says it is loading.
  lblResultado_->setText(kCarregando);
  grdLista_->setEnabled(false);
}

void VistaDeHistorico::hideEvent(QHideEvent* evento) {
  QWidget::hideEvent(evento);
  // What came of the last reprint is news only while the operator stays here.
  lblResultado_->clear();
}

void VistaDeHistorico::DefinirVisualizacao(Visualizar visualizar) {
  visualizar_ = std::move(visualizar);
  btnVisualizar_->setEnabled(static_cast<bool>(visualizar_));
  if (btnVisualizarRecibo_ != nullptr) {
    btnVisualizarRecibo_->setEnabled(static_cast<bool>(visualizar_));
  }
}

void VistaDeHistorico::Atualizar() {
  // The action does nothing: the copy NoMotor makes after it is the purpose, here with the list
  // included.
  NoMotor([](app::Controlador&) { return QString(); }, true, QStringLiteral("ler o histórico"));
}

void VistaDeHistorico::LinhaDaListaMovida(int linha) {
  const dispatch::TipoDeTicket& tipo = *descricao_.tipo;
  // The row is sent as a position, so the shown list must be in the same order as the engine's.
  // The list itself is not requested again, and Mostrar leaves that grid alone when the copy has
  // no list columns.
  NoMotor(
      [&tipo, linha](app::Controlador& c) {
        c.Operador().SelecionarNoHistorico(tipo, static_cast<std::size_t>(linha));
        return QString();
      },
      false, QStringLiteral("carregar os itens"));
}

void VistaDeHistorico::ItemClicado(const QModelIndex& indice) {
  if (!indice.isValid()) return;
  const dispatch::TipoDeTicket& tipo = *descricao_.tipo;
  const int linha = indice.row();
  // A click on the mark leaves the cursor on the next column, as the grid always did.
  if (indice.column() == 0 && modeloItens_.columnCount() > 1) {
    grdItens_->setCurrentIndex(modeloItens_.index(linha, 1));
  }
  // A click on any column toggles the row's mark. The engine holds the mark, and the picture
  // changes once the new copy is shown.
  NoMotor(
      [&tipo, linha](app::Controlador& c) {
        c.Operador().AlternarMarca(tipo, static_cast<std::size_t>(linha));
        return QString();
      },
      false, QStringLiteral("marcar o item"));
}

void VistaDeHistorico::ReimprimirClick() {
  const dispatch::TipoDeTicket& tipo = *descricao_.tipo;
  // Disabled until the answer comes, so that a second click cannot queue another reprint
  // meanwhile; NoMotor gets the button to enable it again.
  btnReimprimir_->setEnabled(false);
  NoMotor(
      [&tipo](app::Controlador& c) {
        const dispatch::ResultadoReimpressao r = c.Operador().Reimprimir(tipo);
        // Zero tickets gets its own sentence; otherwise 2 printed out of 3 reads "Reimpressão: 2
        // de 3 tickets impressos."
        if (r.tickets == 0) return QStringLiteral("Nenhum item marcado foi reimpresso.");
        return QStringLiteral("Reimpressão: %1 de %2 tickets impressos.")
            .arg(r.impressos)
            .arg(r.tickets);
      },
      false, QStringLiteral("reimprimir"), btnReimprimir_);
}

void VistaDeHistorico::ReciboClick() {
  btnRecibo_->setEnabled(false);
  NoMotor(
      [](app::Controlador& c) {
        return c.Operador().ReimprimirRecibo()
                   ? QStringLiteral("Comprovante / Recibo impresso.")
                   : QStringLiteral("O Comprovante / Recibo não foi impresso: veja o Log.");
      },
      // Printing a receipt may reload the order's items with every mark on.
      false, QStringLiteral("imprimir o Comprovante / Recibo"), btnRecibo_);
}

void VistaDeHistorico::VisualizarClick(bool recibo) {
  const QModelIndex atual = grdLista_->currentIndex();
  // Without a callback or a current row there is nothing to preview.
  if (!visualizar_ || !atual.isValid()) return;
  visualizar_(*descricao_.tipo, static_cast<std::size_t>(atual.row()), recibo);
}

// Sends `acao` to the engine thread and returns at once. Everything the work needs is captured by
// value, except the description, which is reached by pointer and so must still exist when the work
// runs. `oQue` completes the failure sentence, and `botao`, when given, is enabled again with the
// answer.
void VistaDeHistorico::NoMotor(std::function<QString(app::Controlador&)> acao, bool comLista,
                               const QString& oQue, QPushButton* botao) {
  const DescricaoDoHistorico* descricao = &descricao_;
  PedirAoMotor(
      motor_, this,
      [acao = std::move(acao), comLista, oQue, descricao](app::Controlador& c) {
        struct Resposta {
          app::CopiaDoHistorico copia;
          bool copiado = false;
          QString mensagem;
        } r;
        // PedirAoMotor expects the work to handle its own errors, so a failure becomes the message
        // shown to the operator.
        try {
          r.mensagem = acao(c);
        } catch (const std::exception& e) {
          r.mensagem = Falha(oQue, descricao->titulo, e.what());
        }
        // Separate from the action's try: after a failed action the view still receives the
        // engine's current state. If the copy fails as well, its message replaces the action's.
        try {
          r.copia = app::CopiarHistorico(c.Estado(), *descricao->tipo, descricao->colunasDosItens,
                                         comLista);
          r.copiado = true;
        } catch (const std::exception& e) {
          r.mensagem = Falha(QStringLiteral("ler o histórico"), descricao->titulo, e.what());
        }
        return r;
      },
      [this, botao](const auto& r) {
        // Reached after a caught failure too, so the button does not stay disabled because of an
        // error.
        if (botao != nullptr) botao->setEnabled(true);
        Mostrar(r.copia, r.copiado, r.mensagem);
      });
}

void VistaDeHistorico::Mostrar(const app::CopiaDoHistorico& copia, bool copiado,
                               const QString& mensagem) {
  // An empty message keeps the label as it was, so moving through the list does not erase the
  // result of a reprint.
  if (!mensagem.isEmpty()) lblResultado_->setText(mensagem);
  // Without a copy the grids keep what they show.
  if (!copiado) return;
  // Raised before the list is touched, because setCurrentIndex emits currentRowChanged before it
  // returns.
  aplicando_ = true;
  if (!copia.lista.campos.empty()) {
    // The list the view waited for since it was shown.
    if (lblResultado_->text() == kCarregando) lblResultado_->clear();
    grdLista_->setEnabled(true);
    modeloLista_.Definir(copia.lista);
    AjustarColunas(*grdLista_);
  }
  // The engine may have no current row, or one past the end of the list shown here.
  if (copia.linhaDaLista && static_cast<int>(*copia.linhaDaLista) < modeloLista_.rowCount()) {
    const int linha = static_cast<int>(*copia.linhaDaLista);
    // Setting the row again would move the cursor to column 0 for no reason.
    if (grdLista_->currentIndex().row() != linha) {
      grdLista_->setCurrentIndex(modeloLista_.index(linha, 0));
    }
  }
  aplicando_ = false;
  // Taken before Definir, since a model reset drops the current cell. It is put back only if it
  // was lost and its row still exists: from row 4, a new copy of 6 rows returns to row 4, while
  // one of 3 rows leaves no current cell.
  const QModelIndex item = grdItens_->currentIndex();
  modeloItens_.Definir(copia.itens);
  AjustarColunas(*grdItens_);
  if (item.isValid() && item.row() < modeloItens_.rowCount() &&
      !grdItens_->currentIndex().isValid()) {
    grdItens_->setCurrentIndex(modeloItens_.index(item.row(), item.column()));
  }
}

}  // namespace kelmora::gui
