#include "gui/lugar_do_alerta.h"

#include <algorithm>

namespace kelmora::gui {

QPoint LugarDoAlerta(int posicao, QSize quadro, const QRect& area) {
  const int largura = quadro.width() + kEspacoEntreAlertas;
  const int altura = quadro.height() + kEspacoEntreAlertas;
  const int porColuna = std::max(1, (area.height() + kEspacoEntreAlertas) / altura);
  const int colunas = std::max(1, (area.width() + kEspacoEntreAlertas) / largura);
  const int porCamada = porColuna * colunas;
  const int camada = std::max(0, posicao) / porCamada;
  const int resto = std::max(0, posicao) % porCamada;
  const int coluna = resto / porColuna;
  const int linha = resto % porColuna;
  // QRect's right() and bottom() are the last pixel inside.
  const int direita = area.left() + area.width();
  const int baixo = area.top() + area.height();
  // Four layers apart, then the offsets repeat: the stack never drifts out of the area.
  const int deslocamento = (camada % 4) * kDeslocamentoDaCamada;
  const int x = direita - largura * (coluna + 1) + kEspacoEntreAlertas - deslocamento;
  const int y = baixo - altura * (linha + 1) + kEspacoEntreAlertas - deslocamento;
  // An offset layer's leftmost column or top row is held inside the area.
  return {std::max(area.left(), x), std::max(area.top(), y)};
}

}  // namespace kelmora::gui
