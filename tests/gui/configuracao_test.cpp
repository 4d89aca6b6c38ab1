#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>

#include "configuracao_comum.h"
#include "dispatch/limpar_tabelas.h"
#include "store/field_value.h"
#include "support/servico_em_memoria.h"

namespace kelmora::testing {
namespace {

const QString kAviso = QStringLiteral("Aviso do Sistema");
const QString kTeste = QStringLiteral("Teste de Impressão");

// The settings row of APIINTEGRACAO as the engine reads it back from the file.
std::optional<store::RecordSet> LinhaGravada(BancadaDaJanela& b) {
  return b.motor
      ->Executar([](app::Controlador& c) { return c.Estado().configuracaoNoBanco.LerLinha(); })
      .get();
}

int Contar(BancadaDaJanela& b, const std::string& tabela) {
  return b.motor
      ->Executar([tabela](app::Controlador& c) {
        store::RecordSet linhas =
            c.Estado().banco.Preparar("select count(*) from " + tabela).Abrir();
        return static_cast<int>(store::ComoInteiro(linhas.ValorDe(linhas.Campos()[0].nome)));
      })
      .get();
}

// The service in memory that knows the shop: the login and the company.
void ConhecerALoja(ServicoEmMemoria& servico) {
  servico.Responder("pessoa/", R"({"Nome": "Cantina da Nona", "RazaoSocial": "Cantina da Nona Ltda",
                                  "CpfCnpj": "12345678000199", "RgIe": "ISENTO"})");
}

// The login and the rest of a shop's settings typed into the tab.
void Preencher(gui::AbaConfiguracao& aba) {
  Achar<QLineEdit>(&aba, "edtUsuario")->setText(QStringLiteral("cantina"));
  Achar<QLineEdit>(&aba, "edtSenha")->setText(QStringLiteral("s3gredo"));
  QTest::keyClicks(Achar<QLineEdit>(&aba, "edtEmail"), QStringLiteral("Caixa@Cantina.COM"));
}

// The tab as it opens on a first run: where it sits, every control with its caption, range
// and start value, the e-mail in lower case as typed, and the hidden acceptance box following
// the "Pedido / Delivery" pair.
TEST(AbaConfiguracao, ControlsCaptionsRangesAndStartValues) {
  BancadaDaJanela b;
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  ASSERT_NE(aba, nullptr);
  EXPECT_EQ(aba->parentWidget()->objectName(), QStringLiteral("tbConfiguracao"));
  EXPECT_TRUE(aba->isVisible());

  EXPECT_EQ(Achar<QLabel>(aba, "lblAjuda")->text(),
            QStringLiteral("Ajuda : No portal na tela de configuração, acesse a aba API e gere o "
                           "login e senha."));
  auto* usuario = Achar<QLineEdit>(aba, "edtUsuario");
  auto* senha = Achar<QLineEdit>(aba, "edtSenha");
  auto* email = Achar<QLineEdit>(aba, "edtEmail");
  EXPECT_EQ(usuario->text(), QString());
  EXPECT_EQ(senha->text(), QString());
  EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
  EXPECT_EQ(email->text(), QString());
  QStringList rotulos;
  for (QLabel* l : aba->findChildren<QLabel*>())
    rotulos << l->text();
  for (const char* r : {"Usuário", "Senha", "E-mail Padrão", "Segundos", "Modelo",
                        "Nome da Impressora", "Quantidade de Vias", "Obs : Zero não imprime",
                        "Espaço entre as Vias", "Mensagem Rodapé"}) {
    EXPECT_TRUE(rotulos.contains(QString::fromUtf8(r))) << r;
  }
  QStringList grupos;
  for (QGroupBox* g : aba->findChildren<QGroupBox*>())
    grupos << g->title();
  for (const char* g : {"Imprimir os produtos agrupados por", "Consultar novos pedidos",
                        "Comprovante Delivery", "Pedido / Delivery"}) {
    EXPECT_TRUE(grupos.contains(QString::fromUtf8(g))) << g;
  }

  EXPECT_EQ(Achar<QRadioButton>(aba, "rbGrupo")->text(), QStringLiteral("Grupo"));
  EXPECT_TRUE(Achar<QRadioButton>(aba, "rbGrupo")->isChecked());
  EXPECT_EQ(Achar<QRadioButton>(aba, "rbImpressora")->text(), QStringLiteral("Impressora"));
  EXPECT_FALSE(Achar<QRadioButton>(aba, "rbImpressora")->isChecked());

  auto* tempo = Achar<QSpinBox>(aba, "seTempo");
  EXPECT_EQ(tempo->minimum(), 30);
  EXPECT_EQ(tempo->maximum(), 150);
  EXPECT_EQ(tempo->singleStep(), 1);
  EXPECT_EQ(tempo->value(), 30);

  auto* modelo = Achar<QComboBox>(aba, "cbModelo");
  QStringList itens;
  for (int i = 0; i < modelo->count(); ++i)
    itens << modelo->itemText(i);
  EXPECT_EQ(itens, (QStringList{QStringLiteral("Bematech"), QStringLiteral("Epson"),
                                QStringLiteral("Elgin"), QStringLiteral("Sweda")}));
  EXPECT_EQ(modelo->currentIndex(), -1);
  EXPECT_EQ(modelo->currentText(), QString());

  EXPECT_EQ(Achar<QLineEdit>(aba, "edtImpressora")->text(), QString());
  EXPECT_NE(Achar<QToolButton>(aba, "SpeedButton1"), nullptr);
  EXPECT_EQ(Achar<QSpinBox>(aba, "seVia")->value(), 0);
  EXPECT_EQ(Achar<QSpinBox>(aba, "seVia")->minimum(), 0);
  EXPECT_EQ(Achar<QSpinBox>(aba, "sePulaLinhaRodape")->value(), 0);
  EXPECT_EQ(Achar<QLineEdit>(aba, "EdtMensagemRodape")->text(),
            QStringLiteral("Obrigado e volte sempre!"));

  auto* aceito = Achar<QRadioButton>(aba, "rbAceito");
  auto* aguardando = Achar<QRadioButton>(aba, "rbAguardando");
  auto* aceitar = Achar<QCheckBox>(aba, "cbAceitarPedido");
  EXPECT_EQ(aceito->text(),
            QStringLiteral(
                "Buscar somente aceitos no aplicativo KelmoraPDV  ( na tela Pedido/Delivery )."));
  EXPECT_EQ(aguardando->text(), QStringLiteral("Aceitar automaticamente todos os pedidos."));
  EXPECT_TRUE(aceito->isChecked());
  EXPECT_FALSE(aceitar->isChecked());
  EXPECT_FALSE(aceitar->isVisible());

  EXPECT_EQ(Achar<QPushButton>(aba, "btnConfirmarConfiguracao")->text(),
            QStringLiteral("Confirmar"));
  EXPECT_EQ(Achar<QPushButton>(aba, "BitBtn7")->text(), QStringLiteral("Testar Impressora Grupo"));
  EXPECT_EQ(Achar<QPushButton>(aba, "BitBtn6")->text(), QStringLiteral("Limpar Tabelas"));

  // Typed (and pasted) text turns to lower case as it comes in.
  QTest::keyClicks(email, QStringLiteral("Caixa@Cantina.COM.br"));
  EXPECT_EQ(email->text(), QStringLiteral("caixa@cantina.com.br"));

  // Either radio button of the pair sets the hidden box to whether "Aceitar" is checked.
  QTest::mouseClick(aguardando, Qt::LeftButton);
  EXPECT_TRUE(aguardando->isChecked());
  EXPECT_TRUE(aceitar->isChecked());
  QTest::mouseClick(aceito, Qt::LeftButton);
  EXPECT_FALSE(aceitar->isChecked());
  aguardando->click();
  aguardando->click();
  EXPECT_TRUE(aceitar->isChecked());
}

// The engine's one validation: the first empty login field (blanks count as empty) stops the
// save with its message box, and nothing is written nor switched on.
TEST(AbaConfiguracao, EmptyLoginFieldsAreRefusedWithTheirMessageAndNothingWritten) {
  struct Caso {
    const char* usuario;
    const char* senha;
    const char* email;
    const char* mensagem;
  };
  const Caso casos[] = {
      {"   ", "s3gredo", "caixa@cantina.com",
       "Campo Obrigatório : Informe o Usuário do KelmoraPDV."},
      {"", "", "", "Campo Obrigatório : Informe o Usuário do KelmoraPDV."},
      {"cantina", "  ", "caixa@cantina.com", "Campo Obrigatório : Informe o Senha do KelmoraPDV."},
      {"cantina", "s3gredo", "",
       "Campo Obrigatório : Informe um E-mail padrão cadastrado no KelmoraPDV."},
      {"cantina", "s3gredo", "   ",
       "Campo Obrigatório : Informe um E-mail padrão cadastrado no KelmoraPDV."},
  };
  BancadaDaJanela b;
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  auto* confirmar = Achar<QPushButton>(aba, "btnConfirmarConfiguracao");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mensagem);
    Achar<QLineEdit>(aba, "edtUsuario")->setText(QString::fromUtf8(c.usuario));
    Achar<QLineEdit>(aba, "edtSenha")->setText(QString::fromUtf8(c.senha));
    Achar<QLineEdit>(aba, "edtEmail")->setText(QString::fromUtf8(c.email));
    QTest::mouseClick(confirmar, Qt::LeftButton);
    b.Sincronizar();
    EXPECT_EQ(CaixasAbertas(b, kAviso), QStringList{QString::fromUtf8(c.mensagem)});
    EXPECT_TRUE(confirmar->isEnabled());
    EXPECT_FALSE(LinhaGravada(b).has_value());
    EXPECT_FALSE(b.Consultando());
    EXPECT_TRUE(b.Log("InserirAlterar").empty());
    // What was typed stays.
    EXPECT_EQ(Achar<QLineEdit>(aba, "edtUsuario")->text(), QString::fromUtf8(c.usuario));
  }
}

