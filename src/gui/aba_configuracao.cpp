/*
 * Builds the settings page and moves its values between the controls and the engine. Each action
 * that needs the engine posts two functions: the first works on the controller, and the second
 * receives its result and updates the page. The last settings received are kept in `carregada_`
 * and are the base of the next save, so values without a control survive it. The controls must
 * exist before the first load is asked for. The group test and the printer picker share one dialog
 * slot, so only one of them is open at a time.
 */
#include "gui/aba_configuracao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QValidator>
#include <string>
#include <utility>
#include <vector>

#include "app/engine/protegido.h"
#include "dispatch/limpar_tabelas.h"
#include "gui/console_da_janela.h"
#include "gui/resposta_do_motor.h"

namespace kelmora::gui {

namespace {

constexpr const char* kAvisoDoSistema = "Aviso do Sistema";

// Waits for the answer. Only Yes counts as consent, so closing the box is a no; `padrao` is the
// button that Enter presses.
bool PerguntarNaTela(QWidget* pai, const QString& titulo, const QString& texto,
                     QMessageBox::StandardButton padrao) {
  return QMessageBox::question(pai, titulo, texto, QMessageBox::Yes | QMessageBox::No, padrao) ==
         QMessageBox::Yes;
}

void AvisarNaTela(QWidget* pai, const QString& titulo, const QString& texto) {
  QMessageBox::information(pai, titulo, texto);
}

// The e-mail field turns what is typed (or pasted) into lower case as it comes in.
class EmMinusculas final : public QValidator {
 public:
  using QValidator::QValidator;
  // The field takes back the text as changed here, so "ABC" becomes "abc" while it is typed. The
  // answer is Acceptable in every case: this validator rewrites and refuses nothing, not even an
  // incomplete address.
  State validate(QString& entrada, int&) const override {
    entrada = entrada.toLower();
    return Acceptable;
  }
};

// toStdString encodes as UTF-8 whatever the system's locale, so accented text reaches the settings
// unchanged.
std::string Utf8(const QString& texto) {
  return texto.toStdString();
}

// The range has to be set before the value, because a spin box forces a value into the range it
// has at that moment. With Qt's default of 0 to 99, a 120 set first would become 99. The box
// belongs to `pai`, which deletes it.
QSpinBox* CaixaDeNumero(const char* nome, int minimo, int maximo, int valor, QWidget* pai) {
  auto* caixa = new QSpinBox(pai);
  caixa->setObjectName(QString::fromUtf8(nome));
  caixa->setRange(minimo, maximo);
  caixa->setSingleStep(1);
  caixa->setValue(valor);
  caixa->setMinimumWidth(80);
  return caixa;
}

// The object name is what the field can be looked up by from outside; the parent owns the field.
QLineEdit* CampoDeTexto(const char* nome, QWidget* pai) {
  auto* campo = new QLineEdit(pai);
  campo->setObjectName(QString::fromUtf8(nome));
  return campo;
}

QLabel* Rotulo(const char* texto, QWidget* pai) {
  return new QLabel(QString::fromUtf8(texto), pai);
}

// Copies and footer lines have no upper bound in the settings; these spin boxes stop here.
constexpr int kMaximoDasCaixas = 9999;

}  // namespace

AbaConfiguracao::AbaConfiguracao(app::Motor& motor, Dialogos dialogos, QWidget* pai)
    : QWidget(pai), motor_(motor), dialogos_(std::move(dialogos)) {
  // An absent function is replaced by the real message box here, so the rest of the class calls
  // both without checking.
  if (!dialogos_.perguntar) dialogos_.perguntar = PerguntarNaTela;
  if (!dialogos_.avisar) dialogos_.avisar = AvisarNaTela;
  setObjectName(QStringLiteral("pnlConfiguracao"));
  Montar();
  // The start-up loads the stored settings on the engine before anything posted here runs.
  CarregarDoMotor();
}

// Runs once, from the constructor. The values given to the controls here are only what shows until
// the engine's settings arrive and replace them.
void AbaConfiguracao::Montar() {
  auto* ajuda = new QLabel(
      QStringLiteral(
          "Ajuda : No portal na tela de configuração, acesse a aba API e gere o login e senha."),
      this);
  ajuda->setObjectName(QStringLiteral("lblAjuda"));
  ajuda->setWordWrap(true);

  // The service login.
  auto* login = new QGridLayout;
  edtUsuario_ = CampoDeTexto("edtUsuario", this);
  edtSenha_ = CampoDeTexto("edtSenha", this);
  // The echo mode only masks what is shown; text() still returns the password as typed.
  edtSenha_->setEchoMode(QLineEdit::Password);
  edtEmail_ = CampoDeTexto("edtEmail", this);
  // The field does not take ownership of a validator, so it is also made the validator's parent
  // and the two go away together.
  edtEmail_->setValidator(new EmMinusculas(edtEmail_));
  login->addWidget(Rotulo("Usuário", this), 0, 0);
  login->addWidget(edtUsuario_, 0, 1);
  login->addWidget(Rotulo("Senha", this), 1, 0);
  login->addWidget(edtSenha_, 1, 1);
  login->addWidget(Rotulo("E-mail Padrão", this), 2, 0);
  login->addWidget(edtEmail_, 2, 1);

  auto* agrupamento = new QGroupBox(QStringLiteral("Imprimir os produtos agrupados por"), this);
  agrupamento->setObjectName(QStringLiteral("gbAgrupamento"));
  // Radio buttons exclude one another among children of the same parent. Each pair is therefore
  // created inside its own group box; with the page as the common parent, choosing an order option
  // would clear the grouping option.
  rbGrupo_ = new QRadioButton(QStringLiteral("Grupo"), agrupamento);
  rbGrupo_->setObjectName(QStringLiteral("rbGrupo"));
  rbImpressora_ = new QRadioButton(QStringLiteral("Impressora"), agrupamento);
  rbImpressora_->setObjectName(QStringLiteral("rbImpressora"));
  rbGrupo_->setChecked(true);
  auto* linhaAgrupamento = new QHBoxLayout(agrupamento);
  linhaAgrupamento->addWidget(rbGrupo_);
  linhaAgrupamento->addWidget(rbImpressora_);
  linhaAgrupamento->addStretch(1);

  auto* consulta = new QGroupBox(QStringLiteral("Consultar novos pedidos"), this);
  consulta->setObjectName(QStringLiteral("gbConsulta"));
  seTempo_ = CaixaDeNumero("seTempo", store::kTempoConsultaMinimo, store::kTempoConsultaMaximo,
                           store::kTempoConsultaMinimo, consulta);
  auto* linhaConsulta = new QHBoxLayout(consulta);
  linhaConsulta->addWidget(seTempo_);
  linhaConsulta->addWidget(Rotulo("Segundos", consulta));
  linhaConsulta->addStretch(1);

  auto* pedidos = new QGroupBox(QStringLiteral("Pedido / Delivery"), this);
  pedidos->setObjectName(QStringLiteral("gbPedido"));
  rbAceito_ = new QRadioButton(
      QStringLiteral(
          "Buscar somente aceitos no aplicativo KelmoraPDV  ( na tela Pedido/Delivery )."),
      pedidos);
  rbAceito_->setObjectName(QStringLiteral("rbAceito"));
  rbAguardando_ =
      new QRadioButton(QStringLiteral("Aceitar automaticamente todos os pedidos."), pedidos);
  rbAguardando_->setObjectName(QStringLiteral("rbAguardando"));
  rbAceito_->setChecked(true);
  // Never shown: it follows the pair, and the order cycle reads it.
  cbAceitarPedido_ = new QCheckBox(pedidos);
  cbAceitarPedido_->setObjectName(QStringLiteral("cbAceitarPedido"));
  // A child widget appears together with its parent unless it was hidden explicitly. It is in no
  // layout either, so it takes up no space.
  cbAceitarPedido_->setVisible(false);
  auto* colunaPedidos = new QVBoxLayout(pedidos);
  colunaPedidos->addWidget(rbAceito_);
  colunaPedidos->addWidget(rbAguardando_);

  // The delivery receipt.
  auto* comprovante = new QGroupBox(QStringLiteral("Comprovante Delivery"), this);
  comprovante->setObjectName(QStringLiteral("gbComprovante"));
  cbModelo_ = new QComboBox(comprovante);
  cbModelo_->setObjectName(QStringLiteral("cbModelo"));
  for (const std::string_view modelo : store::kModelosDoRecibo) {
    cbModelo_->addItem(Texto(modelo));
  }
  // Adding the first entry to an empty combo box selects it, so the selection is taken back;
  // otherwise a model nobody chose would look chosen.
  cbModelo_->setCurrentIndex(-1);
  edtImpressora_ = CampoDeTexto("edtImpressora", comprovante);
  SpeedButton1_ = new QToolButton(comprovante);
  SpeedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1_->setText(QStringLiteral("..."));
  SpeedButton1_->setToolTip(QStringLiteral("Escolher entre as impressoras instaladas"));
  // Zero is a valid number of copies and means that no receipt is printed, as the note beside the
  // box says.
  seVia_ = CaixaDeNumero("seVia", 0, kMaximoDasCaixas, 0, comprovante);
  sePulaLinhaRodape_ = CaixaDeNumero("sePulaLinhaRodape", 0, kMaximoDasCaixas, 0, comprovante);
  EdtMensagemRodape_ = CampoDeTexto("EdtMensagemRodape", comprovante);
  EdtMensagemRodape_->setText(QStringLiteral("Obrigado e volte sempre!"));
  auto* grade = new QGridLayout(comprovante);
  grade->addWidget(Rotulo("Modelo", comprovante), 0, 0);
  grade->addWidget(cbModelo_, 0, 1, 1, 2);
  grade->addWidget(Rotulo("Nome da Impressora", comprovante), 1, 0);
  auto* linhaImpressora = new QHBoxLayout;
  linhaImpressora->addWidget(edtImpressora_, 1);
  linhaImpressora->addWidget(SpeedButton1_);
  grade->addLayout(linhaImpressora, 1, 1, 1, 2);
  grade->addWidget(Rotulo("Quantidade de Vias", comprovante), 2, 0);
  grade->addWidget(seVia_, 2, 1);
  auto* obs = Rotulo("Obs : Zero não imprime", comprovante);
  obs->setObjectName(QStringLiteral("lblObsVia"));
  grade->addWidget(obs, 2, 2);
  grade->addWidget(Rotulo("Espaço entre as Vias", comprovante), 3, 0);
  grade->addWidget(sePulaLinhaRodape_, 3, 1);
  grade->addWidget(Rotulo("Mensagem Rodapé", comprovante), 4, 0);
  grade->addWidget(EdtMensagemRodape_, 4, 1, 1, 2);
  grade->setColumnStretch(2, 1);

  btnConfirmarConfiguracao_ = new QPushButton(QStringLiteral("Confirmar"), this);
  btnConfirmarConfiguracao_->setObjectName(QStringLiteral("btnConfirmarConfiguracao"));
  BitBtn7_ = new QPushButton(QStringLiteral("Testar Impressora Grupo"), this);
  BitBtn7_->setObjectName(QStringLiteral("BitBtn7"));
  BitBtn6_ = new QPushButton(QStringLiteral("Limpar Tabelas"), this);
  BitBtn6_->setObjectName(QStringLiteral("BitBtn6"));
  for (QPushButton* botao : {btnConfirmarConfiguracao_, BitBtn7_, BitBtn6_}) {
    botao->setMinimumHeight(36);
    botao->setMinimumWidth(170);
  }

  auto* esquerda = new QVBoxLayout;
  esquerda->addWidget(ajuda);
  esquerda->addLayout(login);
  esquerda->addWidget(agrupamento);
  esquerda->addWidget(consulta);
  esquerda->addStretch(1);
  auto* direita = new QVBoxLayout;
  direita->addWidget(comprovante);
  direita->addWidget(pedidos);
  direita->addStretch(1);
  auto* colunas = new QHBoxLayout;
  colunas->addLayout(esquerda, 1);
  colunas->addSpacing(12);
  colunas->addLayout(direita, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnConfirmarConfiguracao_);
  botoes->addWidget(BitBtn7_);
  botoes->addStretch(1);
  botoes->addWidget(BitBtn6_);
  // Only this layout is created on the page itself. The ones built above without a parent get
  // theirs when they are added to it.
  auto* tudo = new QVBoxLayout(this);
  tudo->addLayout(colunas, 1);
  tudo->addLayout(botoes);

  // The connections come last, when every control exists. The radio buttons use clicked and not
  // toggled, so that filling the controls from the settings does not run the click handlers.
  connect(btnConfirmarConfiguracao_, &QPushButton::clicked, this,
          &AbaConfiguracao::btnConfirmarConfiguracaoClick);
  connect(BitBtn6_, &QPushButton::clicked, this, &AbaConfiguracao::BitBtn6Click);
  connect(BitBtn7_, &QPushButton::clicked, this, &AbaConfiguracao::BitBtn7Click);
  connect(SpeedButton1_, &QToolButton::clicked, this, &AbaConfiguracao::SpeedButton1Click);
  connect(rbAceito_, &QRadioButton::clicked, this, &AbaConfiguracao::rbAceitoClick);
  connect(rbAguardando_, &QRadioButton::clicked, this, &AbaConfiguracao::rbAguardandoClick);
}

// Starts from the last settings shown and overwrites only what has a control here. Starting from
// an empty Configuracao would reset the other fields at each save.
store::Configuracao AbaConfiguracao::LerDosControles() const {
  store::Configuracao c = carregada_;
  // As typed: the engine's check trims, the save does not.
  c.Usuario = Utf8(edtUsuario_->text());
  c.Senha = Utf8(edtSenha_->text());
  c.Email = Utf8(edtEmail_->text());
  c.AgruparPorGrupo = rbGrupo_->isChecked();
  c.TempoConsulta = seTempo_->value();
  c.Modelo = Utf8(cbModelo_->currentText());
  c.Impressora = Utf8(edtImpressora_->text());
  c.Via = seVia_->value();
  c.PulaLinhaRodape = sePulaLinhaRodape_->value();
  c.MensagemRodape = Utf8(EdtMensagemRodape_->text());
  c.SomenteAceitos = rbAceito_->isChecked();
  c.AceitarPedido = cbAceitarPedido_->isChecked();
  return c;
}

// Used for the first load and after a successful save. The copy in `carregada_` is replaced
// together with the controls, so the next read starts from the same settings that are on the
// screen.
void AbaConfiguracao::MostrarNosControles(const store::Configuracao& c) {
  carregada_ = c;
  edtUsuario_->setText(Texto(c.Usuario));
  edtSenha_->setText(Texto(c.Senha));
  edtEmail_->setText(Texto(c.Email));
  // Both buttons have to be set. Qt ignores setChecked(false) on the checked button of an
  // exclusive pair, so when the grouping is by printer the first call changes nothing, and it is
  // the second that checks rbImpressora_ and thereby clears rbGrupo_. The order pair below works
  // the same way.
  rbGrupo_->setChecked(c.AgruparPorGrupo);
  rbImpressora_->setChecked(!c.AgruparPorGrupo);
  // A stored interval outside 30 to 150 (an edited file) shows brought into the range.
  seTempo_->setValue(c.TempoConsulta);
  rbAceito_->setChecked(c.SomenteAceitos);
  rbAguardando_->setChecked(!c.SomenteAceitos);
  // Comes from its own setting and is not worked out from the pair above; a click on either option
  // is what brings it into line with them.
  cbAceitarPedido_->setChecked(c.AceitarPedido);
  edtImpressora_->setText(Texto(c.Impressora));
  // One of the four names exactly, or none (the engine keeps a stored name that is neither as
  // it was, which at start is none).
  cbModelo_->setCurrentIndex(cbModelo_->findText(Texto(c.Modelo), Qt::MatchExactly));
  // The box forces the number into 0 to 9999: a stored -1 shows as 0, and the next confirmation
  // sends that 0 to the engine.
  seVia_->setValue(c.Via);
  EdtMensagemRodape_->setText(Texto(c.MensagemRodape));
  sePulaLinhaRodape_->setValue(c.PulaLinhaRodape);
}

// The first function returns the settings by value, so the page works on its own copy and holds no
// reference into the engine.
void AbaConfiguracao::CarregarDoMotor() {
  PedirAoMotor(
      motor_, this, [](app::Controlador& c) { return c.Configuracoes().Atuais(); },
      [this](const store::Configuracao& atuais) {
        MostrarNosControles(atuais);
        emit ConfiguracaoCarregada();
      });
}

// The values are read once and captured by copy, so what is typed while the save is under way does
// not get into it.
void AbaConfiguracao::btnConfirmarConfiguracaoClick() {
  const store::Configuracao nova = LerDosControles();
  // One save at a time: the button comes back with the engine's answer.
  btnConfirmarConfiguracao_->setEnabled(false);
  PedirAoMotor(
      motor_, this,
      [nova](app::Controlador& c) {
        // Checks the login fields (the message box is the engine's), writes the row and puts
        // the settings into effect.
        const bool salvo = app::Protegido(c.Estado().Impressao(), "InserirAlterar", false,
                                          [&] { return c.Configuracoes().Salvar(nova).salvo; });
        // The settings in force travel back with the result, because the page then shows what the
        // engine holds, which need not be letter for letter what was typed.
        return std::pair<bool, store::Configuracao>(salvo, c.Configuracoes().Atuais());
      },
      [this](const std::pair<bool, store::Configuracao>& resultado) {
        btnConfirmarConfiguracao_->setEnabled(true);
        // After a failed save the controls are left alone, so the operator can correct the entry
        // without typing it all again. GravacaoConcluida is emitted in both cases, and on success
        // it comes after the other two signals.
        if (resultado.first) {
          MostrarNosControles(resultado.second);
          emit ConfiguracaoCarregada();
          emit ConfiguracaoSalva();
        }
        emit GravacaoConcluida(resultado.first);
      });
}

void AbaConfiguracao::BitBtn6Click() {
  // No is the default button, so pressing Enter by habit deletes nothing.
  if (!dialogos_.perguntar(this, QString::fromUtf8(kAvisoDoSistema),
                           QString::fromUtf8(dispatch::kPerguntaLimparTabelas), QMessageBox::No)) {
    return;
  }
  // The engine logs, deletes in one transaction and reports a failure on both logs.
  PedirAoMotor(
      motor_, this, [](app::Controlador& c) { return c.Operador().LimparTabelas(); },
      [this](bool limpas) { emit TabelasLimpas(limpas); });
}

// Ignored while a dialog is open or an earlier request is unanswered. The flag is needed because
// the dialog only exists once the answer has come, so a second click in between would find
// FImpressora_ still empty.
void AbaConfiguracao::BitBtn7Click() {
  if (FImpressora_ || gruposPedidos_) return;
  gruposPedidos_ = true;
  BitBtn7_->setEnabled(false);
  PedirAoMotor(
      motor_, this,
      [](app::Controlador& c) {
        // The groups from the service (on failure RMDGrupo stays as it was, and the engine
        // said why), then the rows as the grid shows them.
        c.Operador().BuscarGrupos();
        const store::RecordSet& grupos = c.Estado().sets.RMDGrupo;
        // The columns are looked up once, before the loop. The cells are then copied into plain
        // rows, so the dialog does not depend on a record set that the engine may load again.
        const std::size_t nome = grupos.IndiceDoCampo("Nome");
        const std::size_t caminho = grupos.IndiceDoCampo("Caminho");
        const std::size_t modelo = grupos.IndiceDoCampo("Modelo");
        std::vector<TFImpressora::Grupo> linhas;
        for (std::size_t i = 0; i < grupos.Quantidade(); ++i) {
          linhas.push_back({Texto(store::ComoTexto(grupos.Celula(i, nome))),
                            Texto(store::ComoTexto(grupos.Celula(i, caminho))),
                            Texto(store::ComoTexto(grupos.Celula(i, modelo)))});
        }
        return linhas;
      },
      [this](const std::vector<TFImpressora::Grupo>& linhas) {
        // The flag and the button are restored before the check below; otherwise its early return
        // would leave the test button disabled for good.
        gruposPedidos_ = false;
        BitBtn7_->setEnabled(true);
        // The printer picker does not look at `gruposPedidos_`, so it may have been opened while
        // the groups were being fetched. It then stays, and the fetched rows are dropped.
        if (FImpressora_) return;
        TFImpressora* dialogo = AbrirDialogo(TFImpressora::Modo::Grupos);
        dialogo->CarregarGrupos(linhas);
      });
}

void AbaConfiguracao::SpeedButton1Click() {
  if (FImpressora_) return;
  AbrirDialogo(TFImpressora::Modo::ImpressorasDoSistema);
}

// The dialog deletes itself when it closes, and the guards let a new one open only when
// FImpressora_ is empty again. Its parent is the top window, not this page.
TFImpressora* AbaConfiguracao::AbrirDialogo(TFImpressora::Modo modo) {
  auto* dialogo = new TFImpressora(motor_, modo, dialogos_.avisar, window());
  dialogo->setAttribute(Qt::WA_DeleteOnClose);
  // The dialog gets the model selected at this moment, whether or not it has been saved.
  dialogo->DefinirModeloDoRecibo(cbModelo_->currentText());
  FImpressora_ = dialogo;
  // Only the picker writes back to the page. The signal comes on acceptance and on cancelling
  // alike, and Qt puts off the deletion on close, so the dialog can still be read here. With a
  // printer name in the field, 0 copies become 1 and 3 stay 3.
  if (modo == TFImpressora::Modo::ImpressorasDoSistema) {
    connect(dialogo, &QDialog::finished, this, [this, dialogo] {
      // "Comprovante Delivery" chose a queue; a receipt printer in the field with zero copies
      // (which prints nothing) gets one. Copies the operator set stay as they are.
      if (!dialogo->Escolhida().isEmpty()) edtImpressora_->setText(dialogo->Escolhida());
      if (!edtImpressora_->text().isEmpty() && seVia_->value() == 0) seVia_->setValue(1);
    });
  }
  // Modal over the window, without waiting here: the engine's answers keep coming.
  dialogo->open();
  // A slot connected directly to this signal runs before the caller goes on, so in group mode it
  // sees the dialog before CarregarGrupos has filled it.
  emit DialogoAberto(dialogo);
  return dialogo;
}

// This handler and the next both copy the state of rbAguardando_, which is already up to date when
// clicked arrives. Choosing rbAceito_ therefore clears the hidden box, and choosing rbAguardando_
// checks it.
void AbaConfiguracao::rbAceitoClick() {
  cbAceitarPedido_->setChecked(rbAguardando_->isChecked());
}

void AbaConfiguracao::rbAguardandoClick() {
  cbAceitarPedido_->setChecked(rbAguardando_->isChecked());
}

}  // namespace kelmora::gui
