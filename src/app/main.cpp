/*
 * Hands the arguments after the program's name to ExecutarPrograma and returns its result as the
 * exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/executar_programa.h"
#include "platform/saida_padrao_binaria.h"

int main(int argc, char** argv) {
  kelmora::platform::SaidaPadraoBinaria();
  const std::vector<std::string> argumentos(argv + 1, argv + argc);
  return kelmora::app::ExecutarPrograma(argumentos, std::cout, std::cerr);
}
