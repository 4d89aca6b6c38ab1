#pragma once

#include <string>
#include <string_view>

// Printer bytes as the printer log shows them: control bytes by name ("[ESC]", "[LF]"),
// printable ASCII as itself, every other byte as its decimal value in brackets ("[135]").
namespace kelmora::printing {

std::string NomearBytes(std::string_view bytes);
void AnexarBytesNomeados(std::string_view bytes, std::string& saida);

}  // namespace kelmora::printing
