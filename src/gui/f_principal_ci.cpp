#include "gui/f_principal_ci.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSettings>
#include <QVBoxLayout>
#include <string>

#include "app/engine/mostrar_vista.h"

// The pictures live in this static library: their registration is called for, or the linker
// would leave it out.
static void RegistrarFiguras() {
  Q_INIT_RESOURCE(icones);
}

namespace kelmora::gui {

namespace {

// A view as the window shows it: the button that opens it, its title and its tab.
struct VistaDaJanela {
  app::Vista vista;
  const char* botao;
  const char* titulo;
  int aba;
};

const VistaDaJanela kVistas[] = {
    {app::Vista::Configuracao, "imgConfiguracao", "Configuração", 0},
    {app::Vista::ComandasPendentes, "imgComanda", "Comandas Pendentes", 1},
    {app::Vista::ComandasImpressas, "imgImprimir", "Comandas Impressos", 2},
    {app::Vista::PedidosPendentes, "imgPedidos", "Pedidos Pendentes", 3},
    {app::Vista::PedidosImpressos, "Image1", "Pedidos Impressos", 4},
    {app::Vista::Log, "imgLog", "Registros de LOG", 5},
};

// The side bar's buttons from top to bottom: object name, caption, hint, picture.
struct BotaoLateral {
  const char* nome;
  const char* legenda;
  const char* dica;
  const char* figura;
};

const BotaoLateral kBotoes[] = {
    {"imgAtualizar", "Refresh", "Atualizar", ":/icones/atualizar.xpm"},
    {"imgConfiguracao", "Configuração", "Configuração", ":/icones/configuracao.xpm"},
    {"imgComanda", "Comandas Pendentes", "", ":/icones/comanda.xpm"},
    {"imgImprimir", "Comandas Impressos", "", ":/icones/imprimir.xpm"},
    {"imgPedidos", "Pedidos Pendentes", "", ":/icones/pedidos.xpm"},
    {"Image1", "Pedidos Impressos", "", ":/icones/pedidos_impressos.xpm"},
    {"imgLog", "Log", "", ":/icones/log.xpm"},
    {"imgSair", "Sair", "Sair", ":/icones/sair.xpm"},
};

// The six tabs: object name and caption.
const char* const kAbas[][2] = {
    {"tbConfiguracao", "Configuração"},          {"tbComanda", "Comandas Pendentes"},
    {"tbImpressao", "Comandas Impressos"},       {"tbPedidos", "Pedidos Pendentes"},
    {"tbPedidosImpressao", "Pedidos Impressos"}, {"tbLog", "Log"},
};

constexpr const char* kAzul = "#1F4E9C";

bool PerguntarNaTela(QWidget* pai, const QString& titulo, const QString& texto) {
  return QMessageBox::question(pai, titulo, texto, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::Yes) == QMessageBox::Yes;
}

std::string Utf8(const QString& texto) {
  return texto.toUtf8().toStdString();
}

}  // namespace

TFPrincipalCI::TFPrincipalCI(app::Motor& motor, ConsoleDaJanela& console, Dialogos dialogos,
                             QString arquivoDaJanela)
    : motor_(motor),
      console_(console),
      dialogos_(std::move(dialogos)),
      arquivoDaJanela_(std::move(arquivoDaJanela)) {
  if (!dialogos_.perguntar) dialogos_.perguntar = PerguntarNaTela;
  // exit, not quit: quit would ask the windows to close first, and the close asks again.
  if (!dialogos_.encerrar) dialogos_.encerrar = [] { QCoreApplication::exit(0); };
  RegistrarFiguras();
  setObjectName(QStringLiteral("FPrincipalCI"));
  setWindowTitle(QString::fromUtf8(app::kCaptionPadrao));
  MontarJanela();
  MontarIcone();
  if (!arquivoDaJanela_.isEmpty()) {
    // Where the operator left it (Qt brings a place off every screen back onto one).
    restoreGeometry(QSettings(arquivoDaJanela_, QSettings::IniFormat)
                        .value(QStringLiteral("janela/geometria"))
                        .toByteArray());
  }

  // Everything the engine says arrives queued, on this thread, in the order it was said.
  connect(
      &console_, &ConsoleDaJanela::StatusAtualizado, this,
      [this](const QString& texto) {
        statusDoMotor_ = texto;
        AtualizarIndicadores();
      },
      Qt::QueuedConnection);
  connect(&console_, &ConsoleDaJanela::TicketSaiu, icone_, &IconeDeNotificacao::TicketImpresso,
          Qt::QueuedConnection);
  connect(&console_, &ConsoleDaJanela::LinhaDeLog, mmoLog_, &QPlainTextEdit::appendPlainText,
          Qt::QueuedConnection);
  connect(
      &console_, &ConsoleDaJanela::AlertaLevantado, this,
      [this](const QString& chave, const QString& titulo, const QString& texto) {
        alertas_.Levantar(chave, titulo, texto);
        AtualizarIndicadores();
      },
      Qt::QueuedConnection);
  connect(&console_, &ConsoleDaJanela::MensagemMostrada, this, &TFPrincipalCI::MostrarMensagem,
          Qt::QueuedConnection);
  connect(&console_, &ConsoleDaJanela::EmpresaAtualizada, this, &TFPrincipalCI::MostrarEmpresa,
          Qt::QueuedConnection);
  connect(
      &console_, &ConsoleDaJanela::VistaTrocada, this,
      [this](int vista) { MostrarVista(static_cast<app::Vista>(vista)); }, Qt::QueuedConnection);
  connect(&alertas_, &AlertasAbertos::Ciente, this, &TFPrincipalCI::AlertaCiente);
  connect(&alertas_, &AlertasAbertos::Ignorado, this, &TFPrincipalCI::AlertaIgnorado);
  // The answered pop-ups close after the signals: counted once they did.
  for (auto sinal : {&AlertasAbertos::Ciente, &AlertasAbertos::Ignorado}) {
    connect(
        &alertas_, sinal, this, [this] { AtualizarIndicadores(); }, Qt::QueuedConnection);
  }

  timerMinimiza_.setSingleShot(true);
  timerMinimiza_.setInterval(3000);
  connect(&timerMinimiza_, &QTimer::timeout, this, &TFPrincipalCI::TimerMinimizaTimer);
  FormCreate();
}

TFPrincipalCI::~TFPrincipalCI() {
  disconnect(&console_, nullptr, this, nullptr);
  disconnect(&console_, nullptr, icone_, nullptr);
  SalvarLugarDaJanela();
}

QList<QMessageBox*> TFPrincipalCI::MensagensAbertas() const {
  QList<QMessageBox*> abertas;
  for (const QPointer<QMessageBox>& caixa : mensagens_) {
    if (caixa && caixa->isVisible()) abertas.append(caixa.data());
  }
  return abertas;
}

void TFPrincipalCI::SalvarLugarDaJanela() {
  if (arquivoDaJanela_.isEmpty()) return;
  QSettings arquivo(arquivoDaJanela_, QSettings::IniFormat);
  arquivo.setValue(QStringLiteral("janela/geometria"), saveGeometry());
}

void TFPrincipalCI::AtualizarIndicadores() {
  const int alertas = static_cast<int>(alertas_.Abertos().size());
  QString status = statusDoMotor_;
  if (alertas > 0) {
    const QString aviso = QStringLiteral("Impressão com alertas abertos: %1").arg(alertas);
    status = status.isEmpty() ? aviso : aviso + QStringLiteral(" — ") + status;
  }
  lblStatus_->setText(status);
  if (icone_ == nullptr) return;

  using Situacao = IconeDeNotificacao::Situacao;
  const bool erroAberto = !mensagemErro_.isNull();
  Situacao situacao = Situacao::Imprimindo;
  QString pausa;
  if (alertas > 0) {
    situacao = Situacao::ComAlertas;
  } else if (erroAberto) {
    situacao = Situacao::EmPausa;
    pausa = QStringLiteral("Mensagem de Erro aberta");
  } else if (pausadaPelaVista_) {
    situacao = Situacao::EmPausa;
    pausa = pnlTitulo_->text();
  }
  icone_->Definir(situacao, alertas, pausa);
}

void TFPrincipalCI::FormCreate() {
  lblStatus_->clear();
  // The caption the engine made when it opened the system (release and environment).
  motor_.Executar([this](app::Controlador& c) {
    const QString caption = QString::fromStdString(c.Caption());
    QMetaObject::invokeMethod(
        this, [this, caption] { setWindowTitle(caption); }, Qt::QueuedConnection);
  });
  timerMinimiza_.start();
}

QStringList TFPrincipalCI::AbasVisiveis() const {
  QStringList visiveis;
  for (int i = 0; i < paginas_->count(); ++i) {
    if (paginas_->isTabVisible(i)) visiveis << paginas_->widget(i)->objectName();
  }
  return visiveis;
}

QString TFPrincipalCI::AbaAtiva() const {
  return paginas_->currentWidget() != nullptr ? paginas_->currentWidget()->objectName() : QString();
}

void TFPrincipalCI::imgAtualizarClick() {
  motor_.Executar([](app::Controlador& c) { c.Consulta().AtualizarAgora(); });
}

void TFPrincipalCI::NavegarPara(app::Vista vista) {
  // The tab changes now; the engine logs the click, sets the status line and switches polling
  // when its turn comes, and confirms the view.
  MostrarVista(vista);
  motor_.Executar([vista](app::Controlador& c) { c.MostrarVista(vista); });
}

void TFPrincipalCI::MostrarVista(app::Vista vista) {
  vista_ = vista;
  if (const auto ligada = app::ConsultaLigadaPelaVista(vista)) pausadaPelaVista_ = !*ligada;
  for (const VistaDaJanela& v : kVistas) {
    if (v.vista != vista) continue;
    pnlTitulo_->setText(QString::fromUtf8(v.titulo));
    // The one visible tab, and the active one.
    paginas_->setTabVisible(v.aba, true);
    paginas_->setCurrentIndex(v.aba);
    for (int i = 0; i < paginas_->count(); ++i) {
      if (i != v.aba) paginas_->setTabVisible(i, false);
    }
    break;
  }
  AtualizarIndicadores();
}

void TFPrincipalCI::MostrarMensagem(const QString& titulo, const QString& texto) {
  // Modal to the window: the operator reads it before anything else there, and the delayed
  // hide waits for it.
  auto* caixa = new QMessageBox(QMessageBox::Information, titulo, texto, QMessageBox::Ok, this);
  caixa->setAttribute(Qt::WA_DeleteOnClose);
  caixa->setTextFormat(Qt::PlainText);
  mensagens_.append(caixa);
  connect(caixa, &QDialog::finished, this, &TFPrincipalCI::MensagemFechada, Qt::QueuedConnection);
  caixa->open();
}

void TFPrincipalCI::MensagemFechada() {
  mensagens_.removeIf(
      [](const QPointer<QMessageBox>& caixa) { return caixa.isNull() || !caixa->isVisible(); });
  if (esconderAposMensagem_ && MensagensAbertas().isEmpty()) {
    esconderAposMensagem_ = false;
    timerMinimiza_.start();
  }
}

void TFPrincipalCI::IniciarEsconderAtrasado() {
  if (!MensagensAbertas().isEmpty()) {
    esconderAposMensagem_ = true;
    return;
  }
  timerMinimiza_.start();
}

void TFPrincipalCI::MostrarEmpresa(const QString& nome, const QString& razao, const QString& cnpj) {
  lblEmpresa_->setText(nome);
  lblRazao_->setText(razao);
  lblCnpj_->setText(cnpj);
}

void TFPrincipalCI::RegistrarLog(const QString& passo, const QString& mensagem) {
  motor_.Executar([p = Utf8(passo), m = Utf8(mensagem)](app::Controlador& c) {
    c.Estado().RegistrarLog(p, m);
  });
}

void TFPrincipalCI::LigarConsulta(bool ligar) {
  motor_.Executar([ligar](app::Controlador& c) {
    if (ligar) {
      c.Estado().consulta.Ligar();
    } else {
      c.Estado().consulta.Desligar();
    }
  });
}

bool TFPrincipalCI::ConfirmarSaida() {
  return dialogos_.perguntar(
      this, QStringLiteral("Aviso do Sistema"),
      QStringLiteral("Deseja fechar o sistema? Ao fechar vai parar impressões das comandas"));
}

void TFPrincipalCI::Encerrar() {
  if (encerrando_) return;
  encerrando_ = true;
  SalvarLugarDaJanela();
  // Polling stops with the log line; the program ends once the engine has written it (after
  // the step it runs now, if any: a polling cycle ends after the tickets being printed).
  motor_.PedirParada();
  motor_.Executar([this](app::Controlador& c) {
    c.Estado().consulta.Desligar();
    c.Estado().RegistrarLog("imgSairClick", "Fechou o Sistema");
    QMetaObject::invokeMethod(
        this, [this] { dialogos_.encerrar(); }, Qt::QueuedConnection);
  });
}

void TFPrincipalCI::imgSairClick() {
  RegistrarLog(QStringLiteral("imgSairClick"), QStringLiteral("Clicou no botao \"Sair\""));
  if (ConfirmarSaida()) Encerrar();
}

void TFPrincipalCI::Sair2Click() {
  if (ConfirmarSaida()) Encerrar();
}

void TFPrincipalCI::closeEvent(QCloseEvent* evento) {
  // FormClose: the close button asks as "Sair" does; the program ends through Encerrar, so
  // the close itself never goes through.
  evento->ignore();
  if (encerrando_) return;
  RegistrarLog(QStringLiteral("imgSairClick"), QStringLiteral("Clicou no botao \"X\""));
  if (ConfirmarSaida()) Encerrar();
}

void TFPrincipalCI::changeEvent(QEvent* evento) {
  QMainWindow::changeEvent(evento);
  if (evento->type() == QEvent::WindowStateChange && isMinimized() && TemIcone()) {
    // Hidden after the state change is done, not inside it.
    QTimer::singleShot(0, this, &TFPrincipalCI::ApplicationEvents1Minimize);
  }
}

void TFPrincipalCI::TimerMinimizaTimer() {
  // A box the operator has not read yet keeps the window in view; it hides 3 s after the box
  // closed.
  if (!MensagensAbertas().isEmpty()) {
    esconderAposMensagem_ = true;
    return;
  }
  if (minimizarSempre_) {
    minimizarSempre_ = false;
    ApplicationEvents1Minimize();
    return;
  }
  // The first configuration keeps the window in view: the engine knows whether it is one.
  motor_.Executar([this](app::Controlador& c) {
    if (!c.Estado().timerMinimiza) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!MensagensAbertas().isEmpty()) {
            esconderAposMensagem_ = true;
            return;
          }
          ApplicationEvents1Minimize();
        },
        Qt::QueuedConnection);
  });
}

