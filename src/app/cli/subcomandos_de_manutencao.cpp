// Discarding pending items, clearing the tables and the printer test page, as subcommands.
#include "app/cli/sessao_do_operador.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "dispatch/limpar_tabelas.h"

namespace kelmora::app {

namespace {

// Changes ASCII letters only and leaves other bytes alone, so "SIM" becomes "sim" while the bytes
// of an accented letter pass through. It works on its own copy of the text.
std::string Minusculas(std::string texto) {
  for (char& ch : texto) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return texto;
}

// The groups as the service listed them, for an operator who gave an unknown code.
std::string ListaDeGrupos(const store::RecordSet& grupos) {
  std::string lista;
  // The column positions are looked up once by name and reused for every row, so the order of the
  // columns does not matter.
  const std::size_t codigo = grupos.IndiceDoCampo("CodigoProdutoGrupo");
  const std::size_t nome = grupos.IndiceDoCampo("Nome");
  const std::size_t caminho = grupos.IndiceDoCampo("Caminho");
  const std::size_t modelo = grupos.IndiceDoCampo("Modelo");
  for (std::size_t i = 0; i < grupos.Quantidade(); ++i) {
    lista += "  " + store::ComoTexto(grupos.Celula(i, codigo)) + "\t" +
             store::ComoTexto(grupos.Celula(i, nome)) + "\t" +
             store::ComoTexto(grupos.Celula(i, caminho)) + "\t" +
             store::ComoTexto(grupos.Celula(i, modelo)) + "\n";
  }
  // Never returns empty text, so the message that ends with this list still says something when
  // the service listed no groups.
  return lista.empty() ? "  (nenhum)\n" : lista;
}

}  // namespace

int IgnorarPendentes(SessaoDoOperador& s, const CommandLine& linha, std::istream&, std::ostream&,
                     std::ostream& erro) {
  // Indexed without a test, so the table entry for this action must require at least one
  // positional. The word is compared exactly; "Pedidos" is refused with status 2.
  const std::string& alvo = linha.Posicionais()[0];
  std::optional<dispatch::ResultadoPendentes> r;
  if (alvo == "comandas") {
    r = s.C().Operador().IgnorarPendentes(dispatch::kTicketComanda);
  } else if (alvo == "pedidos") {
    r = s.C().Operador().IgnorarPendentes(dispatch::kTicketPedido);
  } else {
    erro << "ignorar-pendentes: escolha comandas ou pedidos.\n";
    return 2;
  }
  // No result at all means the operation stopped with an error; a result with zero items is a
  // normal end and returns 0 below.
  if (!r) {
    erro << "ignorar-pendentes: parou com um erro (veja a linha acima e o log de atividades em "
         << s.Raiz().PastaLog().string() << ").\n";
    return 1;
  }
  if (r->itens == 0) {
    s.Console().Escrever("Nenhum item pendente de " + alvo + ".");
    return 0;
  }
  s.Console().Escrever(std::to_string(r->itens) + " item(ns) pendente(s) de " + alvo +
                       " marcado(s) como impresso(s) e informado(s) ao KelmoraPDV, sem imprimir.");
  // The two counts are independent, so both messages can appear in one run: one is about items
  // still pending in the local database, the other about notices the service did not accept.
  // Neither returns by itself; Completo() settles the status after both are written.
  if (r->naoMarcados > 0) {
    erro << "ignorar-pendentes: " << r->naoMarcados
         << " item(ns) continuam pendentes no banco local (veja o log de atividades).\n";
  }
  if (r->relatosFalhos > 0) {
    erro << "ignorar-pendentes: o KelmoraPDV não aceitou " << r->relatosFalhos
         << " aviso(s) de impressão (veja as linhas acima).\n";
  }
  return r->Completo() ? 0 : 1;
}

// With --sim nothing is asked and the input is not read. Declining returns 1, the same status as a
// failure, so a script sees 0 only when the tables were cleared.
int LimparTabelas(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                  std::ostream& saida, std::ostream& erro) {
  if (!linha.Flag("--sim")) {
    // No is the default answer: only an explicit yes goes on.
    saida << "[Aviso do Sistema] " << dispatch::kPerguntaLimparTabelas << " [s/N] " << std::flush;
    std::string resposta;
    std::getline(entrada, resposta);
    // Trailing spaces and the carriage return of a CR LF line are removed, so "Sim \r" becomes
    // "Sim" and then "sim", which is accepted. Leading spaces are not removed. End of input leaves
    // the answer empty, which counts as no.
    while (!resposta.empty() && (resposta.back() == '\r' || resposta.back() == ' ')) {
      resposta.pop_back();
    }
    resposta = Minusculas(resposta);
    if (resposta != "s" && resposta != "sim") {
      s.Console().Escrever("Nada foi excluído.");
      return 1;
    }
  }
  if (!s.C().Operador().LimparTabelas()) {
    erro << "limpar-tabelas: nada foi excluído (veja a linha acima e o log de atividades em "
         << s.Raiz().PastaLog().string() << ").\n";
    return 1;
  }
  s.Console().Escrever(
      "Excluídos os registros de COMANDA, COMANDAPRODUTO, PEDIDO, PEDIDOPRODUTO e "
      "PEDIDOSUBPRODUTO; as configurações, o login e COMANDASUBPRODUTO foram mantidos.");
  return 0;
}

int TestarImpressora(SessaoDoOperador& s, const CommandLine& linha, std::istream&, std::ostream&,
                     std::ostream& erro) {
  const auto grupo = linha.Valor("--grupo");
  const auto fila = linha.Valor("--fila");
  // The two options name the printer in different ways, so giving both is refused. With neither,
  // the receipt printer from the settings is tested.
  if (grupo && fila) {
    erro << "testar-impressora: use --grupo ou --fila, não os dois.\n";
    return 2;
  }
  AcoesDoOperador& operador = s.C().Operador();
  const store::Configuracao& configuracao = s.C().Configuracoes().Atuais();
  dispatch::ResultadoTeste r;
  std::string modelo;
  if (grupo) {
    const auto codigo = CodigoDaLinha(*grupo);
    if (!codigo) {
      erro << "testar-impressora: código de grupo inválido: " << *grupo << "\n";
      return 2;
    }
    // The groups are fetched before the search, since the code typed is matched against the rows
    // in RMDGrupo.
    if (!operador.BuscarGrupos()) {
      erro << "testar-impressora: não foi possível buscar os grupos no KelmoraPDV (veja as "
              "linhas acima).\n";
      return 1;
    }
    const store::RecordSet& grupos = s.Sets().RMDGrupo;
    const std::size_t campo = grupos.IndiceDoCampo("CodigoProdutoGrupo");
    std::optional<std::size_t> achado;
    for (std::size_t i = 0; i < grupos.Quantidade() && !achado; ++i) {
      // Compares numbers rather than text, and the loop stops at the first match because achado
      // ends it.
      if (store::ComoInteiro(grupos.Celula(i, campo)) == *codigo) achado = i;
    }
    if (!achado) {
      erro << "testar-impressora: o KelmoraPDV não lista o grupo " << *codigo
           << ". Grupos (código, nome, impressora, modelo):\n"
           << ListaDeGrupos(grupos);
      return 1;
    }
    // The row must be selected first: the model read below and TestarImpressoraDoGrupo name no
    // row, so they depend on this selection.
    operador.SelecionarGrupo(*achado);
    modelo = s.Sets().RMDGrupo.Texto("Modelo");
    r = operador.TestarImpressoraDoGrupo();
  } else {
    // A printer given with --fila is turned into a port path; otherwise the saved port is used as
    // it stands. The model comes from the settings in both cases.
    const std::string porta =
        fila ? dispatch::CaminhoImpressoraSelecionada(*fila) : configuracao.Impressora;
    if (porta.empty()) {
      erro << "testar-impressora: não há impressora do comprovante nas configurações; use "
              "--fila NOME, --grupo CODIGO ou configurar --impressora PORTA --modelo M.\n";
      return 1;
    }
    modelo = configuracao.Modelo;
    r = operador.TestarImpressora(porta);
  }
  // An empty message is how the result shows that the test page file was not written, so this is
  // tested before impresso to report the file and not the printer.
  if (r.mensagem.empty()) {
    erro << "testar-impressora: não foi possível gravar a página de teste em "
         << (s.Raiz().Temp() / dispatch::kArquivoTesteImpressao).string() << ".\n";
    return 1;
  }
  if (r.impresso) return 0;
  // The model kept from either branch is used only here, to add the likely cause when
  // ModeloDoRecibo does not recognize it.
  erro << "testar-impressora: a página de teste não saiu"
       << (dispatch::ModeloDoRecibo(modelo)
               ? "."
               : " (o modelo \"" + modelo + "\" não é Bematech, Epson, Elgin nem Sweda).")
       << "\n";
  return 1;
}

}  // namespace kelmora::app