// "Confirmar" with every control set: the row the engine wrote (password protected), polling
// on with the new interval at once, and the next run's tab showing what was saved.
TEST(AbaConfiguracao, ConfirmarWritesTheRowSwitchesPollingOnAndTheNextRunLoadsIt) {
  ServicoEmMemoria servico;
  ConhecerALoja(servico);
  AmbienteDeTeste ambiente;
  const app::OpcoesDoControlador opcoes{ServicoEmMemoria::kEndereco, std::nullopt, std::nullopt};
  {
    BancadaDaJanela b(ambiente, opcoes, nullptr, &servico);
    gui::AbaConfiguracao* aba = b.janela->Configuracao();
    Preencher(*aba);
    QTest::mouseClick(Achar<QRadioButton>(aba, "rbImpressora"), Qt::LeftButton);
    Achar<QSpinBox>(aba, "seTempo")->setValue(45);
    Achar<QComboBox>(aba, "cbModelo")->setCurrentIndex(2);
    Achar<QLineEdit>(aba, "edtImpressora")->setText(QStringLiteral("TCP:127.0.0.1:9100"));
    Achar<QSpinBox>(aba, "seVia")->setValue(2);
    Achar<QSpinBox>(aba, "sePulaLinhaRodape")->setValue(3);
    Achar<QLineEdit>(aba, "EdtMensagemRodape")->setText(QStringLiteral("Volte logo!"));
    QTest::mouseClick(Achar<QRadioButton>(aba, "rbAguardando"), Qt::LeftButton);
    ASSERT_FALSE(b.Consultando());

    QTest::mouseClick(Achar<QPushButton>(aba, "btnConfirmarConfiguracao"), Qt::LeftButton);
    b.Sincronizar();
    // The company fetched with the new login greets the first configuration.
    EXPECT_EQ(CaixasAbertas(b, kAviso),
              QStringList{QStringLiteral("Cantina da Nona configurada com sucesso.")});
    EXPECT_EQ(b.janela->LabelEmpresa()->text(), QStringLiteral("Cantina da Nona"));

    const std::optional<store::RecordSet> linha = LinhaGravada(b);
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->Inteiro("CODIGOAPIINTEGRACAO"), 1);
    EXPECT_EQ(linha->Texto("USUARIO"), "cantina");
    EXPECT_NE(linha->Texto("SENHA"), "s3gredo");  // stored protected
    EXPECT_FALSE(linha->Texto("SENHA").empty());
    EXPECT_EQ(linha->Texto("EMAIL"), "caixa@cantina.com");
    EXPECT_EQ(linha->Texto("IMPRESSAO"), "I");
    EXPECT_EQ(linha->Inteiro("TEMPO_CONSULTA"), 45);
    EXPECT_EQ(linha->Texto("SITUACAO_PEDIDO"), "AGUARDANDO");
    EXPECT_EQ(linha->Inteiro("ACEITA_PEDIDO"), 1);
    EXPECT_EQ(linha->Texto("IMPRESSORA"), "TCP:127.0.0.1:9100");
    EXPECT_EQ(linha->Texto("MODELO"), "Elgin");
    EXPECT_EQ(linha->Inteiro("VIA"), 2);
    EXPECT_EQ(linha->Inteiro("PULALINHARODAPE"), 3);
    EXPECT_EQ(linha->Texto("MENSAGEMRODAPE"), "Volte logo!");
    EXPECT_EQ(b.Log("InserirAlterar"), (std::vector<std::string>{"Inicio", "Fim"}));

    // Polling on at once, every 45 s; the delayed hide is on.
    EXPECT_TRUE(b.Consultando());
    EXPECT_EQ(
        b.motor->Executar([](app::Controlador& c) { return c.Interruptor().Intervalo(); }).get(),
        std::chrono::milliseconds(45000));
    EXPECT_TRUE(b.janela->TimerMinimiza().isActive());
    // The password was sent as typed.
    ASSERT_FALSE(servico.Para("autenticar").empty());
    EXPECT_NE(servico.Para("autenticar").back().corpo.find("s3gredo"), std::string::npos);
  }

  // The next run: the start-up loads the row, and the tab shows it.
  BancadaDaJanela b(ambiente, opcoes, nullptr, &servico);
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  EXPECT_EQ(Achar<QLineEdit>(aba, "edtUsuario")->text(), QStringLiteral("cantina"));
  EXPECT_EQ(Achar<QLineEdit>(aba, "edtSenha")->text(), QStringLiteral("s3gredo"));
  EXPECT_EQ(Achar<QLineEdit>(aba, "edtEmail")->text(), QStringLiteral("caixa@cantina.com"));
  EXPECT_TRUE(Achar<QRadioButton>(aba, "rbImpressora")->isChecked());
  EXPECT_EQ(Achar<QSpinBox>(aba, "seTempo")->value(), 45);
  EXPECT_EQ(Achar<QComboBox>(aba, "cbModelo")->currentText(), QStringLiteral("Elgin"));
  EXPECT_EQ(Achar<QLineEdit>(aba, "edtImpressora")->text(), QStringLiteral("TCP:127.0.0.1:9100"));
  EXPECT_EQ(Achar<QSpinBox>(aba, "seVia")->value(), 2);
  EXPECT_EQ(Achar<QSpinBox>(aba, "sePulaLinhaRodape")->value(), 3);
  EXPECT_EQ(Achar<QLineEdit>(aba, "EdtMensagemRodape")->text(), QStringLiteral("Volte logo!"));
  EXPECT_TRUE(Achar<QRadioButton>(aba, "rbAguardando")->isChecked());
  EXPECT_TRUE(Achar<QCheckBox>(aba, "cbAceitarPedido")->isChecked());
}