void TFPrincipalCI::ApplicationEvents1Minimize() {
  // Without a notification area the window stays as it is: there would be no way back.
  if (!TemIcone()) return;
  SalvarLugarDaJanela();
  hide();
  icone_->Icone()->show();
  // Out of sight, printing never stays paused: a view that paused polling gives way to the
  // pending comandas.
  motor_.Executar([](app::Controlador& c) { c.JanelaEscondida(); });
}

void TFPrincipalCI::Exibit1Click() {
  showNormal();
  raise();
  activateWindow();
  // A box or dialog open over the window comes back above it: one left behind its window
  // would block every click on it without being seen.
  for (QDialog* dialogo : findChildren<QDialog*>()) {
    if (dialogo->isVisible() && dialogo->isModal()) {
      dialogo->raise();
      dialogo->activateWindow();
    }
  }
}

void TFPrincipalCI::AlertaCiente(const QString& texto) {
  RegistrarLog(QStringLiteral("Janela de Alerta"), QStringLiteral("Ciente do erro ") + texto);
  alertas_.FecharTodos();
  Exibit1Click();
  // A dialog still open from an earlier alert gives way to this one without resuming polling.
  if (mensagemErro_) {
    disconnect(mensagemErro_, nullptr, this, nullptr);
    mensagemErro_->close();
  }
  timerMinimiza_.stop();
  LigarConsulta(false);
  mensagemErro_ = new TFMensagemErro(texto, this);
  mensagemErro_->setAttribute(Qt::WA_DeleteOnClose);
  connect(mensagemErro_, &QDialog::finished, this, &TFPrincipalCI::MensagemErroConfirmada);
  mensagemErro_->open();
  AtualizarIndicadores();
}

