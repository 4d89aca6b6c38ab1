/*
 * Reads the top level of the command line and hands the rest to one subcommand, whose exit status
 * it returns. A first pass looks for the windowless mode anywhere in the list. Otherwise the
 * leading options are consumed, the next word is taken as the subcommand, and what follows becomes
 * its arguments. A data folder given up front travels either as a separate parameter or as an
 * option put back into the arguments, depending on what the subcommand accepts. Bad usage at this
 * level gives 2 with the help on the error stream.
 */
#include "app/cli/program.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <ostream>

#include "app/cli/configure_command.h"
#include "app/cli/headless_command.h"
#include "app/cli/operator_commands.h"
#include "app/cli/print_commands.h"
#include "app/cli/render_command.h"
#include "app/release.h"
#include "platform/code_pages.h"

namespace kelmora::app {

namespace {

// Kept by hand, apart from the table of operator commands, so a subcommand added there has to be
// described here as well.
const char* const kAjuda =
    "Uso: ControleImpressaoKelmoraPDV [--data-dir PASTA] SUBCOMANDO [opções]\n"
    "     ControleImpressaoKelmoraPDV --headless [--data-dir PASTA] [opções]\n"
    "\n"
    "  --headless [--api-url URL] [--ca-file ARQUIVO] [--ticks N] [--intervalo S]\n"
    "        executa o controlador sem janela (--headless --ajuda mostra os detalhes)\n"
    "\n"
    "Subcomandos:\n"
    "  configurar --usuario U --email E --senha-stdin [opções]\n"
    "        grava as configurações da loja e busca a empresa com o novo login\n"
    "  renderizar --modelo MODELO [--legivel] ARQUIVO\n"
    "        bytes que a impressão de um arquivo de ticket envia à impressora\n"
    "  imprimir --porta PORTA --modelo MODELO ARQUIVO\n"
    "        imprime um arquivo de ticket como o controlador e mostra o resultado\n"
    "  status --porta PORTA --modelo MODELO\n"
    "        lê o status da impressora\n"
    "  comandas-impressas [CODIGO]  /  pedidos-impressos [CODIGO]\n"
    "        comandas (pedidos) guardados, do maior código ao menor; com CODIGO, os itens\n"
    "        com impressora e seus códigos\n"
    "  reimprimir-comanda CODIGO [--itens C1,C2]\n"
    "        reimprime os itens da comanda, um ticket por item na impressora do item\n"
    "  reimprimir-pedido CODIGO [--itens C1,C2]\n"
    "        reimprime os itens do pedido num só ticket\n"
    "  reimprimir-recibo CODIGO\n"
    "        reimprime o comprovante delivery do pedido\n"
    "  ignorar-pendentes comandas|pedidos\n"
    "        marca como impressos e informa ao KelmoraPDV os itens pendentes, sem imprimir\n"
    "  limpar-tabelas [--sim]\n"
    "        exclui as comandas e os pedidos guardados (pergunta antes, sem --sim)\n"
    "  testar-impressora [--grupo CODIGO | --fila NOME]\n"
    "        imprime a página de teste na impressora do comprovante, de um grupo ou de uma fila\n"
    "\n"
    "Opções gerais:\n"
    "  --data-dir PASTA   pasta de dados (banco, logs, marcadores, temp)\n"
    "  --versao           mostra a versão\n"
    "  --ajuda            mostra esta ajuda; SUBCOMANDO --ajuda mostra a do subcomando\n";

}  // namespace

int ExecutarPrograma(const std::vector<std::string>& argumentos, std::ostream& saida,
                     std::ostream& erro) {
  // Comes before the other parsing, and passes the complete list on, so options on either side of
  // the flag reach the mode.
  for (const std::string& argumento : argumentos) {
    if (argumento == "--headless") return ExecutarHeadless(argumentos, saida, erro);
  }
  std::size_t i = 0;
  std::optional<std::filesystem::path> dataDir;
  // Global options come before the subcommand; the data root is resolved by the subcommands
  // that use it.
  while (i < argumentos.size() && argumentos[i].rfind("--", 0) == 0) {
    const std::string& opcao = argumentos[i];
    // Help and version end the run as soon as they are met; whatever follows them is not looked
    // at.
    if (opcao == "--ajuda" || opcao == "--help") {
      saida << kAjuda;
      return 0;
    }
    if (opcao == "--versao" || opcao == "--version") {
      saida << "ControleImpressaoKelmoraPDV Release " << kRelease << '\n';
      return 0;
    }
    // Needs a following argument to take as its value. As the last word it matches neither form
    // and ends in the unknown-option message.
    if (opcao == "--data-dir" && i + 1 < argumentos.size()) {
      dataDir = argumentos[i + 1];
      i += 2;
      continue;
    }
    if (opcao.rfind("--data-dir=", 0) == 0) {
      // The prefix "--data-dir=" is 11 characters long, so `--data-dir=dados` yields "dados". If
      // the option is repeated here, the last one stands.
      dataDir = opcao.substr(11);
      ++i;
      continue;
    }
    erro << "Opção desconhecida: " << opcao << "\n\n" << kAjuda;
    return 2;
  }
  // Leading options alone are not a command: the help goes to the error stream with 2, unlike a
  // requested --ajuda, which uses standard output and 0.
  if (i >= argumentos.size()) {
    erro << kAjuda;
    return 2;
  }
  const std::string& subcomando = argumentos[i];
  // i is below the size here, so the range starts at the end at the latest and is empty when the
  // subcommand is the last word.
  const std::vector<std::string> resto(argumentos.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       argumentos.end());
  if (subcomando == "renderizar") {
    // Rendering uses no data folder, so a --data-dir given up front is accepted and not passed on.
    const platform::CodePageConverter paginas;
    return ExecutarRenderizar(resto, paginas, saida, erro);
  }
  if (subcomando == "imprimir") return ExecutarImprimir(resto, dataDir, saida, erro);
  if (subcomando == "configurar") {
    std::vector<std::string> comRaiz = resto;
    // This subcommand has no folder parameter, so the option is rebuilt as a name and value pair
    // ahead of its own arguments.
    if (dataDir) comRaiz.insert(comRaiz.begin(), {"--data-dir", dataDir->string()});
    return ExecutarConfigurar(comRaiz, std::cin, saida, erro);
  }
  if (subcomando == "status") return ExecutarStatus(resto, dataDir, saida, erro);
  {
    std::vector<std::string> comRaiz = resto;
    if (dataDir) comRaiz.insert(comRaiz.begin(), {"--data-dir", dataDir->string()});
    // Tried last, since it alone reports whether it knows the name. The test is on the optional,
    // so a status of 0 still counts as handled and only an empty result reaches the message below.
    if (const auto status = ExecutarComandoDoOperador(subcomando, comRaiz, std::cin, saida, erro)) {
      return *status;
    }
  }
  erro << "Subcomando desconhecido: " << subcomando << "\n\n" << kAjuda;
  return 2;
}

}  // namespace kelmora::app
