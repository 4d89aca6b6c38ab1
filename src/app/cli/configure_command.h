#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kelmora::app {

// `configurar`: validates and saves the settings row as the settings view's "Confirmar" does,
// then fetches the company with the new login. The password comes from standard input.
// Exit status 0 when the settings were saved.
int ExecutarConfigurar(const std::vector<std::string>& argumentos, std::istream& entrada,
                       std::ostream& saida, std::ostream& erro);

extern const char* const kAjudaConfigurar;

}  // namespace kelmora::app
