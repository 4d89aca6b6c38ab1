#include "gui/vista_de_pendentes.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>

#include "gui/console_da_janela.h"
#include "gui/resposta_do_motor.h"

namespace kelmora::gui {

VistaDePendentes::VistaDePendentes(app::Motor& motor, const dispatch::TipoDeTicket& tipo,
                                   const char* titulo, QWidget* pai)
    : QWidget(pai), motor_(motor), tipo_(tipo), titulo_(titulo) {
  btnIgnorar_ = new QPushButton(QStringLiteral("Ignorar Pendentes"), this);
  btnIgnorar_->setObjectName(QStringLiteral("btnIgnorarPendentes"));
  lblResultado_ = new QLabel(this);
  lblResultado_->setObjectName(QStringLiteral("lblResultado"));
  lblResultado_->setTextFormat(Qt::PlainText);
  lblResultado_->setWordWrap(true);

  auto* linha = new QHBoxLayout;
  linha->addWidget(btnIgnorar_);
  linha->addStretch(1);
  auto* coluna = new QVBoxLayout(this);
  coluna->addLayout(linha);
  coluna->addWidget(lblResultado_);
  coluna->addStretch(1);
  connect(btnIgnorar_, &QPushButton::clicked, this, &VistaDePendentes::IgnorarPendentesClick);
}

void VistaDePendentes::IgnorarPendentesClick() {
  btnIgnorar_->setEnabled(false);
  const dispatch::TipoDeTicket& tipo = tipo_;
  const QString titulo = QString::fromUtf8(titulo_);
  PedirAoMotor(
      motor_, this,
      [&tipo, titulo](app::Controlador& c) {
        const QString falha = QStringLiteral("Falha em \"Ignorar Pendentes\" (%1): ").arg(titulo);
        try {
          const auto r = c.Operador().IgnorarPendentes(tipo);
          // The step's error is already in the log, with where it happened.
          if (!r) return falha + QStringLiteral("veja o Log.");
          QString texto = QStringLiteral(
                              "%1 itens pendentes marcados como impressos e informados, sem "
                              "imprimir.")
                              .arg(r->itens);
          if (r->naoMarcados > 0) {
            texto += QStringLiteral(" %1 itens continuam pendentes.").arg(r->naoMarcados);
          }
          if (r->relatosFalhos > 0) {
            texto +=
                QStringLiteral(" %1 relatos não foram aceitos pelo serviço.").arg(r->relatosFalhos);
          }
          return texto;
        } catch (const std::exception& e) {
          return falha + Texto(e.what());
        }
      },
      [this](const QString& texto) {
        btnIgnorar_->setEnabled(true);
        lblResultado_->setText(texto);
      });
}

}  // namespace kelmora::gui
