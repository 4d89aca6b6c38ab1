/*
 * Reads a ticket file whole and returns either its bytes or a sentence for the operator, testing
 * in turn for a failed read, an empty file and a NUL byte.
 */
#include "app/cli/ler_arquivo_de_ticket.h"

#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

ArquivoDeTicket LerArquivoDeTicket(const std::string& arquivo) {
  const std::string nome = "\"" + arquivo + "\"";
  std::error_code erro;
  std::optional<std::string> bytes = platform::LerArquivo(arquivo, erro);
  if (!bytes) {
    return {std::nullopt,
            "não foi possível ler o arquivo " + nome + ": " + platform::TextoDoErro(erro) + "."};
  }
  if (bytes->empty()) {
    return {std::nullopt, "o arquivo " + nome + " está vazio: não há ticket nele."};
  }
  // Searches the full length, so one NUL after pages of readable text still refuses the file.
  if (bytes->find('\0') != std::string::npos) {
    return {std::nullopt, "o arquivo " + nome +
                              " não é um texto de ticket (tem bytes nulos, como um programa ou "
                              "uma imagem)."};
  }
  return {std::move(bytes), {}};
}

}  // namespace kelmora::app
