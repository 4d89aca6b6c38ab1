#include <asio.hpp>
#include <cstdio>
#include <iostream>
#include <thread>

#include "options.h"
#include "server.h"

// The virtual printer: see options.cpp for what it does and how to drive it.
int main(int argc, char** argv) {
  using namespace kelmora::tools;
  std::string erro;
  const Opcoes opcoes = LerOpcoes(std::vector<std::string>(argv + 1, argv + argc), erro);
  if (!erro.empty()) {
    std::cerr << "virtual_printer: " << erro << "\n\n" << kAjuda;
    return 2;
  }
  if (opcoes.ajuda) {
    std::cout << kAjuda;
    return 0;
  }
  std::unique_ptr<Fonte> fonte = Fonte::Carregar(opcoes.fonte, erro);
  if (!fonte) std::cerr << "virtual_printer: " << erro << "; as imagens sairão sem texto\n";

  const kelmora::platform::CodePageConverter paginas;
  asio::io_context io;
  Servidor servidor(io, opcoes, paginas, fonte.get(), std::cout);
  try {
    servidor.Iniciar();
  } catch (const std::exception& e) {
    std::cerr << "virtual_printer: " << e.what() << "\n";
    return 1;
  }

  asio::signal_set sinais(io, SIGINT, SIGTERM);
  sinais.async_wait([&servidor](const std::error_code& e, int) {
    if (!e) servidor.Encerrar();
  });

  // Commands typed by a technician (or piped by a script) run on the service's thread.
  std::thread([&io, &servidor]() {
    for (std::string linha; std::getline(std::cin, linha);) {
      asio::post(io, [&servidor, linha]() {
        servidor.Comando(linha,
                         [](const std::string& resposta) { std::cout << resposta << std::endl; });
      });
    }
  }).detach();

  io.run();
  std::cout.flush();
  // The command reader may still be blocked on standard input.
  std::_Exit(0);
}
