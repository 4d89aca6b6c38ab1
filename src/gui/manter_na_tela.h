#pragma once

#include <QMargins>
#include <QRect>
#include <QWidget>

// Keeps the window's dialogs whole on small screens: the shops' counters often have 1366x768
// or 1024x768 screens with a task bar, and a dialog laid out for a larger one would put its
// closing button out of reach. A dialog is shrunk to the screen's available area (never below
// its layout's minimum) and moved so that its frame, title bar included, lies inside it.
namespace kelmora::gui {

// The frame the window system draws around a window while it is not known yet (before the
// window is first shown on X11): Windows' title bar and borders at 100 %, the largest of the
// shops' desktops.
inline constexpr QMargins kMolduraPresumida{8, 31, 8, 8};

// The frame around `janela`: the window system's, where it is larger than kMolduraPresumida.
QMargins MolduraDaJanela(const QWidget& janela);

// The available area (the screen less its task bars) of the screen `janela` is on: the one
// under its centre, else its parent window's, else the primary screen.
QRect AreaDaTela(const QWidget& janela);

// Shrinks the top-level `janela` so that it fits `area` with its frame (not below its minimum
// size) and moves it so that its frame lies inside `area`, the top-left corner first when it
// cannot.
void CaberNaArea(QWidget& janela, const QRect& area);

// From now on `janela` fits its screen's available area each time it is shown.
void ManterNaTela(QWidget& janela);

}  // namespace kelmora::gui
