#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

// The error dialog an acknowledged alert opens ("Mensagem de Erro"): the alert's text, then
// the advice for print and connection problems, and "Confirmar" to close it.
namespace kelmora::gui {

class TFMensagemErro final : public QDialog {
  Q_OBJECT

 public:
  // The dialog filled with `textoDoAlerta` (CR LF between its lines) and the advice lines.
  explicit TFMensagemErro(const QString& textoDoAlerta, QWidget* pai = nullptr);

  // The lines of the text box, in order.
  QStringList Linhas() const;
  QPushButton* BotaoConfirmar() const { return btnConfirmar_; }

 private:
  QPlainTextEdit* mmo_;
  QPushButton* btnConfirmar_;
};

// What the dialog's text box shows for an alert's text.
QStringList LinhasDaMensagemDeErro(const QString& textoDoAlerta);

}  // namespace kelmora::gui
