/*
 * Lists one kind's unprinted items in a grid and, once the operator agrees, has them marked as
 * printed without printing. Engine work is handed to PedirAoMotor as a pair of functions: the
 * first reads or changes data through the controller, the second takes its result and updates the
 * widgets. The button's path is a fresh read, the question with that read's count, Ignorar on Yes,
 * then Atualizar for the new list. Exceptions become text on the engine's side, so a failure
 * arrives as an ordinary answer. The button stays disabled from the click until that path ends,
 * wherever it ends.
 */
#include "gui/vista_de_pendentes.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QVBoxLayout>
#include <exception>
#include <optional>
#include <utility>

#include "app/engine/copia_dos_pendentes.h"
#include "gui/console_da_janela.h"
#include "gui/resposta_do_motor.h"

namespace kelmora::gui {

namespace {

// Blocks in an event loop of its own until answered, so other queued events still run meanwhile.
// Escape or closing the box counts as No.
bool PerguntarNaTela(QWidget* pai, const QString& titulo, const QString& texto) {
  return QMessageBox::question(pai, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

// The pending items as the grid shows them, or what failed.
struct ListaDePendentes {
  // Empty only when the read threw, and then `falha` holds the reason. No pending items is a
  // success: a grid with zero rows.
  std::optional<app::CopiaDaGrade> grade;
  QString falha;
};

ListaDePendentes LerPendentes(app::Controlador& c, const dispatch::TipoDeTicket& tipo,
                              const QString& titulo) {
  // The list is read and formatted in one go with the engine's own formats, so the answer carries
  // finished rows and the view needs no further call.
  try {
    return {app::CopiarPendentes(tipo, c.Operador().ListarPendentes(tipo),
                                 c.Estado().Dependencias().formatos),
            {}};
  } catch (const std::exception& e) {
    return {
        std::nullopt,
        QStringLiteral("Falha ao ler os itens pendentes (%1): %2").arg(titulo, Texto(e.what()))};
  }
}

// Zero and one leave early because the plural needs other words: 1 gives "1 item pendente.", 2
// gives "2 itens pendentes."
QString TextoDaQuantidade(std::size_t n) {
  if (n == 0) return QStringLiteral("Nenhum item pendente.");
  if (n == 1) return QStringLiteral("1 item pendente.");
  return QStringLiteral("%1 itens pendentes.").arg(n);
}

}  // namespace

// `motor` and `tipo` are kept as references and `titulo` as a bare pointer, so all three must
// outlive the view. Nothing is read here; the first read waits for the first showEvent.
VistaDePendentes::VistaDePendentes(app::Motor& motor, const dispatch::TipoDeTicket& tipo,
                                   const char* titulo, QWidget* pai)
    : QWidget(pai), motor_(motor), tipo_(tipo), titulo_(titulo), perguntar_(PerguntarNaTela) {
  grdPendentes_ = NovaGrade("grdPendentes", modelo_, this);
  btnIgnorar_ = new QPushButton(QStringLiteral("Ignorar Pendentes"), this);
  btnIgnorar_->setObjectName(QStringLiteral("btnIgnorarPendentes"));
  lblQuantidade_ = new QLabel(this);
  lblQuantidade_->setObjectName(QStringLiteral("lblQuantidade"));
  // Failure texts end up in this label too; the default format would render one that looks like
  // HTML as markup.
  lblQuantidade_->setTextFormat(Qt::PlainText);
  lblResultado_ = new QLabel(this);
  lblResultado_->setObjectName(QStringLiteral("lblResultado"));
  lblResultado_->setTextFormat(Qt::PlainText);
  lblResultado_->setWordWrap(true);

  auto* linha = new QHBoxLayout;
  linha->addWidget(btnIgnorar_);
  linha->addWidget(lblQuantidade_);
  linha->addStretch(1);
  auto* coluna = new QVBoxLayout(this);
  coluna->addLayout(linha);
  coluna->addWidget(lblResultado_);
  coluna->addWidget(grdPendentes_, 1);
  connect(btnIgnorar_, &QPushButton::clicked, this, &VistaDePendentes::IgnorarPendentesClick);
}

void VistaDePendentes::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  Atualizar();
}

void VistaDePendentes::hideEvent(QHideEvent* evento) {
  QWidget::hideEvent(evento);
  // What came of the last run is news only while the operator stays here.
  lblResultado_->clear();
}

void VistaDePendentes::Atualizar() {
  // The engine answers after the cycle it may be running.
  lblQuantidade_->setText(QStringLiteral("Lendo os itens pendentes..."));
  // The engine's function captures the kind and a copy of the title, not `this`, so it touches no
  // member of the widget. `&tipo` refers to the object behind tipo_, which is still there after
  // this method returns.
  const dispatch::TipoDeTicket& tipo = tipo_;
  const QString titulo = QString::fromUtf8(titulo_);
  PedirAoMotor(
      motor_, this, [&tipo, titulo](app::Controlador& c) { return LerPendentes(c, tipo, titulo); },
      [this](const ListaDePendentes& lista) {
        // After a failed read the grid keeps its former rows; only the label tells that they were
        // not renewed.
        if (!lista.grade) {
          lblQuantidade_->setText(lista.falha);
          return;
        }
        lblQuantidade_->setText(TextoDaQuantidade(lista.grade->linhas.size()));
        modelo_.Definir(*lista.grade);
        AjustarColunas(*grdPendentes_);
      });
}

void VistaDePendentes::IgnorarPendentesClick() {
  // Disabled before the read is requested, so a second click cannot start another question or run
  // while this one is under way. Every return below has to enable it again.
  btnIgnorar_->setEnabled(false);
  lblResultado_->clear();
  const dispatch::TipoDeTicket& tipo = tipo_;
  const QString titulo = QString::fromUtf8(titulo_);
  // The count asked about is the one stored now, not the one the grid showed a while ago.
  PedirAoMotor(
      motor_, this, [&tipo, titulo](app::Controlador& c) { return LerPendentes(c, tipo, titulo); },
      [this, titulo](const ListaDePendentes& lista) {
        if (!lista.grade) {
          btnIgnorar_->setEnabled(true);
          lblResultado_->setText(lista.falha);
          return;
        }
        // Grid and count are renewed before the question opens, so the rows behind the box match
        // the number it asks about.
        modelo_.Definir(*lista.grade);
        const std::size_t n = lista.grade->linhas.size();
        lblQuantidade_->setText(TextoDaQuantidade(n));
        if (n == 0) {
          btnIgnorar_->setEnabled(true);
          lblResultado_->setText(QStringLiteral("Nenhum item pendente para ignorar."));
          return;
        }
        // arg() fills the lowest marker left: with n = 3 the first call puts 3 into %1 and the
        // second puts the title into %2.
        const QString texto =
            n == 1 ? QStringLiteral(
                         "Marcar 1 item pendente como impresso e informar o serviço, sem "
                         "imprimir?\n\nEste item de \"%1\" não sairá na impressora.")
                         .arg(titulo)
                   : QStringLiteral(
                         "Marcar os %1 itens pendentes como impressos e informar o serviço, sem "
                         "imprimir?\n\nEstes itens de \"%2\" não sairão na impressora.")
                         .arg(n)
                         .arg(titulo);
        if (!perguntar_(this, QStringLiteral("Ignorar Pendentes"), texto)) {
          btnIgnorar_->setEnabled(true);
          return;
        }
        // The button stays disabled here; Ignorar's answer enables it. Only the kind goes on to
        // the run, so the count reported afterwards is the run's own, not n.
        Ignorar();
      });
}

void VistaDePendentes::Ignorar() {
  const dispatch::TipoDeTicket& tipo = tipo_;
  const QString titulo = QString::fromUtf8(titulo_);
  PedirAoMotor(
      motor_, this,
      [&tipo, titulo](app::Controlador& c) {
        const QString falha = QStringLiteral("Falha em \"Ignorar Pendentes\" (%1): ").arg(titulo);
        try {
          // Failure has two forms: an empty result for a step that failed, and an exception. Both
          // become text with the same prefix.
          const auto r = c.Operador().IgnorarPendentes(tipo);
          // The step's error is already in the log, with where it happened.
          if (!r) return falha + QStringLiteral("veja o Log.");
          QString texto = QStringLiteral(
                              "%1 itens pendentes marcados como impressos e informados, sem "
                              "imprimir.")
                              .arg(r->itens);
          // Sentences are added only for counts above zero. With itens 5, naoMarcados 2 and
          // relatosFalhos 0, the text gives the 5 marked, then " 2 itens continuam pendentes.",
          // and nothing about reports.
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
        // Runs after a failure as well. It rewrites the count and the grid but not lblResultado_,
        // so the outcome just set stays readable.
        Atualizar();
      });
}

}  // namespace kelmora::gui
