#pragma once

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

#include "app/engine/motor.h"
#include "app/engine/vista.h"
#include "gui/aba_configuracao.h"
#include "gui/alertas_abertos.h"
#include "gui/console_da_janela.h"
#include "gui/f_mensagem_erro.h"
#include "gui/icone_de_notificacao.h"
#include "gui/vistas_de_comandas.h"

// The operator's main window: the title band, the side bar with its eight buttons, the
// company header, the six tabs, the status line, the notification-area icon and the alerts.
// Its handlers keep the original window's names; each hands its work to the engine thread
// (app::Motor) and returns at once, and the engine's answers come back through the console's
// queued signals, so the window never waits for printing, the service or the database.
namespace kelmora::gui {

class TFPrincipalCI final : public QMainWindow {
  Q_OBJECT

 public:
  // What the window asks of the desktop, replaceable for tests.
  struct Dialogos {
    // A Yes/No question with Yes as the default button; true for Yes.
    std::function<bool(QWidget* pai, const QString& titulo, const QString& texto)> perguntar;
    // Ends the program (the event loop).
    std::function<void()> encerrar;
    // The settings tab's questions and messages.
    AbaConfiguracao::Dialogos configuracao;
    // Whether the desktop has a notification area; unset: ask the desktop.
    std::optional<bool> areaDeNotificacao;
  };

  // `arquivoDaJanela`: where the window's place and size are kept between runs (none: not
  // kept).
  TFPrincipalCI(app::Motor& motor, ConsoleDaJanela& console, Dialogos dialogos = {},
                QString arquivoDaJanela = {});
  ~TFPrincipalCI() override;

  // For the tests and the program's own checks.
  QString Titulo() const { return pnlTitulo_->text(); }
  QString Status() const { return lblStatus_->text(); }
  // The notification-area icon's state and tooltip (kept also without a notification area).
  const IconeDeNotificacao& Icone() const { return *icone_; }
  // The object names of the visible tabs, in order.
  QStringList AbasVisiveis() const;
  QString AbaAtiva() const;
  QToolButton* Botao(const QString& nome) const { return botoes_.value(nome); }
  QAction* AcaoExibir() const { return Exibit1_; }
  QAction* AcaoSair() const { return Sair2_; }
  AlertasAbertos& Alertas() { return alertas_; }
  QPlainTextEdit* LogDeTela() const { return mmoLog_; }
  AbaConfiguracao* Configuracao() const { return configuracao_; }
  QLabel* LabelEmpresa() const { return lblEmpresa_; }
  // The pending and printed comandas and orders (the printed ones' "Visualizar" is wired
  // through VistaDeHistorico::DefinirVisualizacao).
  const VistasDeComandas& Vistas() const { return vistas_; }
  // The error dialog of an acknowledged alert, while it is open.
  TFMensagemErro* MensagemDeErro() const { return mensagemErro_; }
  const QTimer& TimerMinimiza() const { return timerMinimiza_; }
  bool TemIcone() const { return icone_->Icone() != nullptr; }
  // The message boxes the engine opened that the operator has not closed yet.
  QList<QMessageBox*> MensagensAbertas() const;

  // The notification-area menu's entries and the delayed hide.
  void Exibit1Click();
  void Sair2Click();
  void TimerMinimizaTimer();
  void ApplicationEvents1Minimize();

 protected:
  void closeEvent(QCloseEvent* evento) override;  // FormClose
  void changeEvent(QEvent* evento) override;

 private:
  void FormCreate();
  void imgAtualizarClick();
  void imgSairClick();
  // The navigation buttons: imgConfiguracaoClick, imgComandaClick, imgImprimirClick,
  // imgPedidosClick, Image1Click, imgLogClick.
  void NavegarPara(app::Vista vista);

  // The alert answers.
  void AlertaCiente(const QString& texto);
  void AlertaIgnorado(const QString& texto);
  void MensagemErroConfirmada();

  // What the engine tells the window.
  void MostrarVista(app::Vista vista);
  void MostrarMensagem(const QString& titulo, const QString& texto);
  void MostrarEmpresa(const QString& nome, const QString& razao, const QString& cnpj);

  // The status line: the engine's text, after the open alerts' count when there are any; and
  // the notification-area icon's state.
  void AtualizarIndicadores();
  // The delayed hide, once no message box of the engine is open: the operator reads the box
  // first (the first configuration's greeting), and the window hides 3 s after it closed.
  void IniciarEsconderAtrasado();
  void MensagemFechada();
  void SalvarLugarDaJanela();

  // The exit question; true when the operator answered Yes.
  bool ConfirmarSaida();
  // Logs "Fechou o Sistema" on the engine thread, then ends the program.
  void Encerrar();
  // An activity log line of the main window, written on the engine thread.
  void RegistrarLog(const QString& passo, const QString& mensagem);
  void LigarConsulta(bool ligar);

  void MontarJanela();
  QWidget* MontarBarraLateral();
  QWidget* MontarCabecalho();
  void MontarIcone();

  app::Motor& motor_;
  ConsoleDaJanela& console_;
  Dialogos dialogos_;

  QLabel* pnlTitulo_ = nullptr;
  QLabel* lblEmpresa_ = nullptr;
  QLabel* lblRazao_ = nullptr;
  QLabel* lblCnpj_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QTabWidget* paginas_ = nullptr;
  QPlainTextEdit* mmoLog_ = nullptr;
  AbaConfiguracao* configuracao_ = nullptr;
  VistasDeComandas vistas_;
  QMap<QString, QToolButton*> botoes_;
  QMenu* PopupMenu1_ = nullptr;
  QAction* Exibit1_ = nullptr;
  QAction* Sair2_ = nullptr;
  IconeDeNotificacao* icone_ = nullptr;
  QTimer timerMinimiza_;
  // The engine's last status text.
  QString statusDoMotor_;
  // The view on screen, and whether polling stands paused by the views shown (a view that
  // leaves polling as it was keeps the last one's effect).
  std::optional<app::Vista> vista_;
  bool pausadaPelaVista_ = false;
  QList<QPointer<QMessageBox>> mensagens_;
  // The delayed hide came while a message box was open: it starts again when the box closes.
  bool esconderAposMensagem_ = false;
  QString arquivoDaJanela_;
  // The next hide comes from an alert's dialog: it hides whatever the start-up decided.
  bool minimizarSempre_ = false;
  bool encerrando_ = false;
  AlertasAbertos alertas_;
  QPointer<TFMensagemErro> mensagemErro_;
};

}  // namespace kelmora::gui
