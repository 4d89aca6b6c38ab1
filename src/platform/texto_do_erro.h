#pragma once

#include <string>
#include <string_view>
#include <system_error>

// The operator reads socket and file errors in Portuguese; the technician on the telephone
// needs the system's own words. So a message names the common errors in Portuguese and keeps
// the system's text after it: "conexão recusada (Connection refused)". Errors without a
// Portuguese name keep the system's text alone.
namespace kelmora::platform {

// `erro` in the operator's words, with the system's text in parentheses.
std::string TextoDoErro(const std::error_code& erro);

// The same, with `textoDoSistema` (an exception's own text, say) in the parentheses instead
// of the code's.
std::string TextoDoErro(const std::error_code& erro, std::string_view textoDoSistema);

}  // namespace kelmora::platform
