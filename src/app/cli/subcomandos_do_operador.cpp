/*
 * Builds the operator's subcommands and the common run around their actions. SubcomandosDoOperador
 * pairs the texts and argument limits of each command with an action, and SubcomandoDoOperador
 * completes the help, adds the shared options and wraps the action in a lambda. When that lambda
 * runs, AbrirSessaoEExecutar creates a session, turns back commands that cannot share the data
 * folder with a running controller, opens the session, calls the action and then replaces a store
 * found damaged. The status is the action's own, except 3 when the session does not open and 1 for
 * a refusal or an exception.
 */
#include "app/cli/subcomandos_do_operador.h"

#include <exception>
#include <istream>
#include <ostream>
#include <string>

#include "app/cli/sessao_do_operador.h"
#include "app/cli/texto_do_banco_recriado.h"
#include "app/engine/recuperar_banco.h"

namespace kelmora::app {

namespace {

using AcaoDoOperador = int (*)(SessaoDoOperador&, const CommandLine&, std::istream&, std::ostream&,
                               std::ostream&);

// Actions that change the store must not run beside a polling controller: its next tick
// would run in the middle of them.
enum class Convivencia { AoLadoDoControlador, SoComControladorParado };

// Takes the action as a plain function so that opening, refusals and exceptions are handled once
// for all the commands. The session lives inside the try block, so it is already destroyed when
// the catch writes its message.
int AbrirSessaoEExecutar(const std::string& nome, Convivencia convivencia, AcaoDoOperador acao,
                         const CommandLine& linha, std::istream& entrada, std::ostream& saida,
                         std::ostream& erro) {
  try {
    SessaoDoOperador sessao(linha, saida);
    // Tested before Abrir, so a refused command leaves without opening the session. Thanks to the
    // short circuit, ControladorParado() is asked only for commands that need the controller
    // stopped; the listings and reprints go on beside it.
    if (convivencia == Convivencia::SoComControladorParado && !sessao.ControladorParado()) {
      erro << nome << ": o controlador está em execução na pasta de dados "
           << sessao.Raiz().Raiz().string() << "; pare-o antes (a consulta dele rodaria no "
           << "meio desta ação).\n";
      return 1;
    }
    if (!sessao.Abrir()) {
      // Two reasons for a failed opening are told apart here. If the recovery state yields a text
      // about a recreated store, that text is written as it comes, with no newline added;
      // otherwise the user is told to run configurar. Both end with 3.
      if (const auto recriado =
              TextoDoBancoRecriado(sessao.Raiz(), sessao.C().Estado().recuperacao)) {
        erro << nome << ": " << *recriado;
        return 3;
      }
      erro << nome << ": o controlador não está configurado em " << sessao.Raiz().Raiz().string()
           << ". Configure-o antes com:\n"
           << "  ControleImpressaoKelmoraPDV configurar --data-dir "
           << sessao.Raiz().Raiz().string()
           << " --usuario USUARIO --email EMAIL --senha-stdin [opções]\n";
      return 3;
    }
    // The status is kept in a variable because RecuperarSeDanificado has to run after the action
    // and while the session still exists, without changing what the command returns.
    const int resultado = acao(sessao, linha, entrada, saida, erro);
    // The action reported its own failure; a store it found damaged is replaced now, so that
    // the next command finds a sound one.
    RecuperarSeDanificado(sessao.C().Estado());
    return resultado;
  } catch (const std::exception& e) {
    erro << nome << ": " << e.what() << "\n";
    return 1;
  }
}

// Every operator subcommand takes the data folder, the service address and its CA, as
// configurar does; its help text is `comando.ajuda` after the usage that says so.
Subcomando SubcomandoDoOperador(Subcomando comando, AcaoDoOperador acao,
                                Convivencia convivencia = Convivencia::AoLadoDoControlador) {
  // The right side is evaluated in full before the assignment, so the old `ajuda` is still there
  // to be appended. For limpar-tabelas the result is "Uso: ControleImpressaoKelmoraPDV
  // limpar-tabelas [--sim]", the line of shared options, a blank line and the description. Passing
  // a command through here twice would repeat the usage.
  comando.ajuda = "Uso: ControleImpressaoKelmoraPDV " + comando.uso +
                  "\n        [--data-dir PASTA] [--api-url URL] [--ca-file ARQUIVO]\n\n" +
                  comando.ajuda;
  // Added to the command's own options, not in their place: reimprimir-comanda ends with `--itens`
  // plus these three.
  comando.opcoes.insert({"--data-dir", "--api-url", "--ca-file"});
  // Everything is captured by value since the lambda outlives this call; a reference to `comando`
  // or `convivencia` would dangle.
  comando.acao = [nome = comando.nome, convivencia, acao](const CommandLine& linha,
                                                          std::istream& entrada,
                                                          std::ostream& saida, std::ostream& erro) {
    return AbrirSessaoEExecutar(nome, convivencia, acao, linha, entrada, saida, erro);
  };
  return comando;
}

// This text and the ones after it hold only the description, since SubcomandoDoOperador puts the
// usage and the shared options in front. Lines are broken by hand, each with its own newline.
const char* const kAjudaComandasImpressas =
    "Lista as comandas guardadas no banco local, do maior código ao menor. Com CODIGO,\n"
    "lista os itens com impressora da comanda (os que reimprimir-comanda pode reimprimir).\n";
const char* const kAjudaPedidosImpressos =
    "Lista os pedidos guardados no banco local, do maior código ao menor. Com CODIGO,\n"
    "lista os itens com impressora do pedido.\n";
const char* const kAjudaReimprimirComanda =
    "Reimprime os itens com impressora da comanda (ou só os de --itens, pelos códigos de\n"
    "comandas-impressas CODIGO): um ticket por item, com seus acréscimos, na impressora do\n"
    "item. Nada é marcado nem informado ao KelmoraPDV.\n";
const char* const kAjudaReimprimirPedido =
    "Reimprime os itens com impressora do pedido (ou só os de --itens) num só ticket, com\n"
    "seus acréscimos, na impressora do primeiro item. Nada é marcado nem informado.\n";
const char* const kAjudaReimprimirRecibo =
    "Reimprime o comprovante delivery do pedido, uma via, na impressora do comprovante\n"
    "das configurações. A marca de impresso do pedido não muda.\n";
// The last sentence is kept true by Convivencia::SoComControladorParado in the table, not by the
// text; the same holds for kAjudaLimparTabelas. Change the two together.
const char* const kAjudaIgnorarPendentes =
    "Marca como impressos todos os itens pendentes das comandas (ou dos pedidos), com ou\n"
    "sem impressora, e os informa ao KelmoraPDV como impressos, sem imprimir nada. Os\n"
    "comprovantes de pedidos ainda não impressos continuam pendentes. Não roda enquanto o\n"
    "controlador estiver em execução na mesma pasta de dados.\n";
const char* const kAjudaLimparTabelas =
    "Exclui as comandas, os itens de comandas, os pedidos e seus itens e acréscimos do\n"
    "banco local, numa só transação; as configurações, o login e os acréscimos de comandas\n"
    "ficam. Pergunta antes, na entrada padrão, a menos que --sim seja dado. Não roda\n"
    "enquanto o controlador estiver em execução na mesma pasta de dados.\n";
const char* const kAjudaTestarImpressora =
    "Imprime a página de teste (TESTE DE IMPRESSAO) na impressora do comprovante das\n"
    "configurações, com o modelo das configurações; com --fila, numa fila do sistema com\n"
    "esse modelo; com --grupo, na impressora do grupo de produtos (buscado no KelmoraPDV)\n"
    "com o modelo do grupo. Termina com 0 quando a página saiu.\n";

}  // namespace

// The limits here protect the actions: the reprints read Posicionais()[0] without a check and so
// declare minimoPosicionais = 1, while the two listings set only the maximum, so that no code
// means the whole list. A command that leaves out the last argument may run beside a polling
// controller; ignorar-pendentes and limpar-tabelas change stored rows and pass
// SoComControladorParado, as a new command that changes the store must do.
std::vector<Subcomando> SubcomandosDoOperador() {
  // Designated initializers must keep the order in which Subcomando declares its members; those
  // left out take their defaults.
  return {
      SubcomandoDoOperador(
          {.nome = "comandas-impressas",
           .uso = "comandas-impressas [CODIGO]",
           .resumo = "comandas guardadas, do maior código ao menor; com CODIGO, os itens com\n"
                     "impressora e seus códigos",
           .ajuda = kAjudaComandasImpressas,
           .maximoPosicionais = 1},
          ComandasImpressas),
      SubcomandoDoOperador(
          {.nome = "pedidos-impressos",
           .uso = "pedidos-impressos [CODIGO]",
           .resumo = "pedidos guardados, do maior código ao menor; com CODIGO, os itens com\n"
                     "impressora e seus códigos",
           .ajuda = kAjudaPedidosImpressos,
           .maximoPosicionais = 1},
          PedidosImpressos),
      SubcomandoDoOperador(
          {.nome = "reimprimir-comanda",
           .uso = "reimprimir-comanda CODIGO [--itens C1,C2]",
           .resumo = "reimprime os itens da comanda, um ticket por item na impressora do item",
           .ajuda = kAjudaReimprimirComanda,
           .opcoes = {"--itens"},
           .minimoPosicionais = 1,
           .maximoPosicionais = 1},
          ReimprimirComanda),
      SubcomandoDoOperador({.nome = "reimprimir-pedido",
                            .uso = "reimprimir-pedido CODIGO [--itens C1,C2]",
                            .resumo = "reimprime os itens do pedido num só ticket",
                            .ajuda = kAjudaReimprimirPedido,
                            .opcoes = {"--itens"},
                            .minimoPosicionais = 1,
                            .maximoPosicionais = 1},
                           ReimprimirPedido),
      SubcomandoDoOperador({.nome = "reimprimir-recibo",
                            .uso = "reimprimir-recibo CODIGO",
                            .resumo = "reimprime o comprovante delivery do pedido",
                            .ajuda = kAjudaReimprimirRecibo,
                            .minimoPosicionais = 1,
                            .maximoPosicionais = 1},
                           ReimprimirRecibo),
      SubcomandoDoOperador(
          {.nome = "ignorar-pendentes",
           .uso = "ignorar-pendentes comandas|pedidos",
           .resumo =
               "marca como impressos e informa ao KelmoraPDV os itens pendentes, sem imprimir",
           .ajuda = kAjudaIgnorarPendentes,
           .minimoPosicionais = 1,
           .maximoPosicionais = 1},
          IgnorarPendentes, Convivencia::SoComControladorParado),
      SubcomandoDoOperador(
          {.nome = "limpar-tabelas",
           .uso = "limpar-tabelas [--sim]",
           .resumo = "exclui as comandas e os pedidos guardados (pergunta antes, sem --sim)",
           .ajuda = kAjudaLimparTabelas,
           .flags = {"--sim"}},
          LimparTabelas, Convivencia::SoComControladorParado),
      SubcomandoDoOperador(
          {.nome = "testar-impressora",
           .uso = "testar-impressora [--grupo CODIGO | --fila NOME]",
           .resumo =
               "imprime a página de teste na impressora do comprovante, de um grupo ou de uma fila",
           .ajuda = kAjudaTestarImpressora,
           .opcoes = {"--grupo", "--fila"}},
          TestarImpressora),
  };
}

}  // namespace kelmora::app
