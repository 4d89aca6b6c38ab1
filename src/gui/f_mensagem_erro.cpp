/*
 * Composes the text of the error dialog and shows it read-only. The alert's own lines come first,
 * followed by fixed advice on printing and on the connection, between rules of dashes. The
 * constructor appends the composed lines to the text box one by one, and "Confirmar" accepts the
 * dialog.
 */
#include "gui/f_mensagem_erro.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelmora::gui {

QStringList LinhasDaMensagemDeErro(const QString& textoDoAlerta) {
  QString texto = textoDoAlerta;
  // Windows line ends are reduced first, so that no line keeps a trailing carriage return:
  // "a\r\nb" gives "a" and "b".
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Blank lines are kept, and an empty alert still yields one empty line ahead of the advice.
  QStringList linhas = texto.split(QLatin1Char('\n'));
  const QString tracos(116, QLatin1Char('-'));
  linhas << tracos << QStringLiteral("Possivel soluções de Impressão: ")
         << QStringLiteral("1 - Verifique se a impressora esta ligada.")
         << QStringLiteral("2 - Verifique se tem papel.")
         << QStringLiteral(
                "3 - Verifique se não tem nenhuma luz laranja acesa/piscando na impressora. O qual "
                "indica problema.")
         << QStringLiteral("4 - Verifique se o cabo USB esta conectado. ( Caso for local ).")
         << QStringLiteral(
                "5 - Verifique se o cabo REDE esta conectado. ( Caso a impressora for por IP ).")
         << QStringLiteral(
                "6 - Verifique se a impressora esta instada corretamente. ( Caso for por "
                "Mapeamento ).")
         << tracos << QStringLiteral("Possivel soluções de Conexão: ")
         << QStringLiteral("1 - Verifique se esta com acesso a internet.");
  return linhas;
}

TFMensagemErro::TFMensagemErro(const QString& textoDoAlerta, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FMensagemErro"));
  setWindowTitle(QStringLiteral("Mensagem de Erro"));
  resize(596, 466);

  auto* titulo = new QLabel(QStringLiteral("Problemas na impressão / conexão"), this);
  titulo->setFixedHeight(41);
  QFont fonteTitulo(QStringLiteral("Calibri"));
  fonteTitulo.setPixelSize(27);
  fonteTitulo.setBold(true);
  titulo->setFont(fonteTitulo);
  titulo->setAutoFillBackground(true);
  titulo->setStyleSheet(
      QStringLiteral("background-color: rgb(238, 51, 55); color: white; padding-left: 8px;"));

  mmo_ = new QPlainTextEdit(this);
  mmo_->setObjectName(QStringLiteral("mmo"));
  mmo_->setReadOnly(true);
  // The advice lines are long: wrapped at the dialog's width, never cut at its edge.
  mmo_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont fonteTexto(QStringLiteral("Calibri"));
  fonteTexto.setPixelSize(16);
  mmo_->setFont(fonteTexto);
  mmo_->clear();
  for (const QString& linha : LinhasDaMensagemDeErro(textoDoAlerta)) {
    mmo_->appendPlainText(linha);
  }
  // Appending can leave the view scrolled to the end; the operator should see the alert's own text
  // first.
  mmo_->moveCursor(QTextCursor::Start);

  btnConfirmar_ = new QPushButton(QStringLiteral("Confirmar"), this);
  btnConfirmar_->setFixedSize(129, 48);
  // Enter confirms as well.
  btnConfirmar_->setDefault(true);
  connect(btnConfirmar_, &QPushButton::clicked, this, &QDialog::accept);

  auto* rodape = new QWidget(this);
  // Holds the 48-pixel button and the 3-pixel margins above and below it: 48 + 3 + 3 = 54.
  rodape->setFixedHeight(54);
  auto* linhaDeBaixo = new QHBoxLayout(rodape);
  linhaDeBaixo->setContentsMargins(0, 3, 8, 3);
  linhaDeBaixo->addStretch();
  linhaDeBaixo->addWidget(btnConfirmar_);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->setSpacing(0);
  coluna->addWidget(titulo);
  // Only the text box stretches. At the initial height it gets 466 - 41 - 54 = 371 pixels, and
  // enlarging the dialog gives it the rest.
  coluna->addWidget(mmo_, 1);
  coluna->addWidget(rodape);
}

// Wrapping is only visual, so a long advice line comes back as one entry however narrow the dialog
// is.
QStringList TFMensagemErro::Linhas() const {
  return mmo_->toPlainText().split(QLatin1Char('\n'));
}

}  // namespace kelmora::gui
