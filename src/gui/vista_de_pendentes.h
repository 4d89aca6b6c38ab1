#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <functional>

#include "app/engine/motor.h"
#include "dispatch/tipo_de_ticket.h"
#include "gui/modelo_da_grade.h"

// The pending comandas or orders ("Comandas Pendentes", "Pedidos Pendentes"): the items not
// printed yet, with their printer and since when they wait, read again each time the view is
// shown; "Ignorar Pendentes" asks, with their count, before it marks every pending item of its
// kind as printed and reports it to the service without printing anything (the engine pauses
// polling for that run), and the view tells the operator what came of it. One class for both
// kinds.
namespace kelmora::gui {

class VistaDePendentes final : public QWidget {
  Q_OBJECT

 public:
  // A Yes/No question with No as the default button; true for Yes.
  using Pergunta = std::function<bool(QWidget* pai, const QString& titulo, const QString& texto)>;

  // `titulo`: the view's title, named in error messages.
  VistaDePendentes(app::Motor& motor, const dispatch::TipoDeTicket& tipo, const char* titulo,
                   QWidget* pai = nullptr);

  const dispatch::TipoDeTicket& Tipo() const { return tipo_; }
  QPushButton* BotaoIgnorar() const { return btnIgnorar_; }
  QTableView* Grade() const { return grdPendentes_; }
  const ModeloDaGrade& Modelo() const { return modelo_; }
  // How many items wait ("3 itens pendentes."), or that the list is being read.
  QString Quantidade() const { return lblQuantidade_->text(); }
  // The outcome of the last "Ignorar Pendentes", or what failed; cleared when the view is left.
  QString Resultado() const { return lblResultado_->text(); }
  // Replaces the question asked before "Ignorar Pendentes" (the tests answer it).
  void DefinirPergunta(Pergunta pergunta) { perguntar_ = std::move(pergunta); }

  // Reads the pending items again.
  void Atualizar();

 protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void IgnorarPendentesClick();
  void Ignorar();

  app::Motor& motor_;
  const dispatch::TipoDeTicket& tipo_;
  const char* titulo_;
  Pergunta perguntar_;
  ModeloDaGrade modelo_;
  QTableView* grdPendentes_ = nullptr;
  QPushButton* btnIgnorar_ = nullptr;
  QLabel* lblQuantidade_ = nullptr;
  QLabel* lblResultado_ = nullptr;
};

}  // namespace kelmora::gui
