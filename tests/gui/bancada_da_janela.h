#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/motor.h"
#include "gui/console_da_janela.h"
#include "gui/f_principal_ci.h"
#include "support/ambiente_de_teste.h"

namespace kelmora::testing {

// The one application object of a test program (offscreen: QT_QPA_PLATFORM from ctest). It is
// made before the first test and destroyed after the last, before the program's own statics go
// (aplicacao_de_teste.cpp).
QApplication& AplicacaoDeTeste();

// The window over a real engine thread, started as on a first run (the file is created, the
// settings view shown). By default on a fresh data root, with the service address at a closed
// port of this machine and a polling interval of an hour, so nothing leaves the machine and no
// cycle starts on its own. The exit question is answered by `resposta` and recorded; ending
// the program is recorded instead of done. The settings tab's questions are recorded and
// answered by `respostaDaConfiguracao` (their default button while it is unset), its messages
// recorded in `avisos`. No spooler and the system's HTTP transport, unless the test gives its
// own.
class BancadaDaJanela {
 public:
  // `encerrarDeVerdade`: ending the program ends the running event loop, as in the program.
  explicit BancadaDaJanela(bool encerrarDeVerdade = false)
      : BancadaDaJanela(std::make_unique<AmbienteDeTeste>(), nullptr,
                        app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0},
                        encerrarDeVerdade) {}
  // As on a desktop with a notification area: the window hides into it.
  struct ComAreaDeNotificacao {};
  explicit BancadaDaJanela(ComAreaDeNotificacao)
      : BancadaDaJanela(std::make_unique<AmbienteDeTeste>(), nullptr,
                        app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0},
                        false, nullptr, nullptr, true) {}
  // On an environment of the test's (the road's simulator and printers), with its options.
  BancadaDaJanela(AmbienteDeTeste& deFora, app::OpcoesDoControlador opcoes,
                  platform::Spooler* spooler = nullptr, api::TransporteHttp* transporte = nullptr,
                  std::optional<bool> areaDeNotificacao = std::nullopt)
      : BancadaDaJanela(nullptr, &deFora, std::move(opcoes), false, spooler, transporte,
                        areaDeNotificacao) {}
  // On a fresh data root, with these options and the test's spooler and HTTP transport (either
  // may be null).
  BancadaDaJanela(app::OpcoesDoControlador opcoes, platform::Spooler* spooler,
                  api::TransporteHttp* transporte)
      : BancadaDaJanela(std::make_unique<AmbienteDeTeste>(), nullptr, std::move(opcoes), false,
                        spooler, transporte) {}

 private:
  BancadaDaJanela(std::unique_ptr<AmbienteDeTeste> proprio, AmbienteDeTeste* deFora,
                  app::OpcoesDoControlador opcoes, bool encerrarDeVerdade,
                  platform::Spooler* spooler = nullptr, api::TransporteHttp* transporte = nullptr,
                  std::optional<bool> areaDeNotificacao = std::nullopt)
      : proprio_(std::move(proprio)), ambiente(deFora != nullptr ? *deFora : *proprio_) {
    Abrir(std::move(opcoes), encerrarDeVerdade, spooler, transporte, areaDeNotificacao);
  }

  void Abrir(app::OpcoesDoControlador opcoes, bool encerrarDeVerdade, platform::Spooler* spooler,
             api::TransporteHttp* transporte, std::optional<bool> areaDeNotificacao) {
    const app::DependenciasDoControlador d = ambiente.Dependencias();
    motor = std::make_unique<app::Motor>(
        app::DependenciasDoControlador{
            d.raiz, d.relogio, d.formatos, d.paginas, console, d.log, d.logFormulario, d.protecao,
            spooler != nullptr ? spooler : d.spooler, d.internet, d.portas,
            transporte != nullptr ? transporte : d.transporte, &console},
        std::move(opcoes));
    gui::TFPrincipalCI::Dialogos dialogos;
    dialogos.perguntar = [this](QWidget*, const QString& titulo, const QString& texto) {
      perguntas.push_back({titulo, texto});
      return resposta;
    };
    if (!encerrarDeVerdade) dialogos.encerrar = [this] { ++encerrado; };
    dialogos.configuracao.perguntar = [this](QWidget*, const QString& titulo, const QString& texto,
                                             QMessageBox::StandardButton padrao) {
      perguntasDaConfiguracao.push_back({titulo, texto, padrao});
      return respostaDaConfiguracao.value_or(padrao == QMessageBox::Yes);
    };
    dialogos.configuracao.avisar = [this](QWidget*, const QString& titulo, const QString& texto) {
      avisos.push_back({titulo, texto});
    };
    dialogos.areaDeNotificacao = areaDeNotificacao;
    janela = std::make_unique<gui::TFPrincipalCI>(*motor, console, std::move(dialogos));
    janela->show();
    motor->Iniciar();
    Sincronizar();
  }

 public:
  ~BancadaDaJanela() {
    // The engine goes first: its commands still refer to the window.
    motor->Parar();
    janela.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Lets everything posted so far happen: the engine runs what the window gave it, the window
  // takes what the engine said (twice, for an answer that posts again).
  void Sincronizar() {
    for (int vez = 0; vez < 2; ++vez) {
      motor->Executar([](app::Controlador&) {}).get();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  bool Consultando() {
    return motor->Executar([](app::Controlador& c) { return c.Interruptor().Ligado(); }).get();
  }

  // The activity log's messages under `passo`, read on the engine thread that writes them.
  std::vector<std::string> Log(const std::string& passo) {
    return motor
        ->Executar([this, passo](app::Controlador&) { return ambiente.log.Mensagens(passo); })
        .get();
  }

  struct Pergunta {
    QString titulo;
    QString texto;
  };
  struct PerguntaDaConfiguracao {
    QString titulo;
    QString texto;
    QMessageBox::StandardButton padrao;
  };

  // First: the console below is a Qt object.
  QApplication& aplicacao = AplicacaoDeTeste();

 private:
  std::unique_ptr<AmbienteDeTeste> proprio_;

 public:
  AmbienteDeTeste& ambiente;
  gui::ConsoleDaJanela console;
  std::unique_ptr<app::Motor> motor;
  std::unique_ptr<gui::TFPrincipalCI> janela;
  bool resposta = false;
  std::vector<Pergunta> perguntas;
  std::optional<bool> respostaDaConfiguracao;
  std::vector<PerguntaDaConfiguracao> perguntasDaConfiguracao;
  std::vector<Pergunta> avisos;
  int encerrado = 0;
};

}  // namespace kelmora::testing
