#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// One alert pop-up: its caption, its text and the two answers "Ciente" and "Ignorar". It stays
// on top and on screen until answered; what an answer does is the alert list's (AlertasAbertos).
namespace kelmora::gui {

class JanelaDeAlerta final : public QWidget {
  Q_OBJECT

 public:
  // `chave` names the fault: a later alert of the same key updates this one (AlertasAbertos).
  JanelaDeAlerta(const QString& chave, const QString& titulo, const QString& texto);

  const QString& Chave() const { return chave_; }
  const QString& Texto() const { return texto_; }
  // The fault goes on: its latest text (how many tickets wait, when it was last tried).
  void AtualizarTexto(const QString& texto);
  QPushButton* BotaoCiente() const { return ciente_; }
  QPushButton* BotaoIgnorar() const { return ignorar_; }

 signals:
  // The button index as the alert list numbers them: 0 "Ciente", 1 "Ignorar".
  void BotaoClicado(JanelaDeAlerta* alerta, int indice);

 private:
  QString chave_;
  QString texto_;
  QLabel* corpo_;
  QPushButton* ciente_;
  QPushButton* ignorar_;
};

}  // namespace kelmora::gui
