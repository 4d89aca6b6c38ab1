#include "gui/modo_janela.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <ostream>

#include "app/cli/agendar_tarefa.h"
#include "app/cli/ambiente_do_programa.h"
#include "app/cli/command_line.h"
#include "app/cli/inicio_automatico.h"
#include "app/cli/modo_headless.h"
#include "app/cli/verificar_bibliotecas.h"
#include "app/engine/motor.h"
#include "gui/console_da_janela.h"
#include "gui/f_principal_ci.h"
#include "gui/traducoes.h"
#include "platform/executar_como_administrador.h"
#include "platform/instancia_unica.h"
#include "platform/locais_de_partida.h"
#include "platform/pedido_de_parada.h"

namespace kelmora::gui {

namespace {

const char* const kAjudaJanela =
    "Uso: ControleImpressaoKelmoraPDV [--data-dir PASTA] [--api-url URL] [--ca-file ARQUIVO]\n"
    "                                 [--intervalo S]\n"
    "\n"
    "Abre a janela do controlador: busca, grava, imprime e confirma as comandas e os pedidos a\n"
    "cada intervalo, mostra o status, o log e os alertas, e fica na área de notificação.\n"
    "Sem tela (DISPLAY, WAYLAND_DISPLAY e QT_QPA_PLATFORM vazios), use --headless.\n"
    "\n"
    "  --api-url URL      endereço base do serviço (substitui o de produção ou homologação)\n"
    "  --ca-file ARQUIVO  autoridade certificadora adicional (PEM) para o serviço\n"
    "  --intervalo S      segundos entre ciclos nesta execução (em vez do configurado);\n"
    "                     aceita frações com ponto, como 0.5\n";

#if !defined(_WIN32)
bool Definida(const char* variavel) {
  const char* valor = std::getenv(variavel);
  return valor != nullptr && *valor != '\0';
}
#endif

int Janela(const app::CommandLine& linha, std::istream&, std::ostream&, std::ostream& erro) {
  const auto intervalo = app::SegundosDoIntervalo(linha.Valor("--intervalo"));
  if (linha.Valor("--intervalo") && !intervalo) {
    erro << "--intervalo precisa de um número de segundos de 0.001 em diante (como 30 ou "
            "0.5).\n";
    return 2;
  }
  if (!TemTela()) {
    erro << "Não há tela para abrir a janela do controlador (DISPLAY, WAYLAND_DISPLAY e "
            "QT_QPA_PLATFORM estão vazios).\n"
            "Para executá-lo sem janela:\n"
            "  ControleImpressaoKelmoraPDV --headless [--data-dir PASTA]\n";
    return 2;
  }
  const auto dataDir = linha.Valor("--data-dir");
  const platform::DataRoot raiz = platform::DataRoot::Resolver(
      dataDir ? std::optional<std::filesystem::path>(*dataDir) : std::nullopt);

  static int argc = 1;
  static char nome[] = "ControleImpressaoKelmoraPDV";
  static char* argv[] = {nome, nullptr};
  QApplication aplicacao(argc, argv);
  // Hidden in the notification area the window is no longer "the last window".
  aplicacao.setQuitOnLastWindowClosed(false);
  CarregarTraducoes(aplicacao);

  std::filesystem::create_directories(raiz.PastaPrograma());
  std::unique_ptr<platform::InstanciaUnica> instancia =
      platform::TentarInstanciaUnica(raiz.TravaDoControlador());
  if (!instancia && !raiz.MultiplasInstanciasPermitidas()) {
    QMessageBox::information(nullptr, QStringLiteral("Programa já aberto"),
                             QStringLiteral("Este programa já está aberto."));
    return 1;
  }

  ConsoleDaJanela console;
  app::AmbienteDoPrograma ambiente(raiz);
  app::DependenciasDoControlador dependencias = ambiente.Dependencias(console);
  // The first start from this data root makes the desktop start the window at login.
  app::AgendarInicioAutomatico(raiz, dependencias.log);
  dependencias.vistas = &console;
  app::Motor motor(dependencias,
                   app::OpcoesDoControlador{linha.Valor("--api-url"), linha.Valor("--ca-file"),
                                            intervalo, instancia != nullptr});
  TFPrincipalCI janela(motor, console, {},
                       QString::fromStdWString((raiz.PastaPrograma() / "Janela.ini").wstring()));
  // On Windows the window's creation also writes the runtime libraries it lacks and, at the
  // first start from this program folder, sets up the logon task, whose registration asks for
  // elevation (owned by this window, answered within two minutes). Elsewhere there is no such
  // folder: the autostart entry above does that job.
  if (const auto pasta = platform::PastaDaTarefaDeLogon()) {
    app::VerificarBibliotecas(*pasta);
    app::AgendarTarefa(*pasta, [&janela](const std::filesystem::path& lote) {
      return platform::ExecutarComoAdministrador(
          static_cast<platform::JanelaNativa>(janela.winId()), lote, {}, std::chrono::minutes(2));
    });
  }
  janela.show();
  // SIGTERM or SIGINT (the session ending, a service manager) ends the event loop as the exit
  // actions do, without their question: the engine then stops between two steps.
  platform::InstalarPedidoDeParada();
  QTimer pedidoDeParada;
  QObject::connect(&pedidoDeParada, &QTimer::timeout, [] {
    // exit, not quit: quit would first ask the windows to close, and the main window's close
    // asks the exit question.
    if (platform::AguardarPedidoDeParada(std::chrono::milliseconds(0))) QCoreApplication::exit(0);
  });
  pedidoDeParada.start(250);
  motor.Iniciar();
  const int status = aplicacao.exec();

  // The engine ends after the step it runs; whatever it still hands to the window meanwhile is
  // taken off the queue.
  auto parada = std::async(std::launch::async, [&motor] { motor.Parar(); });
  while (parada.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  return status;
}

}  // namespace

bool TemTela() {
#if defined(_WIN32)
  return true;
#else
  return Definida("DISPLAY") || Definida("WAYLAND_DISPLAY") || Definida("QT_QPA_PLATFORM");
#endif
}

app::Subcomando ModoJanela() {
  return {
      .nome = "",
      .modo = true,
      .uso = "[--data-dir PASTA] [--api-url URL] [--ca-file ARQUIVO] [--intervalo S]",
      .resumo = "abre a janela do controlador (sem tela, use --headless)",
      .ajuda = kAjudaJanela,
      .opcoes = {"--data-dir", "--api-url", "--ca-file", "--intervalo"},
      .sobraPosicional = "Argumento inesperado: {}",
      .acao = Janela,
  };
}

}  // namespace kelmora::gui
