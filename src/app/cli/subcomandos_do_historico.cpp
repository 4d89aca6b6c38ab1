// The printed history and the reprints, as subcommands.
#include <set>
#include <sstream>

#include "app/cli/sessao_do_operador.h"
#include "dispatch/imprimir_recibo_pedido.h"

namespace kelmora::app {

namespace {

using store::RecordSet;

// The row of `lista` whose `campo` holds `codigo`.
std::optional<std::size_t> LinhaDoCodigo(const RecordSet& lista, const char* campo, int codigo) {
  const std::size_t indice = lista.IndiceDoCampo(campo);
  for (std::size_t i = 0; i < lista.Quantidade(); ++i) {
    // Null cells are skipped before ComoInteiro reads them, so a row without a code cannot match.
    // The scan stops at the first hit: with codes 9, 7, 7 and `codigo` 7 it returns row 1; nullopt
    // means no row matched.
    const store::FieldValue& valor = lista.Celula(i, indice);
    if (!store::EhNulo(valor) && store::ComoInteiro(valor) == codigo) return i;
  }
  return std::nullopt;
}

// The rows as a table: the field names, then one line per row, tab-separated.
void Tabela(std::ostream& saida, const RecordSet& lista, const std::vector<const char*>& campos) {
  // The column indexes are resolved once, while the header is written, so the rows read their
  // cells by position in the order of `campos`. The separator starts empty and becomes a tab after
  // the first cell: three fields give two tabs and no trailing one.
  std::vector<std::size_t> indices;
  const char* separador = "";
  for (const char* campo : campos) {
    indices.push_back(lista.IndiceDoCampo(campo));
    saida << separador << campo;
    separador = "\t";
  }
  saida << '\n';
  const platform::RegionalFormats formatos;
  for (std::size_t i = 0; i < lista.Quantidade(); ++i) {
    separador = "";
    for (const std::size_t indice : indices) {
      saida << separador << store::ComoTexto(lista.Celula(i, indice), formatos);
      separador = "\t";
    }
    saida << '\n';
  }
}

// What a history subcommand works on: the comandas or the orders.
struct Historico {
  const char* nome;         // "comanda", "pedido"
  const char* daNome;       // "da comanda", "do pedido"
  const char* oNome;        // "A comanda", "O pedido"
  const char* guardados;    // "Comandas guardadas", "Pedidos guardados"
  const char* campoCodigo;  // in the history list
  const char* campoItem;    // the item code in the item list
  // Holds the pointers to members that pick this kind's record sets, as in
  // `s.Sets().*h.tipo.historico`. Being a reference, it needs a ticket type that outlives the
  // Historico.
  const dispatch::TipoDeTicket& tipo;
  std::vector<const char*> colunasLista;
  std::vector<const char*> colunasItens;
  const char* comandoLista;  // the subcommand that lists them
};

const Historico kComandas{"comanda",
                          "da comanda",
                          "A comanda",
                          "Comandas guardadas",
                          "CodigoComanda",
                          "CodigoComandaProduto",
                          dispatch::kTicketComanda,
                          {"CodigoComanda", "Numero", "DATA", "Observacao"},
                          {"CodigoComandaProduto", "Quantidade", "NomeProduto", "Observacao",
                           "Caminho", "Modelo", "DATACRIACAO"},
                          "comandas-impressas"};

// Field names differ from the comanda ones even for like columns: "Data" here and "DATA" there,
// "Nome" here and "NomeProduto" there. Tabela prints them as written, so they are also the header
// of the output.
const Historico kPedidos{
    "pedido",
    "do pedido",
    "O pedido",
    "Pedidos guardados",
    "CodigoPedido",
    "CodigoPedidoProduto",
    dispatch::kTicketPedido,
    {"CodigoPedido", "Data", "Nome", "ValorTotal", "RetirarLocal"},
    {"CodigoPedidoProduto", "Quantidade", "Nome", "Observacao", "Caminho", "Modelo"},
    "pedidos-impressos"};

// Loads the history and, given a code, selects it (its items loaded, all marked). Says why and
// gives the exit status when it cannot.
std::optional<int> Carregar(SessaoDoOperador& s, const Historico& h,
                            const std::optional<std::string>& codigoTexto, std::ostream& erro) {
  AcoesDoOperador& operador = s.C().Operador();
  if (!operador.CarregarHistorico(h.tipo)) {
    erro << "Não foi possível ler o histórico do banco local " << s.Raiz().ArquivoBanco().string()
         << " (veja o log de atividades).\n";
    return 1;
  }
  // An empty result tells the caller to go on. Without a code only the list is loaded and no row
  // is selected, so the caller must not count on the item set.
  if (!codigoTexto) return std::nullopt;
  const auto codigo = CodigoDaLinha(*codigoTexto);
  if (!codigo) {
    erro << "Código de " << h.nome << " inválido: " << *codigoTexto << "\n";
    return 2;
  }
  // SelecionarNoHistorico takes a row, not a code, so the code is looked up in the list just
  // loaded. A malformed code is a command line mistake (2); a well-formed one that is absent from
  // the list is a failed action (1).
  const auto linha = LinhaDoCodigo(s.Sets().*h.tipo.historico, h.campoCodigo, *codigo);
  if (!linha) {
    erro << "Não há " << h.nome << " " << *codigo << " no banco local.\n";
    return 1;
  }
  if (!operador.SelecionarNoHistorico(h.tipo, *linha)) {
    erro << "Não foi possível ler os itens " << h.daNome << " " << *codigo << ".\n";
    return 1;
  }
  return std::nullopt;
}

int Listar(SessaoDoOperador& s, const Historico& h, const CommandLine& linha, std::ostream& saida,
           std::ostream& erro) {
  const std::optional<std::string> codigo =
      linha.Posicionais().empty() ? std::nullopt : std::optional(linha.Posicionais()[0]);
  // The test is whether the optional holds a status, not whether the status is non-zero: nullopt
  // goes on, a value ends the command.
  if (const auto status = Carregar(s, h, codigo, erro)) return *status;
  const RecordSet& lista = s.Sets().*h.tipo.historico;
  const RecordSet& itens = s.Sets().*h.tipo.itensHistorico;
  if (!codigo) {
    saida << h.guardados << ": " << lista.Quantidade() << '\n';
    Tabela(saida, lista, h.colunasLista);
  } else {
    saida << "Itens com impressora " << h.daNome << " " << *codigo << ": " << itens.Quantidade()
          << '\n';
    Tabela(saida, itens, h.colunasItens);
  }
  return 0;
}

// Leaves marked only the items of `--itens` (all when it is absent). Says why and gives the exit
// status when a code is not among the items.
std::optional<int> Marcar(SessaoDoOperador& s, const Historico& h, const CommandLine& linha,
                          std::ostream& erro) {
  const auto lista = linha.Valor("--itens");
  if (!lista) return std::nullopt;
  // The set drops repeats, so "7,9,7" asks for items 7 and 9. An empty value yields no part at all
  // and is caught by the empty() check after the loop.
  std::set<int> codigos;
  std::stringstream partes(*lista);
  for (std::string parte; std::getline(partes, parte, ',');) {
    const auto codigo = CodigoDaLinha(parte);
    if (!codigo) {
      erro << "--itens aceita códigos de itens separados por vírgula: " << *lista << "\n";
      return 2;
    }
    codigos.insert(*codigo);
  }
  if (codigos.empty()) {
    erro << "--itens precisa de ao menos um código de item.\n";
    return 2;
  }
  RecordSet& itens = s.Sets().*h.tipo.itensHistorico;
  // The codes are all checked before a mark is touched, so one wrong code ends the command with
  // the selection as it was. The set is sorted, so the lowest wrong code is the one named.
  for (const int codigo : codigos) {
    if (!LinhaDoCodigo(itens, h.campoItem, codigo)) {
      erro << "O item " << codigo << " não é um item com impressora " << h.daNome << " "
           << linha.Posicionais()[0] << " (veja " << h.comandoLista << " " << linha.Posicionais()[0]
           << ").\n";
      return 1;
    }
  }
  const std::size_t indice = itens.IndiceDoCampo(h.campoItem);
  // Relies on Carregar having marked all the items, since a toggle flips a mark and does not set
  // it. With items 11, 12 and 13 and `--itens 12`, rows 0 and 2 are toggled off and row 1 stays
  // marked.
  for (std::size_t i = 0; i < itens.Quantidade(); ++i) {
    if (codigos.count(static_cast<int>(store::ComoInteiro(itens.Celula(i, indice)))) == 0) {
      s.C().Operador().AlternarMarca(h.tipo, i);
    }
  }
  return std::nullopt;
}

int Reimprimir(SessaoDoOperador& s, const Historico& h, const CommandLine& linha,
               std::ostream& erro) {
  // Indexing without a check relies on minimoPosicionais = 1 in the table of
  // SubcomandosDoOperador.
  const std::string& codigo = linha.Posicionais()[0];
  if (const auto status = Carregar(s, h, codigo, erro)) return *status;
  // Comes before Marcar so that a comanda without printable items is reported as such, not as a
  // wrong code in `--itens`.
  if ((s.Sets().*h.tipo.itensHistorico).Vazio()) {
    erro << h.oNome << " " << codigo << " não tem itens com impressora.\n";
    return 1;
  }
  if (const auto status = Marcar(s, h, linha, erro)) return *status;
  const dispatch::ResultadoReimpressao r = s.C().Operador().Reimprimir(h.tipo);
  // The tally is written for a partial run as well, for example "2 de 3"; Completo() alone decides
  // between 0 and 1.
  s.Console().Escrever("Reimpressão " + std::string(h.daNome) + " " + codigo + ": " +
                       std::to_string(r.impressos) + " de " + std::to_string(r.tickets) +
                       " ticket(s) impresso(s).");
  return r.Completo() ? 0 : 1;
}

}  // namespace

int ComandasImpressas(SessaoDoOperador& s, const CommandLine& linha, std::istream&,
                      std::ostream& saida, std::ostream& erro) {
  return Listar(s, kComandas, linha, saida, erro);
}

int PedidosImpressos(SessaoDoOperador& s, const CommandLine& linha, std::istream&,
                     std::ostream& saida, std::ostream& erro) {
  return Listar(s, kPedidos, linha, saida, erro);
}

int ReimprimirComanda(SessaoDoOperador& s, const CommandLine& linha, std::istream&, std::ostream&,
                      std::ostream& erro) {
  return Reimprimir(s, kComandas, linha, erro);
}

int ReimprimirPedido(SessaoDoOperador& s, const CommandLine& linha, std::istream&, std::ostream&,
                     std::ostream& erro) {
  return Reimprimir(s, kPedidos, linha, erro);
}

// AcoesDoOperador::ReimprimirRecibo takes no argument, so Carregar must first select the order in
// the history. The receipt belongs to orders, which is why kPedidos is fixed here.
int ReimprimirRecibo(SessaoDoOperador& s, const CommandLine& linha, std::istream&, std::ostream&,
                     std::ostream& erro) {
  const std::string& codigo = linha.Posicionais()[0];
  if (const auto status = Carregar(s, kPedidos, codigo, erro)) return *status;
  const store::Configuracao& configuracao = s.C().Configuracoes().Atuais();
  // Built before printing because both outcomes name the printer; an empty model reads "(modelo
  // nenhum)".
  const std::string impressora =
      configuracao.Impressora + " (modelo " +
      (configuracao.Modelo.empty() ? std::string("nenhum") : configuracao.Modelo) + ")";
  if (s.C().Operador().ReimprimirRecibo()) {
    s.Console().Escrever("Comprovante do pedido " + codigo + " reimpresso na impressora " +
                         impressora + ".");
    return 0;
  }
  erro << "O comprovante do pedido " << codigo << " não saiu na impressora " << impressora
       << (dispatch::ModeloDoRecibo(configuracao.Modelo)
               ? "."
               : ": configure o modelo da impressora do comprovante (configurar --modelo).")
       << "\n";
  return 1;
}

}  // namespace kelmora::app