void TFPrincipalCI::MensagemErroConfirmada() {
  minimizarSempre_ = true;
  timerMinimiza_.start();
  LigarConsulta(true);
  // The dialog is gone once this returns.
  QTimer::singleShot(0, this, [this] { AtualizarIndicadores(); });
}

void TFPrincipalCI::AlertaIgnorado(const QString& texto) {
  RegistrarLog(QStringLiteral("Janela de Alerta"), QStringLiteral("Ignorou o erro ") + texto);
}

void TFPrincipalCI::MontarJanela() {
  resize(1000, 640);
  auto* centro = new QWidget(this);
  auto* colunas = new QHBoxLayout(centro);
  colunas->setContentsMargins(0, 0, 0, 0);
  colunas->setSpacing(0);
  colunas->addWidget(MontarBarraLateral());

  auto* direita = new QVBoxLayout;
  direita->setContentsMargins(0, 0, 0, 0);
  direita->setSpacing(4);
  pnlTitulo_ = new QLabel(QStringLiteral("Configuração"), centro);
  pnlTitulo_->setObjectName(QStringLiteral("pnlTitulo"));
  pnlTitulo_->setAlignment(Qt::AlignCenter);
  pnlTitulo_->setMinimumHeight(48);
  pnlTitulo_->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-size: 22px; "
                                           "font-weight: bold;")
                                .arg(QLatin1String(kAzul)));
  direita->addWidget(pnlTitulo_);
  direita->addWidget(MontarCabecalho());

  paginas_ = new QTabWidget(centro);
  paginas_->setObjectName(QStringLiteral("pgcPrincipal"));
  for (const auto& aba : kAbas) {
    auto* pagina = new QWidget(paginas_);
    pagina->setObjectName(QString::fromUtf8(aba[0]));
    paginas_->addTab(pagina, QString::fromUtf8(aba[1]));
  }
  configuracao_ = new AbaConfiguracao(motor_, dialogos_.configuracao, paginas_->widget(0));
  (new QVBoxLayout(paginas_->widget(0)))->addWidget(configuracao_);
  // A save enables the delayed hide, if it is off.
  connect(configuracao_, &AbaConfiguracao::ConfiguracaoSalva, this, [this] {
    if (!timerMinimiza_.isActive() && !esconderAposMensagem_) IniciarEsconderAtrasado();
  });
  mmoLog_ = new QPlainTextEdit(paginas_->widget(5));
  mmoLog_->setObjectName(QStringLiteral("mmoLog"));
  mmoLog_->setReadOnly(true);
  mmoLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
  mmoLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mmoLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The file log keeps everything; the screen keeps the recent lines.
  mmoLog_->setMaximumBlockCount(10000);
  auto* colunaDoLog = new QVBoxLayout(paginas_->widget(5));
  colunaDoLog->addWidget(mmoLog_);
  vistas_ = VistasDeComandas::Instalar(*paginas_, motor_, console_);
  paginas_->setCurrentIndex(0);
  direita->addWidget(paginas_, 1);

  lblStatus_ = new QLabel(centro);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setAlignment(Qt::AlignCenter);
  lblStatus_->setMinimumHeight(24);
  lblStatus_->setStyleSheet(QStringLiteral("color: #8B0000; font-weight: bold;"));
  direita->addWidget(lblStatus_);

  colunas->addLayout(direita, 1);
  setCentralWidget(centro);
}

