// The service simulator as a program, for tests, the demo and support technicians:
//   simulador_servico [--porta N] [--http] [--certificados PASTA] [--cenario ARQUIVO]
//                     [--arquivo-porta ARQUIVO] [--gerar-a-cada SEGUNDOS]
// Prints "porta=<n>" and "url=<base address>" once it listens; ends on SIGINT or SIGTERM.
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "service_server.h"

namespace {

using kelmora::simulador::SimuladorServico;

// Returns 2 so that main can pass it straight on as the exit status; a null `erro` prints the
// usage alone.
int Uso(const char* erro) {
  if (erro != nullptr) std::cerr << "simulador_servico: " << erro << "\n";
  std::cerr << "Uso: simulador_servico [--porta N] [--http] [--certificados PASTA]\n"
               "                         [--cenario ARQUIVO] [--arquivo-porta ARQUIVO]\n"
               "                         [--gerar-a-cada SEGUNDOS]\n";
  return 2;
}

}  // namespace

// Reads the options, loads the scenario, starts the server, announces its port and then sleeps
// until a signal. The exit status is 2 for bad options, 1 for an unreadable scenario or a failed
// start, and 0 after a signal.
int main(int argc, char** argv) {
  SimuladorServico::Opcoes opcoes;
  opcoes.pastaCertificado = std::filesystem::current_path() / "certificados";
  std::string cenarioArquivo;
  std::string arquivoPorta;
  int gerarACada = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the option's value and moves i past it, so the loop does not read it as an option.
    // With "--porta 8080" at positions 1 and 2, i becomes 2 and the loop goes on at 3. Null means
    // the option came last.
    auto valor = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--porta") {
      const char* v = valor();
      if (!v) return Uso("--porta precisa de um número");
      // Port 0 lets the system pick a free port, and atoi also gives 0 for text that is not a
      // number.
      opcoes.porta = std::atoi(v);
    } else if (arg == "--http") {
      opcoes.https = false;
    } else if (arg == "--certificados") {
      const char* v = valor();
      if (!v) return Uso("--certificados precisa de uma pasta");
      opcoes.pastaCertificado = v;
    } else if (arg == "--cenario") {
      const char* v = valor();
      if (!v) return Uso("--cenario precisa de um arquivo");
      cenarioArquivo = v;
    } else if (arg == "--arquivo-porta") {
      const char* v = valor();
      if (!v) return Uso("--arquivo-porta precisa de um arquivo");
      arquivoPorta = v;
    } else if (arg == "--gerar-a-cada") {
      const char* v = valor();
      if (!v) return Uso("--gerar-a-cada precisa de segundos");
      gerarACada = std::atoi(v);
    } else {
      return Uso(("opção desconhecida: " + arg).c_str());
    }
  }

  // Without --cenario the simulator starts from an empty object.
  kelmora::api::JsonValue cenario = kelmora::api::JsonValue::Objeto();
  if (!cenarioArquivo.empty()) {
    std::ifstream entrada(cenarioArquivo, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(entrada)),
                            std::istreambuf_iterator<char>());
    auto lido = kelmora::api::LerJson(texto);
    // The stream test catches a file that could not be opened; valid JSON that is not an object,
    // such as a list, is refused too.
    if (!entrada || !lido || !lido->EObjeto()) {
      std::cerr << "simulador_servico: cenário ilegível: " << cenarioArquivo << "\n";
      return 1;
    }
    cenario = std::move(*lido);
  }

  // Signals are taken by this thread only, with sigwait below.
  sigset_t sinais;
  sigemptyset(&sinais);
  sigaddset(&sinais, SIGINT);
  sigaddset(&sinais, SIGTERM);
  // Must come before Iniciar() and the generator thread: new threads inherit the mask, and a
  // signal left unblocked in one of them would end the process without reaching sigwait.
  pthread_sigmask(SIG_BLOCK, &sinais, nullptr);

  SimuladorServico simulador(cenario, opcoes);
  try {
    simulador.Iniciar();
  } catch (const std::exception& e) {
    std::cerr << "simulador_servico: " << e.what() << "\n";
    return 1;
  }
  if (!arquivoPorta.empty()) {
    // A script may be polling for this file. Writing under another name and renaming means it
    // finds either no new file or the complete port number. The unnamed stream is closed at the
    // end of its statement, before the rename.
    const std::string temporario = arquivoPorta + ".tmp";
    std::ofstream(temporario) << simulador.Porta() << "\n";
    std::filesystem::rename(temporario, arquivoPorta);
  }
  // Porta() gives the port actually bound, which matters when 0 was asked for. endl flushes, so a
  // reader on a pipe sees both lines at once.
  std::cout << "porta=" << simulador.Porta() << "\nurl=" << simulador.UrlBase() << std::endl;

  std::thread gerador;
  std::atomic<bool> fim{false};
  if (gerarACada > 0) {
    gerador = std::thread([&] {
      auto proxima = std::chrono::steady_clock::now();
      while (!fim) {
        // Each deadline is added to the previous one, so time spent generating does not
        // accumulate: an interval of 5 aims at 5, 10 and 15 seconds after the start.
        proxima += std::chrono::seconds(gerarACada);
        while (!fim && std::chrono::steady_clock::now() < proxima) {
          // Short naps let the thread notice `fim` within about 100 ms instead of a whole
          // interval.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!fim) simulador.Estado().GerarNovos();
      }
    });
  }
  int sinal = 0;
  sigwait(&sinais, &sinal);
  fim = true;
  // The generator uses the simulator, so it ends before the server is stopped. It is not joinable
  // when no interval was given.
  if (gerador.joinable()) gerador.join();
  simulador.Parar();
  return 0;
}
