#include "gui/alertas_abertos.h"

#include <QTimer>
#include <algorithm>

#include "gui/lugar_do_alerta.h"
#include "gui/manter_na_tela.h"

namespace kelmora::gui {

namespace {

constexpr int kEsperaPelaMoldura = 300;  // ms

void Posicionar(JanelaDeAlerta& alerta, int posicao) {
  const QSize quadro = alerta.size().grownBy(MolduraDaJanela(alerta));
  const QPoint lugar = LugarDoAlerta(posicao, quadro, AreaDaTela(alerta));
  if (alerta.pos() != lugar) alerta.move(lugar);
}

}  // namespace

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

  // A new one takes the lowest place free (LugarDoAlerta): the place of one answered
  // "Ignorar" is free again, and the pop-ups above it keep theirs, so a new one never covers an
  // open one. The frame the window system adds is counted, so the buttons stay on screen.
  int posicao = 0;
  while (std::any_of(abertos_.cbegin(), abertos_.cend(),
                     [posicao](const Aberto& a) { return a.posicao == posicao; })) {
    ++posicao;
  }
  Posicionar(*alerta, posicao);
  abertos_.append({alerta, posicao});
  alerta->show();
  alerta->raise();
  // The window system tells the real frame only after the window is on screen: placed again
  // with it, in case it is larger than presumed.
  QTimer::singleShot(kEsperaPelaMoldura, alerta,
                     [alerta, posicao] { Posicionar(*alerta, posicao); });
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
