#include <iostream>
#include <string>
#include <vector>

#include "app/cli/executar_programa.h"
#include "gui/modo_janela.h"
#include "platform/saida_padrao_binaria.h"

// The program with its window: a line without a subcommand opens it; every subcommand and
// --headless run as in the build without a window (src/app/main.cpp).
int main(int argc, char** argv) {
  kelmora::platform::SaidaPadraoBinaria();
  const std::vector<std::string> argumentos(argv + 1, argv + argc);
  static const kelmora::app::Subcomando janela = kelmora::gui::ModoJanela();
  return kelmora::app::ExecutarPrograma(argumentos, std::cout, std::cerr, &janela);
}