QWidget* TFPrincipalCI::MontarBarraLateral() {
  auto* barra = new QWidget(this);
  barra->setObjectName(QStringLiteral("pnlLateral"));
  barra->setFixedWidth(160);
  barra->setAttribute(Qt::WA_StyledBackground);
  barra->setStyleSheet(QStringLiteral("#pnlLateral { background-color: %1; } QToolButton { color: "
                                      "white; border: none; padding: 4px; } QToolButton:hover { "
                                      "background-color: #2E64BF; }")
                           .arg(QLatin1String(kAzul)));
  auto* coluna = new QVBoxLayout(barra);
  coluna->setContentsMargins(4, 8, 4, 8);
  for (const BotaoLateral& b : kBotoes) {
    auto* botao = new QToolButton(barra);
    const QString nome = QString::fromUtf8(b.nome);
    botao->setObjectName(nome);
    botao->setText(QString::fromUtf8(b.legenda));
    if (*b.dica != '\0') botao->setToolTip(QString::fromUtf8(b.dica));
    botao->setIcon(QIcon(QString::fromUtf8(b.figura)));
    botao->setIconSize(QSize(32, 32));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    botao->setCursor(Qt::PointingHandCursor);
    // "Sair" stands at the bottom, apart from the others.
    if (nome == QLatin1String("imgSair")) coluna->addStretch(1);
    coluna->addWidget(botao);
    botoes_.insert(nome, botao);
  }
  connect(botoes_.value(QStringLiteral("imgAtualizar")), &QToolButton::clicked, this,
          &TFPrincipalCI::imgAtualizarClick);
  connect(botoes_.value(QStringLiteral("imgSair")), &QToolButton::clicked, this,
          &TFPrincipalCI::imgSairClick);
  for (const VistaDaJanela& v : kVistas) {
    const app::Vista vista = v.vista;
    connect(botoes_.value(QString::fromUtf8(v.botao)), &QToolButton::clicked, this,
            [this, vista] { NavegarPara(vista); });
  }
  return barra;
}

