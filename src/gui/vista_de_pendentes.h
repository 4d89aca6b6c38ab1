#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "app/engine/motor.h"
#include "dispatch/tipo_de_ticket.h"

// The pending comandas or orders ("Comandas Pendentes", "Pedidos Pendentes"): "Ignorar
// Pendentes" marks every pending item of its kind as printed and reports it to the service
// without printing anything (the engine pauses polling for that run), and the view tells the
// operator what came of it. One class for both kinds.
namespace kelmora::gui {

class VistaDePendentes final : public QWidget {
  Q_OBJECT

 public:
  // `titulo`: the view's title, named in error messages.
  VistaDePendentes(app::Motor& motor, const dispatch::TipoDeTicket& tipo, const char* titulo,
                   QWidget* pai = nullptr);

  const dispatch::TipoDeTicket& Tipo() const { return tipo_; }
  QPushButton* BotaoIgnorar() const { return btnIgnorar_; }
  // The outcome of the last "Ignorar Pendentes", or what failed.
  QString Resultado() const { return lblResultado_->text(); }

 private:
  void IgnorarPendentesClick();

  app::Motor& motor_;
  const dispatch::TipoDeTicket& tipo_;
  const char* titulo_;
  QPushButton* btnIgnorar_ = nullptr;
  QLabel* lblResultado_ = nullptr;
};

}  // namespace kelmora::gui
