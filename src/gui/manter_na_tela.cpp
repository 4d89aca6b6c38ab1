/*
 * Fits a window to the usable part of its screen at each show. ManterNaTela attaches an event
 * filter, which on the Show event finds the area with AreaDaTela and passes it to CaberNaArea.
 * That function settles the size first and the position second, because the position depends on
 * the final size.
 */
#include "gui/manter_na_tela.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <algorithm>

namespace kelmora::gui {

namespace {

// Fits its window each time the window is shown (after QDialog has centred it over its parent,
// before the window system maps it).
class GuardaDaTela final : public QObject {
 public:
  using QObject::QObject;

  // The cast relies on the parent being the widget ManterNaTela passed. Returning false lets the
  // window still handle its own Show event.
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::Show && objeto == parent()) {
      auto* janela = static_cast<QWidget*>(objeto);
      CaberNaArea(*janela, AreaDaTela(*janela));
    }
    return false;
  }
};

// The position that puts [inicio, inicio + tamanho) inside [minimo, maximo); `minimo` when
// it is larger.
int Dentro(int inicio, int tamanho, int minimo, int maximo) {
  // With a range of 0 to 1366, a start of 1200 and a size of 400 give min(1200, 966) = 966. A size
  // of 1500 gives -134, which the outer max raises to 0.
  return std::max(minimo, std::min(inicio, maximo - tamanho));
}

}  // namespace

QMargins MolduraDaJanela(const QWidget& janela) {
  const QRect quadro = janela.frameGeometry();
  const QRect dentro = janela.geometry();
  // Before the frame is known both rectangles coincide and the differences are 0, so the presumed
  // margins win side by side.
  return QMargins(std::max(dentro.left() - quadro.left(), kMolduraPresumida.left()),
                  std::max(dentro.top() - quadro.top(), kMolduraPresumida.top()),
                  std::max(quadro.right() - dentro.right(), kMolduraPresumida.right()),
                  std::max(quadro.bottom() - dentro.bottom(), kMolduraPresumida.bottom()));
}

QRect AreaDaTela(const QWidget& janela) {
  QScreen* tela = QGuiApplication::screenAt(janela.geometry().center());
  if (tela == nullptr && janela.parentWidget() != nullptr) tela = janela.parentWidget()->screen();
  if (tela == nullptr) tela = janela.screen();
  if (tela == nullptr) tela = QGuiApplication::primaryScreen();
  return tela != nullptr ? tela->availableGeometry() : QRect();
}

void CaberNaArea(QWidget& janela, const QRect& area) {
  // AreaDaTela returns an empty rectangle when there is no screen; the window then stays as it is.
  if (area.isEmpty()) return;
  const QMargins moldura = MolduraDaJanela(janela);
  // The minimum is applied last, so it wins over the area. In an area of 1024x728 with the
  // presumed frame, 1100x800 becomes 1008x689 unless the minimum is larger.
  const QSize tamanho =
      janela.size().boundedTo(area.size().shrunkBy(moldura)).expandedTo(janela.minimumSize());
  if (tamanho != janela.size()) janela.resize(tamanho);
  const QRect quadro(janela.geometry().topLeft() - QPoint(moldura.left(), moldura.top()),
                     tamanho.grownBy(moldura));
  const QPoint destino(
      Dentro(quadro.left(), quadro.width(), area.left(), area.left() + area.width()),
      Dentro(quadro.top(), quadro.height(), area.top(), area.top() + area.height()));
  // Moving by the difference works whether or not pos() already counts the real frame.
  if (destino != quadro.topLeft()) janela.move(janela.pos() + (destino - quadro.topLeft()));
}

void ManterNaTela(QWidget& janela) {
  janela.installEventFilter(new GuardaDaTela(&janela));
}

}  // namespace kelmora::gui
