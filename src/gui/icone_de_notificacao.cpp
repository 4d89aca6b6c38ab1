/*
 * Keeps the printing situation, alert count, pause reason and last ticket, and turns them into the
 * notification-area picture and tooltip. Each setter stores its values first and then calls
 * Mostrar, which rebuilds the whole tooltip from them.
 */
#include "gui/icone_de_notificacao.h"

namespace kelmora::gui {

IconeDeNotificacao::IconeDeNotificacao(bool visivel, QObject* pai) : QObject(pai) {
  // Without a notification area icone_ stays null, which the main window's TemIcone reads as
  // "never hide"; the state is still kept and Dica still answers.
  if (visivel) icone_ = new QSystemTrayIcon(Figura(situacao_), this);
  Mostrar();
}

QIcon IconeDeNotificacao::Figura(Situacao situacao) {
  switch (situacao) {
    case Situacao::EmPausa:
      return QIcon(QStringLiteral(":/icones/bandeja_pausa.xpm"));
    case Situacao::ComAlertas:
      return QIcon(QStringLiteral(":/icones/bandeja_alerta.xpm"));
    case Situacao::Imprimindo:
      break;
  }
  return QIcon(QStringLiteral(":/icones/bandeja.xpm"));
}

void IconeDeNotificacao::Definir(Situacao situacao, int alertas, const QString& pausa) {
  const bool mudou = situacao != situacao_;
  situacao_ = situacao;
  alertas_ = alertas;
  pausa_ = pausa;
  // The picture depends on the situation alone: going from 2 to 3 alerts keeps it and changes just
  // the tooltip.
  if (mudou && icone_ != nullptr) icone_->setIcon(Figura(situacao_));
  Mostrar();
}

void IconeDeNotificacao::TicketImpresso(const QString& hora, const QString& impressora) {
  ultimoTicket_ = QStringLiteral("Último ticket: %1, %2").arg(hora, impressora);
  Mostrar();
}

QString IconeDeNotificacao::Dica() const {
  QString estado;
  switch (situacao_) {
    case Situacao::Imprimindo:
      estado = QStringLiteral("Impressão em andamento");
      break;
    case Situacao::EmPausa:
      // An empty reason drops the parentheses.
      estado = pausa_.isEmpty() ? QStringLiteral("Impressão em pausa")
                                : QStringLiteral("Impressão em pausa (%1)").arg(pausa_);
      break;
    case Situacao::ComAlertas:
      estado = QStringLiteral("Impressão com alertas abertos: %1").arg(alertas_);
      break;
  }
  const QString ultimo = ultimoTicket_.isEmpty()
                             ? QStringLiteral("Nenhum ticket impresso desde a abertura")
                             : ultimoTicket_;
  // Both texts go into one arg call, so a "%2" inside a printer's name is left as it is; chained
  // calls would replace it.
  return QStringLiteral("Controle Impressão KelmoraPDV\n%1\n%2").arg(estado, ultimo);
}

void IconeDeNotificacao::Mostrar() {
  if (icone_ != nullptr) icone_->setToolTip(Dica());
}

}  // namespace kelmora::gui
