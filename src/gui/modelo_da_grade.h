#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include "app/engine/copia_do_historico.h"

// A grid's rows as the engine copied them (app::CopiaDaGrade), for a QTableView: every cell is
// plain text, rows alternate two background colours, and the mark column (MARCAR) shows a
// picture instead of its value. The model never reaches the engine: the view hands it a new
// copy after each change.
namespace kelmora::gui {

class ModeloDaGrade final : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The row backgrounds: even rows (the first is row 0), odd rows.
  static QColor CorPar();
  static QColor CorImpar();
  // The mark pictures: unmarked and marked.
  static QPixmap FiguraDesmarcada();
  static QPixmap FiguraMarcada();
  // The mark of a row, on the cells of the mark column only (nothing on the other cells).
  static constexpr int kPapelDaMarca = Qt::UserRole + 1;

  explicit ModeloDaGrade(QObject* pai = nullptr) : QAbstractTableModel(pai) {}

  // Shows `copia`: a copy of the same columns and row count replaces the cells in place (the
  // view keeps its current cell and scroll), any other resets the model.
  void Definir(app::CopiaDaGrade copia);
  const app::CopiaDaGrade& Copia() const { return copia_; }
  // The column of MARCAR; -1 when the grid has none.
  int ColunaDaMarca() const { return colunaDaMarca_; }

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;

 private:
  app::CopiaDaGrade copia_;
  int colunaDaMarca_ = -1;
};

// Draws a mark cell: the background, then the unmarked picture 10 pixels from the cell's left
// and 1 below its top, then at the same place the picture of the row's mark.
class DesenhoDaMarca final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao,
             const QModelIndex& indice) const override;
};

// A read-only grid named `nome` over `modelo`: whole rows selected one at a time, no cell
// editing, 20-pixel rows, the last column stretched.
QTableView* NovaGrade(const char* nome, ModeloDaGrade& modelo, QWidget* pai);

// Fits each column of `grade` to its caption and cells, but no wider than `maximo` pixels: a
// long note or address is cut (its whole text in the cell's tooltip) instead of pushing the
// other columns out of sight. The operator can still widen a column by its header.
void AjustarColunas(QTableView& grade, int maximo = 280);

}  // namespace kelmora::gui
