/*
 * Builds an alert pop-up from a caption, a picture, a wrapped text and two buttons. A click closes
 * nothing here: it emits BotaoClicado with the window and the button's index, and whoever is
 * connected decides what follows. The text exists twice, as received in texto_ and as displayed in
 * corpo_, and AtualizarTexto changes both together.
 */
#include "gui/janela_de_alerta.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelmora::gui {

namespace {

// Turns each CR LF pair into a single LF for the label, so "a\r\nb" is shown as two lines; a lone
// CR is left as it is.
QString TextoMostrado(QString texto) {
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return texto;
}

}  // namespace

JanelaDeAlerta::JanelaDeAlerta(const QString& chave, const QString& titulo, const QString& texto)
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      chave_(chave),
      texto_(texto) {
  setObjectName(QStringLiteral("JanelaDeAlerta"));
  // close() also deletes the object, so a pointer kept to this window must not be used after it
  // closes.
  setAttribute(Qt::WA_DeleteOnClose);
  // On top of everything, but never modal and never taking the keyboard from the program the
  // cashier is typing in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowModality(Qt::NonModal);
  setWindowTitle(titulo);
  setFixedSize(300, 150);

  auto* cabecalho = new QLabel(titulo, this);
  QFont fonteTitulo(QStringLiteral("Tahoma"));
  fonteTitulo.setPixelSize(13);
  fonteTitulo.setBold(true);
  cabecalho->setFont(fonteTitulo);

  auto* figura = new QLabel(this);
  figura->setPixmap(QPixmap(QStringLiteral(":/icones/alerta.xpm")));
  figura->setAlignment(Qt::AlignTop);

  corpo_ = new QLabel(TextoMostrado(texto), this);
  corpo_->setObjectName(QStringLiteral("texto"));
  // Left to itself, QLabel would render a text that looks like HTML as markup.
  corpo_->setTextFormat(Qt::PlainText);
  corpo_->setWordWrap(true);
  corpo_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  QFont fonteTexto(QStringLiteral("Tahoma"));
  fonteTexto.setPixelSize(11);
  corpo_->setFont(fonteTexto);

  ciente_ = new QPushButton(QStringLiteral("Ciente"), this);
  ciente_->setToolTip(QStringLiteral("Ciente"));
  ignorar_ = new QPushButton(QStringLiteral("Ignorar"), this);
  ignorar_->setToolTip(QStringLiteral("Ignorar"));
  connect(ciente_, &QPushButton::clicked, this, [this] { emit BotaoClicado(this, 0); });
  connect(ignorar_, &QPushButton::clicked, this, [this] { emit BotaoClicado(this, 1); });

  auto* meio = new QHBoxLayout;
  meio->addWidget(figura);
  meio->addWidget(corpo_, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(ciente_);
  botoes->addWidget(ignorar_);
  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(6, 4, 6, 4);
  coluna->addWidget(cabecalho);
  coluna->addLayout(meio, 1);
  coluna->addLayout(botoes);
}

void JanelaDeAlerta::AtualizarTexto(const QString& texto) {
  // Texto() returns the text as received, with its CR LF pairs; the converted form goes to the
  // label alone.
  texto_ = texto;
  corpo_->setText(TextoMostrado(texto));
}

}  // namespace kelmora::gui
