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
  abertos_.removeIf([](const Aberto& a) { return a.janela.isNull(); });
  if (!chave.isEmpty()) {
    for (const Aberto& aberto : abertos_) {
      if (aberto.janela->Chave() == chave) {
        aberto.janela->AtualizarTexto(texto);
        return aberto.janela.data();
      }
    }
  }
  auto* alerta = new JanelaDeAlerta(chave, titulo, texto);
  connect(alerta, &JanelaDeAlerta::BotaoClicado, this, &AlertasAbertos::Responder);

  // Stacked upwards from the bottom right corner, one column after another, with room for the
  // frame's caption between two of them. A new one takes the lowest place free: the place of one
  // answered "Ignorar" is free again, and the pop-ups above it keep theirs, so a new one never
  // covers an open one.
  int posicao = 0;
  while (std::any_of(abertos_.cbegin(), abertos_.cend(),
                     [posicao](const Aberto& a) { return a.posicao == posicao; })) {
    ++posicao;
  }
  const QScreen* tela = QGuiApplication::primaryScreen();
  const QRect area = tela != nullptr ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
  constexpr int kLargura = 300 + 10;
  constexpr int kAltura = 150 + 40;
  const int porColuna = std::max(1, area.height() / kAltura);
  const int coluna = posicao / porColuna;
  const int linha = posicao % porColuna;
  alerta->move(area.right() - kLargura * (coluna + 1) + 10,
               area.bottom() - kAltura * (linha + 1) + 40);

  abertos_.append({alerta, posicao});
  alerta->show();
  alerta->raise();
  return alerta;
}

void AlertasAbertos::FecharTodos() {
  while (!abertos_.isEmpty()) {
    const QPointer<JanelaDeAlerta> alerta = abertos_.takeLast().janela;
    if (alerta) alerta->close();
  }
}

QList<JanelaDeAlerta*> AlertasAbertos::Abertos() const {
  QList<JanelaDeAlerta*> lista;
  for (const Aberto& aberto : abertos_) {
    if (aberto.janela) lista.append(aberto.janela.data());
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
  abertos_.removeIf([alerta](const Aberto& a) { return a.janela.data() == alerta; });
  alerta->close();
}

}  // namespace kelmora::gui