// The first configuration as the operator lives it, on a desktop with a notification area: the
// greeting is modal to the window and keeps it in view; closed, the window hides 3 s later;
// "Exibir" brings it back with nothing modal over it, the side bar answers, and a second save
// greets no more.
TEST(AbaConfiguracao, FirstConfigurationGreetsOnceHidesAfterTheGreetingAndComesBack) {
  ServicoEmMemoria servico;
  ConhecerALoja(servico);
  AmbienteDeTeste ambiente;
  const app::OpcoesDoControlador opcoes{ServicoEmMemoria::kEndereco, std::nullopt, std::nullopt};
  BancadaDaJanela b(ambiente, opcoes, nullptr, &servico, true);
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  auto* confirmar = Achar<QPushButton>(aba, "btnConfirmarConfiguracao");
  Preencher(*aba);
  QTest::mouseClick(confirmar, Qt::LeftButton);
  b.Sincronizar();
  QList<QMessageBox*> caixas = b.janela->MensagensAbertas();
  ASSERT_EQ(caixas.size(), 1);
  EXPECT_EQ(caixas[0]->text(), QStringLiteral("Cantina da Nona configurada com sucesso."));
  EXPECT_EQ(caixas[0]->windowModality(), Qt::WindowModal);

  // The 3 s run out while the greeting is open: the window stays.
  b.janela->TimerMinimizaTimer();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->isVisible());
  caixas[0]->accept();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->TimerMinimiza().isActive());
  b.janela->TimerMinimizaTimer();
  b.Sincronizar();
  EXPECT_FALSE(b.janela->isVisible());

  b.janela->Exibit1Click();
  b.Sincronizar();
  EXPECT_TRUE(b.janela->isVisible());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  QTest::mouseClick(b.janela->Botao(QStringLiteral("imgComanda")), Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(b.janela->Titulo(), QStringLiteral("Comandas Pendentes"));

  b.janela->Botao(QStringLiteral("imgConfiguracao"))->click();
  b.Sincronizar();
  QTest::mouseClick(confirmar, Qt::LeftButton);
  b.Sincronizar();
  EXPECT_TRUE(b.janela->MensagensAbertas().isEmpty());
}

