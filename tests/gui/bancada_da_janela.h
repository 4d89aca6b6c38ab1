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

// The window over a real engine thread on a fresh data root, started as on a first run (the
// file is created, the settings view shown). The service address points at a closed port of
// this machine and the polling interval is an hour, so nothing leaves the machine and no
// cycle starts on its own. The exit question is answered by `resposta` and recorded; ending
// the program is recorded instead of done.
class BancadaDaJanela {
 public:
  BancadaDaJanela() {
    const app::DependenciasDoControlador d = ambiente.Dependencias();
    motor = std::make_unique<app::Motor>(
        app::DependenciasDoControlador{d.raiz, d.relogio, d.formatos, d.paginas, console, d.log,
                                       d.logFormulario, d.protecao, d.spooler, d.internet, d.portas,
                                       d.transporte, &console},
        app::OpcoesDoControlador{"https://127.0.0.1:9/api/", std::nullopt, 3600.0});
    gui::TFPrincipalCI::Dialogos dialogos;
    dialogos.perguntar = [this](QWidget*, const QString& titulo, const QString& texto) {
      perguntas.push_back({titulo, texto});
      return resposta;
    };
    dialogos.encerrar = [this] { ++encerrado; };
    janela = std::make_unique<gui::TFPrincipalCI>(*motor, console, std::move(dialogos));
    janela->show();
    motor->Iniciar();
    Sincronizar();
  }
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
  AmbienteDeTeste ambiente;
  gui::ConsoleDaJanela console;
  std::unique_ptr<app::Motor> motor;
  std::unique_ptr<gui::TFPrincipalCI> janela;
  bool resposta = false;
  std::vector<Pergunta> perguntas;
  int encerrado = 0;
};

}  // namespace kelmora::testing
