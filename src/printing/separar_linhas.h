#pragma once

#include <string>
#include <string_view>
#include <vector>

// Ticket files as lines: CR LF, a lone CR or a lone LF ends a line, and a line end at the very
// end adds no empty line. Joining puts CR LF after every line, so a file read and joined
// again always ends with CR LF.
namespace kelmora::printing {

std::vector<std::string> SepararLinhas(std::string_view texto);
std::string JuntarLinhas(const std::vector<std::string>& linhas);
// JuntarLinhas(SepararLinhas(texto)) in one pass: every line end becomes CR LF and a last line
// without one gets it.
std::string NormalizarLinhas(std::string_view texto);

}  // namespace kelmora::printing
