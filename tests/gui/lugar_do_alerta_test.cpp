#include "gui/lugar_do_alerta.h"

#include <gtest/gtest.h>

#include <QRect>
#include <vector>

namespace kelmora::testing {
namespace {

using gui::LugarDoAlerta;

// A 300 x 150 pop-up with a 31-pixel title bar and 8-pixel borders.
const QSize kQuadro(316, 189);

struct Tela {
  const char* nome;
  QRect area;  // the screen less its panels
};

// The screens of the shops' counters, with their panels: every pop-up of 1, 4, 12 and 40 open
// ones lies wholly inside the available area; the first sits in its bottom-right corner; the
// ones of the first layer never overlap.
TEST(LugarDoAlerta, EveryPopUpInsideTheAvailableAreaFromTheBottomRightCorner) {
  const Tela telas[] = {
      {"1280x800, painel de 24 px embaixo", QRect(0, 0, 1280, 776)},
      {"1366x768, barra de 40 px embaixo", QRect(0, 0, 1366, 728)},
      {"1024x768, barra de 30 px em cima", QRect(0, 30, 1024, 738)},
      {"segunda tela à direita", QRect(1920, 0, 1280, 984)},
  };
  for (const Tela& tela : telas) {
    SCOPED_TRACE(tela.nome);
    const QPoint primeiro = LugarDoAlerta(0, kQuadro, tela.area);
    EXPECT_EQ(QRect(primeiro, kQuadro).bottomRight(), tela.area.bottomRight());
    const int porCamada = ((tela.area.height() + gui::kEspacoEntreAlertas) /
                           (kQuadro.height() + gui::kEspacoEntreAlertas)) *
                          ((tela.area.width() + gui::kEspacoEntreAlertas) /
                           (kQuadro.width() + gui::kEspacoEntreAlertas));
    ASSERT_GE(porCamada, 4);
    for (const int abertos : {1, 4, 12, 40}) {
      std::vector<QRect> quadros;
      for (int posicao = 0; posicao < abertos; ++posicao) {
        const QRect quadro(LugarDoAlerta(posicao, kQuadro, tela.area), kQuadro);
        EXPECT_TRUE(tela.area.contains(quadro)) << abertos << " abertos, posição " << posicao;
        if (posicao < porCamada) {
          for (const QRect& outro : quadros) {
            EXPECT_FALSE(outro.intersects(quadro)) << abertos << " abertos, posição " << posicao;
          }
        }
        quadros.push_back(quadro);
      }
    }
  }
}

// Stacked upwards, then the next column to the left; once the area is full the next layer starts
// again near the corner, up and to the left, so its caption shows beside the one it covers.
TEST(LugarDoAlerta, ColumnsGoLeftwardsAndAFullAreaStartsAnOffsetLayer) {
  const QRect area(0, 0, 1280, 776);
  const QPoint p0 = LugarDoAlerta(0, kQuadro, area);
  const QPoint p1 = LugarDoAlerta(1, kQuadro, area);
  EXPECT_EQ(p1.x(), p0.x());
  EXPECT_EQ(p1.y(), p0.y() - kQuadro.height() - gui::kEspacoEntreAlertas);
  const int porColuna =
      (area.height() + gui::kEspacoEntreAlertas) / (kQuadro.height() + gui::kEspacoEntreAlertas);
  const int colunas =
      (area.width() + gui::kEspacoEntreAlertas) / (kQuadro.width() + gui::kEspacoEntreAlertas);
  const QPoint novaColuna = LugarDoAlerta(porColuna, kQuadro, area);
  EXPECT_EQ(novaColuna.x(), p0.x() - kQuadro.width() - gui::kEspacoEntreAlertas);
  EXPECT_EQ(novaColuna.y(), p0.y());
  const QPoint novaCamada = LugarDoAlerta(porColuna * colunas, kQuadro, area);
  EXPECT_EQ(novaCamada, p0 - QPoint(gui::kDeslocamentoDaCamada, gui::kDeslocamentoDaCamada));
}

}  // namespace
}  // namespace kelmora::testing