QWidget* TFPrincipalCI::MontarCabecalho() {
  auto* cabecalho = new QWidget(this);
  auto* linha = new QHBoxLayout(cabecalho);
  linha->setContentsMargins(8, 2, 8, 2);
  auto* logo = new QLabel(cabecalho);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(QPixmap(QStringLiteral(":/icones/bandeja.xpm")));
  linha->addWidget(logo);
  auto* textos = new QVBoxLayout;
  textos->setSpacing(0);
  const auto label = [cabecalho, textos](const char* nome, const char* texto, int tamanho) {
    auto* l = new QLabel(QString::fromUtf8(texto), cabecalho);
    l->setObjectName(QString::fromUtf8(nome));
    l->setStyleSheet(QStringLiteral("font-size: %1px;").arg(tamanho));
    textos->addWidget(l);
    return l;
  };
  lblEmpresa_ = label("lblEmpresa", "Nome Da Empresa", 18);
  lblRazao_ = label("lblRazao", "Razão Social", 12);
  lblCnpj_ = label("lblCnpj", "CNPJ", 12);
  linha->addLayout(textos, 1);
  return cabecalho;
}

void TFPrincipalCI::MontarIcone() {
  PopupMenu1_ = new QMenu(this);
  PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
  Exibit1_ = PopupMenu1_->addAction(QStringLiteral("Exibir"));
  Exibit1_->setObjectName(QStringLiteral("Exibit1"));
  Sair2_ = PopupMenu1_->addAction(QStringLiteral("Sair"));
  Sair2_->setObjectName(QStringLiteral("Sair2"));
  connect(Exibit1_, &QAction::triggered, this, &TFPrincipalCI::Exibit1Click);
  connect(Sair2_, &QAction::triggered, this, &TFPrincipalCI::Sair2Click);
  setWindowIcon(IconeDeNotificacao::Figura(IconeDeNotificacao::Situacao::Imprimindo));
  // Where the desktop has no notification area the window never hides: it stays shown and
  // minimises to the task bar as any window.
  icone_ = new IconeDeNotificacao(
      dialogos_.areaDeNotificacao.value_or(QSystemTrayIcon::isSystemTrayAvailable()), this);
  QSystemTrayIcon* icone = icone_->Icone();
  if (icone == nullptr) return;
  icone->setContextMenu(PopupMenu1_);
  // A click on the icon brings the window back, as "Exibir" does.
  connect(icone, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) Exibit1Click();
  });
  icone->show();
}

}  // namespace kelmora::gui
