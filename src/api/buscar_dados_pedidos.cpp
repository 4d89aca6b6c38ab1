#include "api/order_download.h"

#include "api/json_lists.h"
#include "api/json_readers.h"

namespace kelmora::api {

namespace {

// The nested object `nome` of `objeto` when it is there and not null.
const JsonValue* Aninhado(const JsonValue& objeto, std::string_view nome) {
  return MembroPresente(objeto, nome) ? objeto.Membro(nome) : nullptr;
}

void LerProdutoDoItem(const JsonValue& item, store::RecordSet& rs) {
  const JsonValue* produto = Aninhado(item, "Produto");
  if (produto == nullptr) return;
  rs.DefinirInteiro("CodigoProduto", CapturarValorJsonI(*produto, "CodigoProduto"));
  rs.DefinirTexto("Nome", CapturarValorJson(*produto, "Nome"));
  if (const JsonValue* unidade = Aninhado(*produto, "UnidadeMedida")) {
    rs.DefinirTexto("UnidadeMedida", CapturarValorJson(*unidade, "Sigla"));
  }
}

void LerValores(const JsonValue& item, store::RecordSet& rs) {
  rs.DefinirReal("Quantidade", CapturarValorJsonR(item, "Quantidade"));
  rs.DefinirReal("ValorUnitario", CapturarValorJsonR(item, "ValorUnitario"));
  rs.DefinirReal("ValorAdicional", CapturarValorJsonR(item, "ValorAdicional"));
  rs.DefinirReal("Valor", CapturarValorJsonR(item, "Valor"));
  rs.DefinirReal("Total", CapturarValorJsonR(item, "Total"));
  rs.DefinirTexto("Observacao", CapturarValorJson(item, "Observacao"));
}

void LerItem(const JsonValue& item, int codigoPedido, store::RecordSet& produtos) {
  produtos.DefinirInteiro("CodigoPedido", codigoPedido);
  produtos.DefinirInteiro("CodigoPedidoProduto", CapturarValorJsonI(item, "CodigoPedidoProduto"));
  LerValores(item, produtos);
  LerProdutoDoItem(item, produtos);
  const JsonValue* produto = Aninhado(item, "Produto");
  const JsonValue* grupo = produto ? Aninhado(*produto, "Grupo") : nullptr;
  if (grupo == nullptr) return;
  produtos.DefinirInteiro("CodigoProdutoGrupo", CapturarValorJsonI(*grupo, "CodigoProdutoGrupo"));
  produtos.DefinirTexto("GrupoNome", CapturarValorJson(*grupo, "Nome"));
  if (const JsonValue* impressora = Aninhado(*grupo, "ImpressoraGrupo")) {
    produtos.DefinirTexto("Caminho",
                          AplicarRegraDoCaminho(CapturarValorJson(*impressora, "Caminho")));
    produtos.DefinirTexto("Modelo", CapturarValorJson(*impressora, "Modelo"));
  }
}

void LerAdicional(const JsonValue& sub, int codigoPedido, store::RecordSet& subProdutos) {
  subProdutos.DefinirInteiro("CodigoPedido", codigoPedido);
  // The add-on's own member names its item, not the item being read.
  subProdutos.DefinirInteiro("CodigoPedidoProduto", CapturarValorJsonI(sub, "CodigoPedidoProduto"));
  subProdutos.DefinirInteiro("CodigoPedidoSubProduto",
                             CapturarValorJsonI(sub, "CodigoPedidoSubProduto"));
  LerValores(sub, subProdutos);
  LerProdutoDoItem(sub, subProdutos);
}

}  // namespace

void LerPedido(const JsonValue& pedido, store::RecordSet& rs) {
  rs.DefinirInteiro("CodigoPedido", CapturarValorJsonI(pedido, "CodigoPedido"));
  rs.DefinirInteiro("CodigoPedidoIFood", CapturarValorJsonI(pedido, "CodigoPedidoIFood"));
  rs.DefinirDataHora("Data", CapturarValorJsonD(pedido, "Data"));
  rs.DefinirTexto("Observacao", CapturarValorJson(pedido, "Observacao"));
  rs.DefinirLogico("RetirarLocal", CapturarValorJsonB(pedido, "RetirarLocal"));
  for (const char* valor : {"ValorTotal", "ValorFrete", "ValorDesconto", "ValorTroco", "Troco"}) {
    rs.DefinirReal(valor, CapturarValorJsonR(pedido, valor));
  }
  if (const JsonValue* pessoa = Aninhado(pedido, "Pessoa")) {
    rs.DefinirTexto("Nome", CapturarValorJson(*pessoa, "Nome"));
    rs.DefinirTexto("CpfCnpj", CapturarValorJson(*pessoa, "CpfCnpj"));
    rs.DefinirTexto("RgIe", CapturarValorJson(*pessoa, "RgIe"));
    if (const JsonValue* endereco = Aninhado(*pessoa, "Endereco")) {
      for (const char* campo : {"Logradouro", "Numero", "Bairro", "Cidade", "Uf", "Cep"}) {
        rs.DefinirTexto(campo, CapturarValorJson(*endereco, campo));
      }
    }
    if (const JsonValue* telefone = Aninhado(*pessoa, "Telefone")) {
      rs.DefinirTexto("Telefone", CapturarValorJson(*telefone, "Numero"));
    }
  }
  if (const JsonValue* entrega = Aninhado(pedido, "PedidoEntrega")) {
    rs.DefinirInteiro("CodigoPedidoEntrega", CapturarValorJsonI(*entrega, "CodigoPedidoEntrega"));
    rs.DefinirDataHora("DataEntrega", CapturarValorJsonD(*entrega, "DataEntrega"));
    rs.DefinirTexto("QrCode", CapturarValorJson(*entrega, "QrCode"));
  }
  const JsonValue* pagamentos = Aninhado(pedido, "ListaFormaPagamento");
  if (pagamentos != nullptr && pagamentos->ELista()) {
    // Every payment writes the same fields: the last one is what stays.
    for (const JsonValue& pagamento : pagamentos->Itens()) {
      if (!pagamento.EObjeto()) continue;
      rs.DefinirInteiro("CodigoPedidoFormaPagamento",
                        CapturarValorJsonI(pagamento, "CodigoPedidoFormaPagamento"));
      rs.DefinirReal("Valor", CapturarValorJsonR(pagamento, "Valor"));
      rs.DefinirLogico("PrePago", CapturarValorJsonB(pagamento, "PrePago"));
      rs.DefinirLogico("DescontoEntrega", CapturarValorJsonB(pagamento, "DescontoEntrega"));
      rs.DefinirTexto("CodigoTransacao", CapturarValorJson(pagamento, "CodigoTransacao"));
      if (const JsonValue* forma = Aninhado(pagamento, "FormaPagamento")) {
        rs.DefinirTexto("FormaPagamentoNome", CapturarValorJson(*forma, "Nome"));
      }
    }
  }
}

void BuscaDadosPedidosProduto(const ContextoDoServico& ctx, const JsonValue& pedido,
                              int codigoPedido, store::RecordSet& produtos,
                              store::RecordSet& subProdutos) {
  constexpr const char* kPasso = "BuscaDadosPedidosProduto";
  ctx.Log(kPasso, "ListaPedidosProdutos Inicio");
  ctx.Log(kPasso, EscreverJsonParaLog(pedido));
  for (const JsonValue& valor : ListaObrigatoria(pedido, "ListaProduto").Itens()) {
    const JsonValue& item = ObjetoObrigatorio(valor, "ListaProduto");
    produtos.Anexar();
    LerItem(item, codigoPedido, produtos);
    if (MembroPresente(item, "ListaSubProduto")) {
      for (const JsonValue& sub : ListaObrigatoria(item, "ListaSubProduto").Itens()) {
        subProdutos.Anexar();
        LerAdicional(ObjetoObrigatorio(sub, "ListaSubProduto"), codigoPedido, subProdutos);
      }
      subProdutos.Gravar();
    }
    produtos.Gravar();
  }
  // The same closing line as the comanda items: support scripts look for it.
  ctx.Log("BuscaDadosComandaProduto", "ListaComandaProdutos Fim");
}

bool BuscarDadosPedidos(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas, bool somenteAceitos) {
  constexpr const char* kPasso = "BuscarDadosPedidos";
  if (!ctx.internet.TemConexaoInternet()) {
    ctx.LinhaDeTela("BuscarDadosPedidos - Sem conexao de internet");
    ctx.Log(kPasso, "Sem conexao com internet");
    ctx.console.MostrarAlerta(kAlertaDeConexao, TextoSemConexao());
    return true;
  }
  try {
    ctx.console.AtualizarStatus("Buscando Pedidos...");
    ctx.Log(kPasso, "Iniciando busca de pedidos...");
    const std::unique_ptr<TKelmoraRequest> cliente = ctx.NovoCliente();
    ctx.LinhaDeTela(kPasso);
    ctx.Log(kPasso, "Inicio");

    std::vector<const char*> passagens;
    if (!somenteAceitos) passagens.push_back("pedido/integracao/AGUARDANDO");
    passagens.push_back("pedido/integracao/ACEITO");
    sets.RMDPedidos.Esvaziar();
    sets.RMDPedidosProdutos.Esvaziar();
    sets.RMDPedidosSubProdutos.Esvaziar();

    for (const char* caminho : passagens) {
      const std::optional<JsonValue> resposta = cliente->listarDados(caminho, 0);
      if (!resposta) throw ErroJson(std::string("Sem resposta do serviço para ") + caminho);
      ctx.Log(kPasso, "RetornoJson : " + std::string(caminho) + EscreverJsonParaLog(*resposta));
      const JsonValue* lista = resposta->Membro("ListaPedidos");
      if (lista == nullptr) {
        const std::string mensagem = LerTextoEstrito(*resposta, "message");
        ctx.LinhaDeTela("BuscarDadosPedidos - ERRO : " + mensagem);
        ctx.Log(kPasso, "Retorno : " + mensagem);
        ctx.console.MostrarAlerta(kAlertaDeConexao, TextoDeErroDeConexao(mensagem));
        continue;
      }
      if (!lista->ELista()) throw ErroJson("'ListaPedidos' is not TJSONArray");
      if (!lista->Itens().empty()) ctx.console.AtualizarStatus("Processando Pedidos...");
      for (const JsonValue& valor : lista->Itens()) {
        const JsonValue& pedido = ObjetoObrigatorio(valor, "ListaPedidos");
        sets.RMDPedidos.Anexar();
        LerPedido(pedido, sets.RMDPedidos);
        // One order whose items cannot be read must not keep every later order from
        // printing for as long as the service lists it.
        try {
          BuscaDadosPedidosProduto(ctx, pedido, sets.RMDPedidos.Inteiro("CodigoPedido"),
                                   sets.RMDPedidosProdutos, sets.RMDPedidosSubProdutos);
        } catch (const std::exception& e) {
          ctx.Log("BuscaDadosPedidosProduto",
                  std::string("ListaPedidosProdutos Except : ") + e.what());
        }
        sets.RMDPedidos.Gravar();
      }
      if (!sets.RMDPedidos.Vazio()) etapas.GravarPedidosBancoLocal();
      etapas.BuscarDadosPedidosImpressao();
      etapas.RegistraImpressoPedidoProdutoSemGrupo();
    }
    ctx.Log(kPasso, "Termino busca de Pedidos");
    return true;
  } catch (const std::exception& e) {
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    return false;
  }
}

}  // namespace kelmora::api
