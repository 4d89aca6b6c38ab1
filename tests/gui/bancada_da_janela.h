#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <memory>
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
// the program is recorded instead of done.
class BancadaDaJanela {
 public:
  // `encerrarDeVerdade`: ending the program ends the running event loop, as in the program.
  explicit BancadaDaJanela(bool encerrarDeVerdade = false)
      : BancadaDaJanela(std::make_unique<AmbienteDeTeste>(), nullptr,
                        app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0},
                        encerrarDeVerdade) {}
  // On an environment of the test's (the road's simulator and printers), with its options.
  BancadaDaJanela(AmbienteDeTeste& deFora, app::OpcoesDoControlador opcoes)
      : BancadaDaJanela(nullptr, &deFora, std::move(opcoes), false) {}

 private:
  BancadaDaJanela(std::unique_ptr<AmbienteDeTeste> proprio, AmbienteDeTeste* deFora,
                  app::OpcoesDoControlador opcoes, bool encerrarDeVerdade)
      : proprio_(std::move(proprio)), ambiente(deFora != nullptr ? *deFora : *proprio_) {
    Abrir(std::move(opcoes), encerrarDeVerdade);
  }

  void Abrir(app::OpcoesDoControlador opcoes, bool encerrarDeVerdade) {
    const app::DependenciasDoControlador d = ambiente.Dependencias();
    motor = std::make_unique<app::Motor>(
        app::DependenciasDoControlador{d.raiz, d.relogio, d.formatos, d.paginas, console, d.log,
                                       d.logFormulario, d.protecao, d.spooler, d.internet, d.portas,
                                       d.transporte, &console},
        std::move(opcoes));
    gui::TFPrincipalCI::Dialogos dialogos;
    dialogos.perguntar = [this](QWidget*, const QString& titulo, const QString& texto) {
      perguntas.push_back({titulo, texto});
      return resposta;
    };
    if (!encerrarDeVerdade) dialogos.encerrar = [this] { ++encerrado; };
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
  int encerrado = 0;
};

}  // namespace kelmora::testing
