/*
 * Looks a subcommand up by name in a static table, checks the command line against that row's
 * options, flags and argument counts, and runs the row's function on a session. The session
 * resolves the data folder, builds the controller over it and owns the instance lock. Order
 * matters: the command line is settled before a session exists, the lock is asked for before the
 * store is opened, and the action runs last. An unknown name yields no value, so the caller can
 * tell it from an exit status.
 */
#include "app/cli/operator_commands.h"

#include <charconv>
#include <set>

#include "app/cli/operator_session.h"

namespace kelmora::app {

namespace {

using Executor = int (*)(SessaoDoOperador&, const CommandLine&, std::istream&, std::ostream&,
                         std::ostream&);

// The dispatcher reads its rules from the row, so a new subcommand means a new row and a function
// with the Executor signature. Rows are brace-initialised by position: the field order here is the
// order of the values in the table.
struct Comando {
  const char* nome;
  const char* uso;
  const char* descricao;
  std::set<std::string> opcoes;  // beyond --data-dir, --api-url and --ca-file
  std::set<std::string> flags;   // beyond --ajuda
  // Both bounds are inclusive: 0 and 1 make CODIGO optional, 1 and 1 make it required, 0 and 0
  // admit no positional argument.
  std::size_t minimoPosicionais;
  std::size_t maximoPosicionais;
  // Actions that change the store must not run beside a polling controller.
  bool exigeControladorParado;
  Executor executar;
};

// Built on the first call and kept for the rest of the run, which lets the dispatcher hold a
// pointer to a row.
const std::vector<Comando>& Comandos() {
  static const std::vector<Comando> comandos = {
      {"comandas-impressas",
       "comandas-impressas [CODIGO]",
       "Lista as comandas guardadas no banco local, do maior código ao menor. Com CODIGO,\n"
       "lista os itens com impressora da comanda (os que reimprimir-comanda pode reimprimir).\n",
       {},
       {},
       0,
       1,
       false,
       ComandasImpressas},
      {"pedidos-impressos",
       "pedidos-impressos [CODIGO]",
       "Lista os pedidos guardados no banco local, do maior código ao menor. Com CODIGO,\n"
       "lista os itens com impressora do pedido.\n",
       {},
       {},
       0,
       1,
       false,
       PedidosImpressos},
      {"reimprimir-comanda",
       "reimprimir-comanda CODIGO [--itens C1,C2]",
       "Reimprime os itens com impressora da comanda (ou só os de --itens, pelos códigos de\n"
       "comandas-impressas CODIGO): um ticket por item, com seus acréscimos, na impressora do\n"
       "item. Nada é marcado nem informado ao KelmoraPDV.\n",
       {"--itens"},
       {},
       1,
       1,
       false,
       ReimprimirComanda},
      {"reimprimir-pedido",
       "reimprimir-pedido CODIGO [--itens C1,C2]",
       "Reimprime os itens com impressora do pedido (ou só os de --itens) num só ticket, com\n"
       "seus acréscimos, na impressora do primeiro item. Nada é marcado nem informado.\n",
       {"--itens"},
       {},
       1,
       1,
       false,
       ReimprimirPedido},
      {"reimprimir-recibo",
       "reimprimir-recibo CODIGO",
       "Reimprime o comprovante delivery do pedido, uma via, na impressora do comprovante\n"
       "das configurações. A marca de impresso do pedido não muda.\n",
       {},
       {},
       1,
       1,
       false,
       ReimprimirRecibo},
      {"ignorar-pendentes",
       "ignorar-pendentes comandas|pedidos",
       "Marca como impressos todos os itens pendentes das comandas (ou dos pedidos), com ou\n"
       "sem impressora, e os informa ao KelmoraPDV como impressos, sem imprimir nada. Os\n"
       "comprovantes de pedidos ainda não impressos continuam pendentes. Não roda enquanto o\n"
       "controlador estiver em execução na mesma pasta de dados.\n",
       {},
       {},
       1,
       1,
       true,
       IgnorarPendentes},
      {"limpar-tabelas",
       "limpar-tabelas [--sim]",
       "Exclui as comandas, os itens de comandas, os pedidos e seus itens e acréscimos do\n"
       "banco local, numa só transação; as configurações, o login e os acréscimos de comandas\n"
       "ficam. Pergunta antes, na entrada padrão, a menos que --sim seja dado. Não roda\n"
       "enquanto o controlador estiver em execução na mesma pasta de dados.\n",
       {},
       {"--sim"},
       0,
       0,
       true,
       LimparTabelas},
      {"testar-impressora",
       "testar-impressora [--grupo CODIGO | --fila NOME]",
       "Imprime a página de teste (TESTE DE IMPRESSAO) na impressora do comprovante das\n"
       "configurações, com o modelo das configurações; com --fila, numa fila do sistema com\n"
       "esse modelo; com --grupo, na impressora do grupo de produtos (buscado no KelmoraPDV)\n"
       "com o modelo do grupo. Termina com 0 quando a página saiu.\n",
       {"--grupo", "--fila"},
       {},
       0,
       0,
       false,
       TestarImpressora},
  };
  return comandos;
}

// The three shared options are added here, so a row's usage text holds just what is particular to
// it.
std::string Ajuda(const Comando& comando) {
  return std::string("Uso: ControleImpressaoKelmoraPDV ") + comando.uso +
         "\n        [--data-dir PASTA] [--api-url URL] [--ca-file ARQUIVO]\n\n" + comando.descricao;
}

}  // namespace

// Without --data-dir the resolver receives no folder and decides by its own rules.
SessaoDoOperador::SessaoDoOperador(const CommandLine& linha, std::ostream& saida)
    : raiz_(platform::DataRoot::Resolver(
          linha.Valor("--data-dir")
              ? std::optional<std::filesystem::path>(*linha.Valor("--data-dir"))
              : std::nullopt)),
      console_(saida),
      ambiente_(raiz_),
      controlador_(std::make_unique<Controlador>(
          ambiente_.Dependencias(console_),
          OpcoesDoControlador{linha.Valor("--api-url"), linha.Valor("--ca-file"), std::nullopt})) {}

// Looks for the database file before touching the controller, so an unconfigured folder ends here.
// The error_code overload keeps a path that cannot be examined from throwing; it counts as absent.
bool SessaoDoOperador::Abrir() {
  std::error_code erro;
  if (!std::filesystem::exists(raiz_.ArquivoBanco(), erro)) return false;
  return controlador_->AbrirParaConfigurar();
}

// Keeps the lock in the session, so it outlasts this call and goes when the session does. Where
// several instances are permitted the answer is true even if the lock was not obtained.
bool SessaoDoOperador::ControladorParado() {
  instancia_ =
      platform::TentarInstanciaUnica(raiz_.PastaPrograma() / "ControleImpressaoKelmoraPDV.lock");
  return instancia_ != nullptr || raiz_.MultiplasInstanciasPermitidas();
}

// Accepts the text only if the whole of it is one int: "12" gives 12 and "-3" gives -3. "12a"
// stops before the end, "+5" and " 5" do not start a number, and "99999999999" is out of range, so
// these give nothing.
std::optional<int> CodigoDaLinha(const std::string& texto) {
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (texto.empty() || erro != std::errc() || fim != texto.data() + texto.size()) {
    return std::nullopt;
  }
  return valor;
}

std::optional<int> ExecutarComandoDoOperador(const std::string& subcomando,
                                             const std::vector<std::string>& argumentos,
                                             std::istream& entrada, std::ostream& saida,
                                             std::ostream& erro) {
  const Comando* comando = nullptr;
  for (const Comando& c : Comandos()) {
    if (subcomando == c.nome) comando = &c;
  }
  if (comando == nullptr) return std::nullopt;

  // Copies, because the rows are shared and const; the common options are merged in for this parse
  // alone.
  std::set<std::string> opcoes = comando->opcoes;
  opcoes.insert({"--data-dir", "--api-url", "--ca-file"});
  std::set<std::string> flags = comando->flags;
  flags.insert({"--ajuda", "--help"});
  const CommandLine linha(argumentos, opcoes, flags);
  const std::size_t posicionais = linha.Posicionais().size();
  if (!linha.Valido() || posicionais < comando->minimoPosicionais ||
      posicionais > comando->maximoPosicionais) {
    // One reason is reported, in this order: a parse error, too few arguments, too many. For
    // `comandas-impressas 12 13` the count 2 exceeds the maximum 1, and the last argument, 13, is
    // the one named.
    erro << subcomando << ": "
         << (!linha.Valido() ? linha.Erro()
             : posicionais < comando->minimoPosicionais
                 ? std::string("faltam argumentos.")
                 : "argumento inesperado: " + linha.Posicionais().back())
         << "\n\n"
         << Ajuda(*comando);
    return 2;
  }
  if (linha.Flag("--ajuda") || linha.Flag("--help")) {
    saida << Ajuda(*comando);
    return 0;
  }
  try {
    // Built inside the try, so an exception while resolving the folder or creating the controller
    // ends in status 1, like one thrown by the action.
    SessaoDoOperador sessao(linha, saida);
    // Only rows that ask for it try the lock, and they do so before Abrir, so a refused command
    // leaves the store unopened. The lock stays held until the action has returned and the session
    // is destroyed.
    if (comando->exigeControladorParado && !sessao.ControladorParado()) {
      erro << subcomando << ": o controlador está em execução na pasta de dados "
           << sessao.Raiz().Raiz().string() << "; pare-o antes (a consulta dele rodaria no "
           << "meio desta ação).\n";
      return 1;
    }
    if (!sessao.Abrir()) {
      erro << subcomando << ": o controlador não está configurado em "
           << sessao.Raiz().Raiz().string() << ". Configure-o antes com:\n"
           << "  ControleImpressaoKelmoraPDV configurar --data-dir "
           << sessao.Raiz().Raiz().string()
           << " --usuario USUARIO --email EMAIL --senha-stdin [opções]\n";
      return 3;
    }
    return comando->executar(sessao, linha, entrada, saida, erro);
  } catch (const std::exception& e) {
    erro << subcomando << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace kelmora::app
