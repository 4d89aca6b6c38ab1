#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

// The program's icon in the notification area: its picture tells at a glance whether printing
// goes on normally, is paused by the operator (a view that pauses polling, the error dialog of
// an alert), or has open alerts; its tooltip says the same in words, with the last ticket
// printed and how many alerts are open. Without a notification area it keeps the same state
// and text, so that the window and its tests read them all the same.
namespace kelmora::gui {

class IconeDeNotificacao final : public QObject {
  Q_OBJECT

 public:
  enum class Situacao { Imprimindo, EmPausa, ComAlertas };

  // `visivel`: the desktop has a notification area (the icon is made).
  IconeDeNotificacao(bool visivel, QObject* pai);

  // The picture of each state.
  static QIcon Figura(Situacao situacao);

  // The state, the open alerts' count, and what paused printing (the view's title).
  void Definir(Situacao situacao, int alertas, const QString& pausa);
  // A ticket went out: `hora` HH:MM, on `impressora`.
  void TicketImpresso(const QString& hora, const QString& impressora);

  Situacao Atual() const { return situacao_; }
  QString Dica() const;
  // Null without a notification area.
  QSystemTrayIcon* Icone() const { return icone_; }

 private:
  void Mostrar();

  QSystemTrayIcon* icone_ = nullptr;
  Situacao situacao_ = Situacao::Imprimindo;
  int alertas_ = 0;
  QString pausa_;
  QString ultimoTicket_;
};

}  // namespace kelmora::gui
