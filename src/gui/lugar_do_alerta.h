#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the alert pop-ups go: inside the screen's available area (above any panel or task
// bar), stacked upwards from its bottom-right corner, one column after another leftwards. When
// every place of the area is taken, the next ones start again from the corner a little up and
// to the left, so each caption still shows and none leaves the screen.
namespace kelmora::gui {

// The space between two pop-ups' frames.
inline constexpr int kEspacoEntreAlertas = 6;
// How far each layer after the first is moved up and to the left (four layers, then again).
inline constexpr int kDeslocamentoDaCamada = 24;

// The top-left corner of the frame of the pop-up at place `posicao` (0 is the bottom-right
// corner), for frames of `quadro` (the window with its title bar and borders) in `area`.
QPoint LugarDoAlerta(int posicao, QSize quadro, const QRect& area);

}  // namespace kelmora::gui
