#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "gui/janela_de_alerta.h"

// The open alerts of the main window: each raise opens a new pop-up, stacked up from the
// bottom right corner of the screen so that several stay readable, unless a pop-up of the same
// key (the same fault going on, such as a printer that stays off) is open: that one shows the
// new text instead. "Ciente" on any one closes them all, "Ignorar" closes that one. What an answer
// does beyond the pop-ups (the log line, the error dialog, polling) is the window's, told through
// the two signals.
namespace kelmora::gui {

class AlertasAbertos final : public QObject {
  Q_OBJECT

 public:
  explicit AlertasAbertos(QObject* pai = nullptr) : QObject(pai) {}
  ~AlertasAbertos() override;

  JanelaDeAlerta* Levantar(const QString& chave, const QString& titulo, const QString& texto);
  // Closes every open alert, from the last opened to the first.
  void FecharTodos();
  // The open alerts, first opened first.
  QList<JanelaDeAlerta*> Abertos() const;

 signals:
  // Emitted before the alerts close, with the text of the alert answered.
  void Ciente(const QString& texto);
  void Ignorado(const QString& texto);

 private:
  void Responder(JanelaDeAlerta* alerta, int indice);

  struct Aberto {
    QPointer<JanelaDeAlerta> janela;
    int posicao;  // its place in the stack, counted from the bottom right corner
  };
  QList<Aberto> abertos_;
};

}  // namespace kelmora::gui
