/*
 * Builds both printer panels, shows the one the mode asks for, and passes the buttons' work to the
 * engine. Requests that need an answer go through PedirEnquantoAberto, which hands the result back
 * to the dialog only if it still exists. Showing or activating the dialog in the system mode asks
 * for the queues, and MostrarImpressoras merges the answer into the list. A test locks both test
 * buttons until its answer arrives. Choosing the receipt printer stores its port text and accepts
 * the dialog, so the opener reads Escolhida afterwards.
 */
#include "gui/f_impressora.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <string>

#include "dispatch/imprimir_teste.h"
#include "gui/console_da_janela.h"
#include "gui/resposta_do_motor.h"

namespace kelmora::gui {

namespace {

QLabel* TituloDoPainel(const QString& texto, QWidget* pai) {
  auto* titulo = new QLabel(texto, pai);
  titulo->setAlignment(Qt::AlignCenter);
  QFont fonte = titulo->font();
  fonte.setBold(true);
  fonte.setPointSize(fonte.pointSize() + 2);
  titulo->setFont(fonte);
  return titulo;
}

QPushButton* Botao(const char* nome, const QString& texto, QWidget* pai) {
  auto* botao = new QPushButton(texto, pai);
  botao->setObjectName(QString::fromUtf8(nome));
  // In a QDialog push buttons are auto-default unless told otherwise, and Enter would then press
  // one of them; a stray Enter must not print a page or choose a printer.
  botao->setAutoDefault(false);
  botao->setMinimumWidth(150);
  return botao;
}

}  // namespace

// The window flags ask for a title bar without a close button. "Fechar" sits on the group panel,
// so in the system mode the dialog is left by choosing a printer or with Esc, which QDialog treats
// as a reject.
TFImpressora::TFImpressora(app::Motor& motor, Modo modo, Avisar avisar, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      motor_(motor),
      modo_(modo),
      avisar_(std::move(avisar)),
      vivo_(std::make_shared<TFImpressora*>(this)) {
  setObjectName(QStringLiteral("FImpressora"));
  setWindowTitle(QStringLiteral("Impressora"));
  resize(560, 380);

  pnlSistema_ = new QWidget(this);
  pnlSistema_->setObjectName(QStringLiteral("pnlImpressorasSistema"));
  auto* colunaSistema = new QVBoxLayout(pnlSistema_);
  colunaSistema->addWidget(TituloDoPainel(QStringLiteral("Impressoras Windows"), pnlSistema_));
  ListPrinters_ = new QListWidget(pnlSistema_);
  ListPrinters_->setObjectName(QStringLiteral("ListPrinters"));
  ListPrinters_->setSelectionMode(QAbstractItemView::SingleSelection);
  colunaSistema->addWidget(ListPrinters_, 1);
  auto* botoesSistema = new QHBoxLayout;
  btnTestar_ = Botao("btnTestar", QStringLiteral("Testar Impressão"), pnlSistema_);
  btnComprovante_ = Botao("btnComprovante", QStringLiteral("Comprovante Delivery"), pnlSistema_);
  botoesSistema->addWidget(btnTestar_);
  botoesSistema->addStretch(1);
  botoesSistema->addWidget(btnComprovante_);
  colunaSistema->addLayout(botoesSistema);

  pnlGrupos_ = new QWidget(this);
  pnlGrupos_->setObjectName(QStringLiteral("pnlImpressorasGrupos"));
  auto* colunaGrupos = new QVBoxLayout(pnlGrupos_);
  colunaGrupos->addWidget(TituloDoPainel(QStringLiteral("Impressoras Grupos"), pnlGrupos_));
  grdGrupo_ = new QTableWidget(0, 3, pnlGrupos_);
  grdGrupo_->setObjectName(QStringLiteral("grdGrupo"));
  grdGrupo_->setHorizontalHeaderLabels(
      {QStringLiteral("Nome"), QStringLiteral("Caminho"), QStringLiteral("Modelo")});
  grdGrupo_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdGrupo_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGrupo_->setSelectionMode(QAbstractItemView::SingleSelection);
  grdGrupo_->verticalHeader()->setVisible(false);
  grdGrupo_->horizontalHeader()->setStretchLastSection(true);
  colunaGrupos->addWidget(grdGrupo_, 1);
  auto* botoesGrupos = new QHBoxLayout;
  btnTestarGrupo_ = Botao("btnTestarGrupo", QStringLiteral("Testar Impressão"), pnlGrupos_);
  btnFechar_ = Botao("btnFechar", QStringLiteral("Fechar"), pnlGrupos_);
  botoesGrupos->addWidget(btnTestarGrupo_);
  botoesGrupos->addStretch(1);
  botoesGrupos->addWidget(btnFechar_);
  colunaGrupos->addLayout(botoesGrupos);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(6, 6, 6, 6);
  coluna->addWidget(pnlSistema_);
  coluna->addWidget(pnlGrupos_);
  // One panel only: the groups over the whole dialog, or the system's printers alone.
  pnlSistema_->setVisible(modo_ == Modo::ImpressorasDoSistema);
  pnlGrupos_->setVisible(modo_ == Modo::Grupos);

  connect(btnTestar_, &QPushButton::clicked, this, &TFImpressora::ImprimirTeste);
  connect(btnComprovante_, &QPushButton::clicked, this, &TFImpressora::ComprovanteDelivery);
  connect(btnTestarGrupo_, &QPushButton::clicked, this, &TFImpressora::ImprimirTesteGrupo);
  connect(btnFechar_, &QPushButton::clicked, this, &TFImpressora::Fechar);
  // The grid's current row is the engine's selected group.
  connect(grdGrupo_, &QTableWidget::currentCellChanged, this, [this](int linha) {
    // The row is -1 when the grid has no current cell; cast to size_t it would become a huge
    // index.
    if (linha < 0) return;
    // The command captures the row by value and nothing of the dialog, so it may still run after
    // the dialog has closed.
    motor_.Executar([linha](app::Controlador& c) {
      c.Operador().SelecionarGrupo(static_cast<std::size_t>(linha));
    });
  });
}

TFImpressora::~TFImpressora() {
  // From here on the engine's answers for this dialog are dropped.
  vivo_.reset();
}

// `comando` runs on the engine thread and must not touch the dialog or its widgets: callers
// capture plain values in it and reach the dialog only through the first parameter of `resposta`.
template <typename Comando, typename Resposta>
void TFImpressora::PedirEnquantoAberto(Comando comando, Resposta resposta) {
  // The request carries a weak reference, while the dialog holds the lasting strong one, so lock()
  // fails once the destructor has reset it. The dialog is a widget and lives on the GUI thread,
  // where the answer also runs, so it cannot be destroyed by another thread between the lock and
  // the call.
  std::weak_ptr<TFImpressora*> vivo = vivo_;
  // Queued on the application, which outlives every dialog; the dialog is looked up there.
  PedirAoMotor(motor_, QCoreApplication::instance(), std::move(comando),
               [vivo, resposta](const auto& resultado) {
                 // The first dereference opens the shared_ptr, the second the raw dialog pointer
                 // stored in it.
                 if (const auto dialogo = vivo.lock()) resposta(**dialogo, resultado);
               });
}

// Showing and activation can both ask for the queues at opening. The second answer does no harm,
// since an unchanged list is left alone.
void TFImpressora::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (modo_ == Modo::ImpressorasDoSistema) ListarImpressoras();
}

void TFImpressora::changeEvent(QEvent* evento) {
  QDialog::changeEvent(evento);
  // Whenever the dialog becomes active, as the original lists them on activation: a queue
  // added meanwhile shows up.
  if (evento->type() == QEvent::ActivationChange && isActiveWindow() &&
      modo_ == Modo::ImpressorasDoSistema) {
    ListarImpressoras();
  }
}

void TFImpressora::ListarImpressoras() {
  PedirEnquantoAberto(
      [](app::Controlador& c) {
        std::vector<QString> nomes;
        platform::Spooler* spooler = c.Estado().Dependencias().spooler;
        // Without a spooler the answer is an empty list, which still reaches the dialog and
        // empties the control.
        if (spooler == nullptr) return nomes;
        for (const std::string& nome : spooler->Impressoras())
          nomes.push_back(Texto(nome));
        return nomes;
      },
      [](TFImpressora& dialogo, const std::vector<QString>& nomes) {
        dialogo.MostrarImpressoras(nomes);
      });
}

// Rebuilds the control only when the names or their order differ, because a rebuild drops the
// selection. With B selected, an answer of A, B, C rebuilds the list and selects B again; an
// answer of A, C leaves B unselected, and the operator has to choose anew. The signal is emitted
// in either case.
void TFImpressora::MostrarImpressoras(const std::vector<QString>& nomes) {
  // In the spooler's order, each once (the original appended them again on every activation).
  QStringList lista(nomes.begin(), nomes.end());
  QStringList atual;
  for (int i = 0; i < ListPrinters_->count(); ++i)
    atual << ListPrinters_->item(i)->text();
  if (lista != atual) {
    // The name is copied before clear(), which deletes the items.
    const QString selecionada =
        ListPrinters_->currentItem() != nullptr ? ListPrinters_->currentItem()->text() : QString();
    ListPrinters_->clear();
    ListPrinters_->addItems(lista);
    const auto achadas = ListPrinters_->findItems(selecionada, Qt::MatchExactly);
    if (!selecionada.isEmpty() && !achadas.isEmpty()) ListPrinters_->setCurrentItem(achadas[0]);
  }
  emit ImpressorasListadas();
}

QString TFImpressora::ImpressoraSelecionada() {
  const QListWidgetItem* item = ListPrinters_->currentItem();
  // Being current is not enough: Qt can make an item current without selecting it, for example
  // when the list takes the focus. Only a highlighted name counts as the operator's choice.
  if (item == nullptr || !item->isSelected()) {
    avisar_(this, QStringLiteral("Impressora"),
            QStringLiteral("Nenhuma impressora selecionada: escolha uma na lista."));
    return {};
  }
  return item->text();
}

// Locks both test buttons so that a second test cannot be queued behind a running one. Whoever
// passes true must pass false in the answer, or the buttons stay disabled.
void TFImpressora::TesteEmAndamento(bool andamento) {
  btnTestar_->setEnabled(!andamento);
  btnTestarGrupo_->setEnabled(!andamento);
}

void TFImpressora::ImprimirTeste() {
  const QString nome = ImpressoraSelecionada();
  if (nome.isEmpty()) return;
  // The port text is worked out before the request is queued, so selecting another printer while
  // the engine works does not change the one tested.
  const std::string porta = dispatch::CaminhoImpressoraSelecionada(nome.toStdString());
  TesteEmAndamento(true);
  // The engine prints with the receipt printer model on screen and shows the message box.
  PedirEnquantoAberto(
      [porta, modelo = modeloDoRecibo_](app::Controlador& c) {
        return c.Operador().TestarImpressora(porta, modelo).impresso;
      },
      [](TFImpressora& dialogo, bool impresso) {
        dialogo.TesteEmAndamento(false);
        emit dialogo.TesteConcluido(impresso);
      });
}

void TFImpressora::ComprovanteDelivery() {
  const QString nome = ImpressoraSelecionada();
  if (nome.isEmpty()) return;
  // Set before accept(), which emits the dialog's finishing signals: a handler of those can
  // already read Escolhida. With no printer selected the dialog stays open and the earlier value
  // is kept.
  escolhida_ = Texto(dispatch::CaminhoImpressoraSelecionada(nome.toStdString()));
  accept();
}

// The rows must come in the engine's own group order, because only the row index is sent back when
// a group is selected or tested.
void TFImpressora::CarregarGrupos(const std::vector<Grupo>& grupos) {
  grdGrupo_->setRowCount(static_cast<int>(grupos.size()));
  for (int linha = 0; linha < static_cast<int>(grupos.size()); ++linha) {
    const Grupo& g = grupos[static_cast<std::size_t>(linha)];
    // The table takes ownership of the items and deletes those they replace, so the grid can be
    // filled again.
    grdGrupo_->setItem(linha, 0, new QTableWidgetItem(g.nome));
    grdGrupo_->setItem(linha, 1, new QTableWidgetItem(g.caminho));
    grdGrupo_->setItem(linha, 2, new QTableWidgetItem(g.modelo));
  }
  grdGrupo_->resizeColumnsToContents();
  // Making the first row current also fires currentCellChanged, which selects group 0 on the
  // engine.
  if (!grupos.empty()) grdGrupo_->setCurrentCell(0, 0);
}

void TFImpressora::ImprimirTesteGrupo() {
  const int linha = grdGrupo_->currentRow();
  // An empty grid has no current row: nothing is sent and the buttons stay enabled.
  if (linha < 0) return;
  TesteEmAndamento(true);
  // The row is selected again with the test: the grid's row is the one printed.
  PedirEnquantoAberto(
      [linha](app::Controlador& c) {
        // A row the engine refuses counts as a failed test, so the answer still unlocks the
        // buttons.
        if (!c.Operador().SelecionarGrupo(static_cast<std::size_t>(linha))) return false;
        return c.Operador().TestarImpressoraDoGrupo().impresso;
      },
      [](TFImpressora& dialogo, bool impresso) {
        dialogo.TesteEmAndamento(false);
        emit dialogo.TesteConcluido(impresso);
      });
}

}  // namespace kelmora::gui