// A stored model outside the four names (an edited file) selects none, and saving stores the
// empty text.
TEST(AbaConfiguracao, AModelNamedInAnotherCaseSelectsNoneAndSavesEmpty) {
  ServicoEmMemoria servico;
  ConhecerALoja(servico);
  AmbienteDeTeste ambiente;
  const app::OpcoesDoControlador opcoes{ServicoEmMemoria::kEndereco, std::nullopt, std::nullopt};
  {
    BancadaDaJanela b(ambiente, opcoes, nullptr, &servico);
    Preencher(*b.janela->Configuracao());
    Achar<QComboBox>(b.janela->Configuracao(), "cbModelo")->setCurrentIndex(1);
    QTest::mouseClick(Achar<QPushButton>(b.janela->Configuracao(), "btnConfirmarConfiguracao"),
                      Qt::LeftButton);
    b.Sincronizar();
    ASSERT_EQ(LinhaGravada(b)->Texto("MODELO"), "Epson");
    b.motor
        ->Executar([](app::Controlador& c) {
          c.Estado().banco.Executar("update APIINTEGRACAO set MODELO='epson'");
        })
        .get();
  }
  BancadaDaJanela b(ambiente, opcoes, nullptr, &servico);
  auto* modelo = Achar<QComboBox>(b.janela->Configuracao(), "cbModelo");
  EXPECT_EQ(modelo->currentIndex(), -1);
  QTest::mouseClick(Achar<QPushButton>(b.janela->Configuracao(), "btnConfirmarConfiguracao"),
                    Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(LinhaGravada(b)->Texto("MODELO"), "");
}

// "Limpar Tabelas" asks first, with No as the default button: the default deletes nothing,
// Yes empties the five tables and keeps the settings and the comanda add-ons.
TEST(AbaConfiguracao, LimparTabelasAnsweredWithTheDefaultDeletesNothingYesDeletes) {
  BancadaDaJanela b;
  const char* const tabelas[] = {"COMANDA",       "COMANDAPRODUTO",   "PEDIDO",
                                 "PEDIDOPRODUTO", "PEDIDOSUBPRODUTO", "COMANDASUBPRODUTO"};
  b.motor
      ->Executar([&tabelas](app::Controlador& c) {
        for (const char* tabela : tabelas) {
          c.Estado().banco.Executar(std::string("insert into ") + tabela + " default values");
        }
      })
      .get();
  const auto contagens = [&] {
    std::vector<int> n;
    for (const char* tabela : tabelas)
      n.push_back(Contar(b, tabela));
    return n;
  };
  ASSERT_EQ(contagens(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  auto* limpar = Achar<QPushButton>(b.janela->Configuracao(), "BitBtn6");
  int limpezas = 0;
  QObject::connect(b.janela->Configuracao(), &gui::AbaConfiguracao::TabelasLimpas,
                   [&limpezas](bool limpas) { limpezas += limpas ? 1 : 100; });

  QTest::mouseClick(limpar, Qt::LeftButton);  // answered with the default button
  b.Sincronizar();
  ASSERT_EQ(b.perguntasDaConfiguracao.size(), 1u);
  EXPECT_EQ(b.perguntasDaConfiguracao[0].titulo, kAviso);
  EXPECT_EQ(b.perguntasDaConfiguracao[0].texto,
            QStringLiteral("Deseja excluir os registros de pedidos? Pode acarretar reimpressões."));
  EXPECT_EQ(b.perguntasDaConfiguracao[0].padrao, QMessageBox::No);
  EXPECT_EQ(contagens(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(b.Log("Limpa Tabelas").empty());
  EXPECT_EQ(limpezas, 0);

  b.respostaDaConfiguracao = true;
  QTest::mouseClick(limpar, Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(b.perguntasDaConfiguracao.size(), 2u);
  EXPECT_EQ(contagens(), (std::vector<int>{0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(b.Log("Limpa Tabelas"),
            (std::vector<std::string>{"Excluindo Registro das tabelas", "Concluido"}));
  EXPECT_EQ(limpezas, 1);
}

// The question on the screen as the program asks it: Enter takes the default button, No.
TEST(AbaConfiguracao, TheRealLimparTabelasQuestionDefaultsToNo) {
  BancadaDaJanela b;
  b.motor
      ->Executar([](app::Controlador& c) {
        c.Estado().banco.Executar("insert into COMANDA default values");
      })
      .get();
  // The tab with the program's own message boxes.
  gui::AbaConfiguracao aba(*b.motor);
  QString titulo;
  QString texto;
  bool padraoNao = false;
  int tentativas = 0;
  QTimer procurar;
  QObject::connect(&procurar, &QTimer::timeout, [&] {
    auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (caixa == nullptr) {
      if (++tentativas > 500) procurar.stop();
      return;
    }
    procurar.stop();
    titulo = caixa->windowTitle();
    texto = caixa->text();
    padraoNao = caixa->defaultButton() == caixa->button(QMessageBox::No);
    QTest::keyClick(caixa, Qt::Key_Return);
  });
  procurar.start(10);
  aba.BitBtn6Click();  // returns once the box is answered
  b.Sincronizar();
  EXPECT_EQ(titulo, kAviso);
  EXPECT_EQ(texto, QString::fromUtf8(dispatch::kPerguntaLimparTabelas));
  EXPECT_TRUE(padraoNao);
  EXPECT_EQ(Contar(b, "COMANDA"), 1);
  EXPECT_TRUE(b.Log("Limpa Tabelas").empty());
}

// The picker: the system's queues listed with the group panel hidden; "Comprovante Delivery"
// writes the chosen one as "RAW:" and its name (a network printer without its server); the
// copies the operator set (3) stay, and only "zero" (which prints nothing) becomes 1 once a
// printer is in the field. Nothing selected stops with a message.
TEST(FImpressora, PickerWritesTheChosenQueueAndKeepsTheCopiesUnlessZero) {
  FilasInstaladas filas({"Caixa", "\\\\CAIXA\\ELGIN I9", "Cozinha"});
  BancadaDaJanela b(app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0},
                    &filas, nullptr);
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  auto* via = Achar<QSpinBox>(aba, "seVia");
  auto* impressora = Achar<QLineEdit>(aba, "edtImpressora");
  via->setValue(3);

  QTest::mouseClick(Achar<QToolButton>(aba, "SpeedButton1"), Qt::LeftButton);
  b.Sincronizar();
  gui::TFImpressora* dialogo = aba->DialogoDeImpressora();
  ASSERT_NE(dialogo, nullptr);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_TRUE(dialogo->isModal());
  EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Impressora"));
  EXPECT_TRUE(dialogo->PainelDoSistema()->isVisible());
  EXPECT_FALSE(dialogo->PainelDeGrupos()->isVisible());
  EXPECT_EQ(Listadas(*dialogo),
            (QStringList{QStringLiteral("Caixa"), QStringLiteral("\\\\CAIXA\\ELGIN I9"),
                         QStringLiteral("Cozinha")}));
  // Listed again on activation, each once.
  dialogo->ListarImpressoras();
  b.Sincronizar();
  EXPECT_EQ(Listadas(*dialogo).size(), 3);

  auto* comprovante = Achar<QPushButton>(dialogo, "btnComprovante");
  EXPECT_EQ(comprovante->text(), QStringLiteral("Comprovante Delivery"));
  EXPECT_EQ(Achar<QPushButton>(dialogo, "btnTestar")->text(), QStringLiteral("Testar Impressão"));
  QTest::mouseClick(comprovante, Qt::LeftButton);
  ASSERT_EQ(b.avisos.size(), 1u);
  EXPECT_TRUE(dialogo->isVisible());
  EXPECT_EQ(via->value(), 3);

  dialogo->ListaDeImpressoras()->setCurrentRow(1);
  QTest::mouseClick(comprovante, Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(aba->DialogoDeImpressora(), nullptr);
  EXPECT_EQ(impressora->text(), QStringLiteral("RAW:ELGIN I9"));
  EXPECT_EQ(via->value(), 3);

  // Closed without a choice: the field keeps its printer; zero copies become one.
  via->setValue(0);
  aba->SpeedButton1Click();
  b.Sincronizar();
  ASSERT_NE(aba->DialogoDeImpressora(), nullptr);
  aba->DialogoDeImpressora()->reject();
  b.Sincronizar();
  EXPECT_EQ(impressora->text(), QStringLiteral("RAW:ELGIN I9"));
  EXPECT_EQ(via->value(), 1);
}

// "Testar Impressora Grupo": the groups from the service in the grid (the printer panel
// hidden), the test page on the selected group's printer with its model, the engine's two
// message boxes, and "Fechar".
TEST(FImpressora, GroupPanelListsTheServicesGroupsAndTestsTheSelectedOne) {
  ServicoEmMemoria servico;
  ConhecerALoja(servico);
  servico.Responder("produto/grupo", R"({"Dados": [
      {"CodigoComanda": 1, "Nome": "Cozinha", "Caminho": "TCP:127.0.0.1:9", "Modelo": "Epson"},
      {"CodigoComanda": 2, "Nome": "Bar", "Caminho": "TCP:127.0.0.1:9", "Modelo": "Daruma"}]})");
  BancadaDaJanela b(app::OpcoesDoControlador{ServicoEmMemoria::kEndereco, std::nullopt, 3600.0},
                    nullptr, &servico);
  gui::AbaConfiguracao* aba = b.janela->Configuracao();
  Preencher(*aba);
  QTest::mouseClick(Achar<QPushButton>(aba, "btnConfirmarConfiguracao"), Qt::LeftButton);
  b.Sincronizar();
  ASSERT_TRUE(LinhaGravada(b).has_value());
  CaixasAbertas(b, kAviso);

  QTest::mouseClick(Achar<QPushButton>(aba, "BitBtn7"), Qt::LeftButton);
  b.Sincronizar();
  gui::TFImpressora* dialogo = aba->DialogoDeImpressora();
  ASSERT_NE(dialogo, nullptr);
  EXPECT_EQ(dialogo->ModoDoDialogo(), gui::TFImpressora::Modo::Grupos);
  EXPECT_TRUE(dialogo->PainelDeGrupos()->isVisible());
  EXPECT_FALSE(dialogo->PainelDoSistema()->isVisible());
  QTableWidget* grade = dialogo->GradeDeGrupos();
  ASSERT_EQ(grade->rowCount(), 2);
  EXPECT_EQ(grade->horizontalHeaderItem(0)->text(), QStringLiteral("Nome"));
  EXPECT_EQ(grade->horizontalHeaderItem(1)->text(), QStringLiteral("Caminho"));
  EXPECT_EQ(grade->horizontalHeaderItem(2)->text(), QStringLiteral("Modelo"));
  EXPECT_EQ(grade->item(1, 0)->text(), QStringLiteral("Bar"));
  EXPECT_EQ(grade->item(1, 1)->text(), QStringLiteral("TCP:127.0.0.1:9"));
  EXPECT_EQ(grade->item(1, 2)->text(), QStringLiteral("Daruma"));
  EXPECT_EQ(grade->currentRow(), 0);

  // A model outside the table prints nothing: the operator must look at the printer.
  grade->setCurrentCell(1, 0);
  auto* testar = Achar<QPushButton>(dialogo, "btnTestarGrupo");
  QTest::mouseClick(testar, Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(CaixasAbertas(b, kTeste),
            QStringList{QStringLiteral(
                "Verifique se saiu a impressão na impressora : TCP:127.0.0.1:9\r\nModelo : "
                "Daruma\r\n")});

  // A printer that refuses: the failure box with the connection's error.
  grade->setCurrentCell(0, 0);
  QTest::mouseClick(testar, Qt::LeftButton);
  b.Sincronizar();
  const QStringList falha = CaixasAbertas(b, kTeste);
  ASSERT_EQ(falha.size(), 1);
  EXPECT_TRUE(falha[0].startsWith(
      QStringLiteral("Impressão Grupo Teste\r\nImpressora : TCP:127.0.0.1:9\r\nModelo : "
                     "Epson\r\nErro : ")))
      << falha[0].toStdString();
  EXPECT_FALSE(falha[0].contains(QStringLiteral("Erro : \r\n"))) << falha[0].toStdString();
  EXPECT_TRUE(testar->isEnabled());

  QTest::mouseClick(Achar<QPushButton>(dialogo, "btnFechar"), Qt::LeftButton);
  b.Sincronizar();
  EXPECT_EQ(aba->DialogoDeImpressora(), nullptr);
}

}  // namespace
}  // namespace kelmora::testing
