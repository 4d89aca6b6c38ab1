#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bancada_da_janela.h"
#include "gui/aba_configuracao.h"
#include "gui/f_impressora.h"
#include "support/filas_instaladas.h"

// What the settings tab's and the printer dialog's tests share.
namespace kelmora::testing {

// A control of the settings tab (or of any widget) by its object name.
template <typename Controle>
Controle* Achar(QObject* dono, const char* nome) {
  auto* controle = dono->findChild<Controle*>(QString::fromUtf8(nome));
  EXPECT_NE(controle, nullptr) << nome;
  return controle;
}

// The message boxes the window opened for the engine with caption `titulo`, their texts in
// order; they are closed.
inline QStringList CaixasAbertas(BancadaDaJanela& b, const QString& titulo) {
  QStringList textos;
  for (QMessageBox* caixa : b.janela->findChildren<QMessageBox*>()) {
    if (caixa->windowTitle() != titulo || !caixa->isVisible()) continue;
    textos << caixa->text();
    caixa->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return textos;
}

// The names ListPrinters shows, in order.
inline QStringList Listadas(gui::TFImpressora& dialogo) {
  QStringList nomes;
  for (int i = 0; i < dialogo.ListaDeImpressoras()->count(); ++i)
    nomes << dialogo.ListaDeImpressoras()->item(i)->text();
  return nomes;
}

}  // namespace kelmora::testing
