#pragma once

#include <optional>
#include <string>
#include <string_view>

// What each option of the program's command lines takes as its value, so that a line that
// gives none, or names a folder or file that cannot serve, is told what is needed instead of
// failing later with a system message.
namespace kelmora::app {

// The value `opcao` needs, in words that follow "precisa de": "uma pasta" for --data-dir.
std::string ValorDaOpcao(std::string_view opcao);

// "--data-dir precisa de uma pasta."
std::string FaltaOValorDa(std::string_view opcao);

// Why a line's value cannot serve for `opcao`, and the exit status that says so: 2 for an
// empty folder or file name, 1 for a folder that is a file or a file that cannot be read,
// is a folder or is empty. Nothing when the value serves (values that are not folders or
// files always do here; their subcommands check them).
struct RecusaDoValor {
  int status;
  std::string mensagem;
};
std::optional<RecusaDoValor> RecusaDoValorDa(std::string_view opcao, const std::string& valor);

}  // namespace kelmora::app
