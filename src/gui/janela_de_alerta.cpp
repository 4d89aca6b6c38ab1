#include "gui/janela_de_alerta.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelmora::gui {

JanelaDeAlerta::JanelaDeAlerta(const QString& titulo, const QString& texto)
    : QWidget(nullptr,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      texto_(texto) {
  setObjectName(QStringLiteral("JanelaDeAlerta"));
  setAttribute(Qt::WA_DeleteOnClose);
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

  QString mostrado = texto;
  mostrado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* corpo = new QLabel(mostrado, this);
  corpo->setObjectName(QStringLiteral("texto"));
  corpo->setTextFormat(Qt::PlainText);
  corpo->setWordWrap(true);
  corpo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  QFont fonteTexto(QStringLiteral("Tahoma"));
  fonteTexto.setPixelSize(11);
  corpo->setFont(fonteTexto);

  ciente_ = new QPushButton(QStringLiteral("Ciente"), this);
  ciente_->setToolTip(QStringLiteral("Ciente"));
  ignorar_ = new QPushButton(QStringLiteral("Ignorar"), this);
  ignorar_->setToolTip(QStringLiteral("Ignorar"));
  connect(ciente_, &QPushButton::clicked, this, [this] { emit BotaoClicado(this, 0); });
  connect(ignorar_, &QPushButton::clicked, this, [this] { emit BotaoClicado(this, 1); });

  auto* meio = new QHBoxLayout;
  meio->addWidget(figura);
  meio->addWidget(corpo, 1);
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

}  // namespace kelmora::gui
