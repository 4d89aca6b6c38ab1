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
#include "platform/spooler.h"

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

// The spooler a test lists: these queue names, every document taken.
class FilasDeTeste final : public platform::Spooler {
 public:
  explicit FilasDeTeste(std::vector<std::string> filas) : filas_(std::move(filas)) {}
  std::vector<std::string> Impressoras() const override { return filas_; }
  std::optional<std::string> ImpressoraPadrao() const override { return std::nullopt; }
  std::optional<platform::ErroSpooler> ImprimirRaw(const std::string&, const std::string&,
                                                   std::string_view) override {
    return std::nullopt;
  }

 private:
  std::vector<std::string> filas_;
};

// The names ListPrinters shows, in order.
inline QStringList Listadas(gui::TFImpressora& dialogo) {
  QStringList nomes;
  for (int i = 0; i < dialogo.ListaDeImpressoras()->count(); ++i)
    nomes << dialogo.ListaDeImpressoras()->item(i)->text();
  return nomes;
}

}  // namespace kelmora::testing
