#include "gui/alertas_abertos.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <algorithm>

namespace kelmora::gui {

AlertasAbertos::~AlertasAbertos() {
  FecharTodos();
}

JanelaDeAlerta* AlertasAbertos::Levantar(const QString& chave, const QString& titulo,
                                         const QString& texto) {
  abertos_.removeIf([](const QPointer<JanelaDeAlerta>& a) { return a.isNull(); });
  if (!chave.isEmpty()) {
    for (const QPointer<JanelaDeAlerta>& aberto : abertos_) {
      if (aberto->Chave() == chave) {
        aberto->AtualizarTexto(texto);
        return aberto.data();
      }
    }
  }
  auto* alerta = new JanelaDeAlerta(chave, titulo, texto);
  connect(alerta, &JanelaDeAlerta::BotaoClicado, this, &AlertasAbertos::Responder);

  // Stacked upwards from the bottom right corner, one column after another, with room for the
  // frame's caption between two of them.
  const int posicao = static_cast<int>(abertos_.size());
  const QScreen* tela = QGuiApplication::primaryScreen();
  const QRect area = tela != nullptr ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
  constexpr int kLargura = 300 + 10;
  constexpr int kAltura = 150 + 40;
  const int porColuna = std::max(1, area.height() / kAltura);
  const int coluna = posicao / porColuna;
  const int linha = posicao % porColuna;
  alerta->move(area.right() - kLargura * (coluna + 1) + 10,
               area.bottom() - kAltura * (linha + 1) + 40);

  abertos_.append(alerta);
  alerta->show();
  alerta->raise();
  return alerta;
}

void AlertasAbertos::FecharTodos() {
  while (!abertos_.isEmpty()) {
    QPointer<JanelaDeAlerta> alerta = abertos_.takeLast();
    if (alerta) alerta->close();
  }
}

QList<JanelaDeAlerta*> AlertasAbertos::Abertos() const {
  QList<JanelaDeAlerta*> lista;
  for (const QPointer<JanelaDeAlerta>& alerta : abertos_) {
    if (alerta) lista.append(alerta.data());
  }
  return lista;
}

void AlertasAbertos::Responder(JanelaDeAlerta* alerta, int indice) {
  const QString texto = alerta->Texto();
  if (indice == 0) {
    emit Ciente(texto);
    FecharTodos();
    return;
  }
  emit Ignorado(texto);
  abertos_.removeIf([alerta](const QPointer<JanelaDeAlerta>& a) { return a.data() == alerta; });
  alerta->close();
}

}  // namespace kelmora::gui
