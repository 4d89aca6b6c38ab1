#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "app/engine/motor.h"
#include "gui/f_impressora.h"
#include "store/configuracao.h"

// The settings tab "Configuração" (tbConfiguracao): the service login, the grouping of the
// kitchen tickets, the polling interval, the delivery receipt's printer, model, copies and
// footer, and the acceptance of orders, with "Confirmar", "Testar Impressora Grupo" and
// "Limpar Tabelas". The controls show the engine's settings (loaded at start, and again after
// each save); "Confirmar" hands the controls' values to the engine, which checks them (its
// message box "Aviso do Sistema" names the first empty login field), writes the settings row
// and puts it into effect. Every engine call runs on the engine thread; the answers come back
// queued.
namespace kelmora::gui {

class AbaConfiguracao final : public QWidget {
  Q_OBJECT

 public:
  // What the tab asks of the desktop, replaceable for tests.
  struct Dialogos {
    // A Yes/No question whose default button is `padrao`; true for Yes.
    std::function<bool(QWidget* pai, const QString& titulo, const QString& texto,
                       QMessageBox::StandardButton padrao)>
        perguntar;
    // A message with an OK button.
    TFImpressora::Avisar avisar;
  };

  AbaConfiguracao(app::Motor& motor, Dialogos dialogos = {}, QWidget* pai = nullptr);

  // The settings the controls hold now, as "Confirmar" hands them to the engine.
  store::Configuracao LerDosControles() const;
  // The controls filled from `configuracao`, as the settings row is loaded.
  void MostrarNosControles(const store::Configuracao& configuracao);
  // Fetches the engine's current settings and shows them when they come back.
  void CarregarDoMotor();

  // The printer dialog, while it is open.
  TFImpressora* DialogoDeImpressora() const { return FImpressora_; }

  // The handlers, with the original names.
  void btnConfirmarConfiguracaoClick();
  void BitBtn6Click();  // "Limpar Tabelas"
  void BitBtn7Click();  // "Testar Impressora Grupo"
  void SpeedButton1Click();
  void rbAceitoClick();
  void rbAguardandoClick();

 signals:
  // The controls show the engine's settings (after the start-up's loading or a save).
  void ConfiguracaoCarregada();
  // "Confirmar" wrote the settings row: the window hides into the notification area later.
  void ConfiguracaoSalva();
  // "Confirmar" came back: saved or not (a message box told why).
  void GravacaoConcluida(bool salvo);
  // "Limpar Tabelas" ran on the engine (after Yes): whether the tables were emptied.
  void TabelasLimpas(bool limpas);
  // The printer dialog was opened (already shown).
  void DialogoAberto(TFImpressora* dialogo);

 private:
  void Montar();
  // Opens the printer dialog, modal over the window, without waiting for it.
  TFImpressora* AbrirDialogo(TFImpressora::Modo modo);

  app::Motor& motor_;
  Dialogos dialogos_;
  // The settings last loaded: what the tab has no control for is saved as it was.
  store::Configuracao carregada_;
  bool gruposPedidos_ = false;
  QPointer<TFImpressora> FImpressora_;

  QLineEdit* edtUsuario_ = nullptr;
  QLineEdit* edtSenha_ = nullptr;
  QLineEdit* edtEmail_ = nullptr;
  QRadioButton* rbGrupo_ = nullptr;
  QRadioButton* rbImpressora_ = nullptr;
  QSpinBox* seTempo_ = nullptr;
  QComboBox* cbModelo_ = nullptr;
  QLineEdit* edtImpressora_ = nullptr;
  QToolButton* SpeedButton1_ = nullptr;
  QSpinBox* seVia_ = nullptr;
  QSpinBox* sePulaLinhaRodape_ = nullptr;
  QLineEdit* EdtMensagemRodape_ = nullptr;
  QRadioButton* rbAceito_ = nullptr;
  QRadioButton* rbAguardando_ = nullptr;
  QCheckBox* cbAceitarPedido_ = nullptr;
  QPushButton* btnConfirmarConfiguracao_ = nullptr;
  QPushButton* BitBtn7_ = nullptr;
  QPushButton* BitBtn6_ = nullptr;
};

}  // namespace kelmora::gui
