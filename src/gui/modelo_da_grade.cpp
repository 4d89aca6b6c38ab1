/*
 * Serves the engine's copy of a grid to a QTableView and sets up the table that shows it. Definir
 * stores the copy and tells the view how much changed; data() then answers from that copy, role by
 * role. The mark travels under its own role, which DesenhoDaMarca reads to decide whether to draw
 * a cell itself. NovaGrade does not install that delegate, so a grid with marks needs its caller
 * to do it.
 */
#include "gui/modelo_da_grade.h"

#include <QHeaderView>
#include <QPainter>

#include "gui/console_da_janela.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside kelmora::gui.
static void RegistrarMarcas() {
  Q_INIT_RESOURCE(marcas);
}

namespace kelmora::gui {

namespace {

QPixmap Figura(const char* caminho) {
  // The resource has to be registered before a ":/marcas/" path is read; registering it again does
  // no harm.
  RegistrarMarcas();
  return QPixmap(QString::fromUtf8(caminho));
}

}  // namespace

QColor ModeloDaGrade::CorPar() {
  return QColor(0xFF, 0xFF, 0xFF);
}

QColor ModeloDaGrade::CorImpar() {
  return QColor(0xE6, 0xEE, 0xFA);
}

QPixmap ModeloDaGrade::FiguraDesmarcada() {
  // Loaded at the first call instead of at program start, because a QPixmap needs the application
  // object to exist.
  static const QPixmap figura = Figura(":/marcas/desmarcado.xpm");
  return figura;
}

QPixmap ModeloDaGrade::FiguraMarcada() {
  static const QPixmap figura = Figura(":/marcas/marcado.xpm");
  return figura;
}

void ModeloDaGrade::Definir(app::CopiaDaGrade copia) {
  // Compared before the move below empties `copia`. With equal fields colunaDaMarca_ stays right,
  // so the in-place branch need not search for it again.
  const bool mesmaForma =
      copia.campos == copia_.campos && copia.linhas.size() == copia_.linhas.size();
  if (mesmaForma) {
    copia_ = std::move(copia);
    // Without rows there is no last cell to name in the signal.
    if (!copia_.linhas.empty()) {
      emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    return;
  }
  beginResetModel();
  copia_ = std::move(copia);
  colunaDaMarca_ = -1;
  // The comparison ignores case, so "Marcar" is found too; if several fields matched, the last one
  // would count.
  for (std::size_t i = 0; i < copia_.campos.size(); ++i) {
    if (QString::fromStdString(copia_.campos[i])
            .compare(QLatin1String("MARCAR"), Qt::CaseInsensitive) == 0) {
      colunaDaMarca_ = static_cast<int>(i);
    }
  }
  endResetModel();
}

int ModeloDaGrade::rowCount(const QModelIndex& pai) const {
  // A table has no child rows: a valid parent is a cell, and the answer for it is 0.
  return pai.isValid() ? 0 : static_cast<int>(copia_.linhas.size());
}

int ModeloDaGrade::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(copia_.campos.size());
}

QVariant ModeloDaGrade::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount()) {
    return {};
  }
  const auto linha = static_cast<std::size_t>(indice.row());
  const bool marca = indice.column() == colunaDaMarca_;
  // `marcas` may be shorter than the rows; a row without an entry counts as unmarked.
  const bool marcada = linha < copia_.marcas.size() && copia_.marcas[linha];
  switch (papel) {
    case Qt::DisplayRole:
      // The service's and the printers' texts, shown as they are: plain text.
      if (marca) return {};
      // The bounds above come from `campos`, so each row of the copy must hold a cell for each
      // field.
      return Texto(copia_.linhas[linha][static_cast<std::size_t>(indice.column())]);
    case Qt::ToolTipRole:
      // The whole text of a cell a narrow column cuts.
      if (marca) return {};
      return Texto(copia_.linhas[linha][static_cast<std::size_t>(indice.column())]);
    case Qt::DecorationRole:
      if (marca) return marcada ? FiguraMarcada() : FiguraDesmarcada();
      return {};
    case Qt::BackgroundRole:
      return linha % 2 == 0 ? CorPar() : CorImpar();
    case kPapelDaMarca:
      // Only the mark column's cells carry it; the others are drawn as text.
      if (!marca) return {};
      return marcada;
    default:
      return {};
  }
}

QVariant ModeloDaGrade::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  // Other roles and the vertical header go to the base class, which numbers the rows from 1.
  if (papel != Qt::DisplayRole || orientacao != Qt::Horizontal || secao < 0 ||
      secao >= columnCount()) {
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  }
  return Texto(copia_.rotulos[static_cast<std::size_t>(secao)]);
}

Qt::ItemFlags ModeloDaGrade::flags(const QModelIndex& indice) const {
  // Read-only: the operator changes a mark by clicking its row, and the engine does it.
  return indice.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void DesenhoDaMarca::paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
                           const QModelIndex& indice) const {
  // An invalid value means the cell is outside the mark column and is drawn the usual way.
  const QVariant marcada = indice.data(ModeloDaGrade::kPapelDaMarca);
  if (!marcada.isValid()) {
    QStyledItemDelegate::paint(pintor, opcao, indice);
    return;
  }
  QStyleOptionViewItem celula = opcao;
  // This call brings the row's background from the model into `celula`; `opcao` does not have it
  // yet.
  initStyleOption(&celula, indice);
  const bool selecionada = (opcao.state & QStyle::State_Selected) != 0;
  pintor->fillRect(opcao.rect, selecionada ? opcao.palette.highlight() : celula.backgroundBrush);
  const QPoint canto = opcao.rect.topLeft() + QPoint(10, 1);
  pintor->drawPixmap(canto, ModeloDaGrade::FiguraDesmarcada());
  if (marcada.toBool()) {
    pintor->drawPixmap(canto, ModeloDaGrade::FiguraMarcada());
  }
}

// The view belongs to `pai`, but setModel takes no ownership: `modelo` must outlive the view or be
// detached first.
QTableView* NovaGrade(const char* nome, ModeloDaGrade& modelo, QWidget* pai) {
  auto* grade = new QTableView(pai);
  grade->setObjectName(QString::fromUtf8(nome));
  grade->setModel(&modelo);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grade->setWordWrap(false);
  grade->verticalHeader()->setDefaultSectionSize(20);
  grade->horizontalHeader()->setStretchLastSection(true);
  return grade;
}

void AjustarColunas(QTableView& grade, int maximo) {
  grade.horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // Measured first and cut afterwards: with a `maximo` of 280, a column measured at 500 ends at
  // 280 and one of 90 keeps its width.
  grade.resizeColumnsToContents();
  for (int coluna = 0; coluna < grade.horizontalHeader()->count(); ++coluna) {
    if (grade.columnWidth(coluna) > maximo) grade.setColumnWidth(coluna, maximo);
  }
}

}  // namespace kelmora::gui
