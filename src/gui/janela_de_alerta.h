#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// One alert pop-up: its caption, its text and the two answers "Ciente" and "Ignorar". It stays
// on top and on screen until answered; what an answer does is the alert list's (AlertasAbertos).
namespace kelmora::gui {

class JanelaDeAlerta final : public QWidget {
  Q_OBJECT

 public:
  JanelaDeAlerta(const QString& titulo, const QString& texto);

  const QString& Texto() const { return texto_; }
  QPushButton* BotaoCiente() const { return ciente_; }
  QPushButton* BotaoIgnorar() const { return ignorar_; }

 signals:
  // The button index as the alert list numbers them: 0 "Ciente", 1 "Ignorar".
  void BotaoClicado(JanelaDeAlerta* alerta, int indice);

 private:
  QString texto_;
  QPushButton* ciente_;
  QPushButton* ignorar_;
};

}  // namespace kelmora::gui
