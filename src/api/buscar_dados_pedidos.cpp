/*
 * Downloads the orders and maps their JSON onto three record sets: orders, items and add-ons.
 * BuscarDadosPedidos only describes the download and picks the paths; BuscarListas runs it and
 * calls back for each order that has a valid code. The callback appends the order's row, lets
 * LerPedido fill it, hands the items to LerItens through two further callbacks, and posts the row
 * last. Nested objects are optional throughout, so an absent one leaves its fields unwritten. The
 * codes of the waiting orders are collected on the side in PedidosAguardando.
 */
#include "api/buscar_dados_pedidos.h"

#include "api/buscar_listas.h"

namespace kelmora::api {

namespace {

// The nested object `nome` of `objeto` when it is there and not null.
const JsonValue* Aninhado(const JsonValue& objeto, std::string_view nome) {
  // MembroPresente also turns down the text "null", so callers get a null pointer for that as
  // well. Only presence is tested here, not that the member is an object.
  return MembroPresente(objeto, nome) ? objeto.Membro(nome) : nullptr;
}

// Shared by items and add-ons, because both carry their product in the same shape. Without a
// "Produto" the name, code and unit fields are simply not written.
void LerProdutoDoItem(const JsonValue& item, store::RecordSet& rs) {
  const JsonValue* produto = Aninhado(item, "Produto");
  if (produto == nullptr) return;
  rs.DefinirInteiro("CodigoProduto", CapturarValorJsonI(*produto, "CodigoProduto"));
  rs.DefinirTexto("Nome", CapturarValorJson(*produto, "Nome"));
  if (const JsonValue* unidade = Aninhado(*produto, "UnidadeMedida")) {
    rs.DefinirTexto("UnidadeMedida", CapturarValorJson(*unidade, "Sigla"));
  }
}

// The lenient readers give 0 or an empty text for whatever is missing, so these six fields are
// written on every call, unlike the product and group fields.
void LerValores(const JsonValue& item, store::RecordSet& rs) {
  rs.DefinirReal("Quantidade", CapturarValorJsonR(item, "Quantidade"));
  rs.DefinirReal("ValorUnitario", CapturarValorJsonR(item, "ValorUnitario"));
  rs.DefinirReal("ValorAdicional", CapturarValorJsonR(item, "ValorAdicional"));
  rs.DefinirReal("Valor", CapturarValorJsonR(item, "Valor"));
  rs.DefinirReal("Total", CapturarValorJsonR(item, "Total"));
  rs.DefinirTexto("Observacao", CapturarValorJson(item, "Observacao"));
}

// Expects the row to be appended already and leaves posting to LerItens. The order's code comes
// from the caller, since it is the link between the item and its order.
void LerItem(const JsonValue& item, int codigoPedido, int codigo, store::RecordSet& produtos) {
  produtos.DefinirInteiro("CodigoPedido", codigoPedido);
  produtos.DefinirInteiro("CodigoPedidoProduto", codigo);
  LerValores(item, produtos);
  LerProdutoDoItem(item, produtos);
  const JsonValue* produto = Aninhado(item, "Produto");
  // The group hangs from the product, so an item without a product has no group either; in both
  // cases the row stays without group, "Caminho" and "Modelo" while its values and codes remain.
  const JsonValue* grupo = produto ? Aninhado(*produto, "Grupo") : nullptr;
  if (grupo == nullptr) return;
  produtos.DefinirInteiro("CodigoProdutoGrupo", CapturarValorJsonI(*grupo, "CodigoProdutoGrupo"));
  produtos.DefinirTexto("GrupoNome", CapturarValorJson(*grupo, "Nome"));
  if (const JsonValue* impressora = Aninhado(*grupo, "ImpressoraGrupo")) {
    // The printer path goes through the same AplicarRegraDoCaminho as the one stored by
    // BuscarDadosGrupo, which keeps paths from the two downloads in the same form.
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

// Writes field by field into the current row and neither appends nor posts. The customer, delivery
// and payment parts are independent of one another, so an order lacking one of them still gets the
// rest.
void LerPedido(LeituraDaLista& leitura, const JsonValue& pedido, int codigo, store::RecordSet& rs) {
  rs.DefinirInteiro("CodigoPedido", codigo);
  rs.DefinirInteiro("CodigoPedidoIFood", CapturarValorJsonI(pedido, "CodigoPedidoIFood"));
  // "Data" is read day first, by digit position; a date that cannot be read is stored as null, not
  // as the zero date-time.
  DefinirDataHoraOuNulo(rs, "Data", CapturarValorJsonD(pedido, "Data"));
  rs.DefinirTexto("Observacao", CapturarValorJson(pedido, "Observacao"));
  rs.DefinirLogico("RetirarLocal", CapturarValorJsonB(pedido, "RetirarLocal"));
  // The JSON members and the columns have the same names here, so one string serves as both;
  // renaming a column means taking that name out of the loop.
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
    // The customer's phone is a single object, not a list as in the company's answer.
    if (const JsonValue* telefone = Aninhado(*pessoa, "Telefone")) {
      rs.DefinirTexto("Telefone", CapturarValorJson(*telefone, "Numero"));
    }
  }
  if (const JsonValue* entrega = Aninhado(pedido, "PedidoEntrega")) {
    rs.DefinirInteiro("CodigoPedidoEntrega", CapturarValorJsonI(*entrega, "CodigoPedidoEntrega"));
    DefinirDataHoraOuNulo(rs, "DataEntrega", CapturarValorJsonD(*entrega, "DataEntrega"));
    rs.DefinirTexto("QrCode", CapturarValorJson(*entrega, "QrCode"));
  }
  const JsonValue* pagamentos = Aninhado(pedido, "ListaFormaPagamento");
  // A "ListaFormaPagamento" that is present but not a list is passed over without an exception, so
  // the order keeps the fields read so far.
  if (pagamentos != nullptr && pagamentos->ELista()) {
    // Every payment writes the same fields: the last one is what stays.
    const std::string onde = "ListaFormaPagamento do pedido " + std::to_string(codigo);
    for (std::size_t p = 0; p < pagamentos->Itens().size(); ++p) {
      const JsonValue& pagamento = pagamentos->Itens()[p];
      // The position passed on starts at 1, so the first payment is reported as 1.
      if (!leitura.Objeto(pagamento, "BuscarDadosPedidos", onde, p + 1)) continue;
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

void BuscaDadosPedidosProduto(LeituraDaLista& leitura, const JsonValue& pedido, int codigoPedido,
                              store::RecordSet& produtos, store::RecordSet& subProdutos) {
  // One order whose items cannot be read must not keep every later order from printing for as
  // long as the service lists it: it is logged and the next order is read. An add-on's own
  // code is its "CodigoPedidoProduto"; "CodigoPedidoSubProduto" names the item it belongs to.
  LerItens(
      leitura,
      {"BuscaDadosPedidosProduto",
       "ListaPedidosProdutos",
       "ListaProduto",
       "CodigoPedidoProduto",
       {"CodigoPedidoProduto", "CodigoPedidoSubProduto"}},
      pedido, "do pedido " + std::to_string(codigoPedido), produtos, subProdutos,
      [&](const JsonValue& item, int codigo, store::RecordSet& rs) {
        // The item's code was validated by LerItens, but the order's code has to be captured,
        // because LerItens knows the order only as text for its log lines.
        LerItem(item, codigoPedido, codigo, rs);
      },
      [&](const JsonValue& sub, const store::RecordSet&, store::RecordSet& rs) {
        // The item's row is offered but ignored: LerAdicional takes both codes from the add-on
        // itself, which is why both are listed above as codes to validate.
        LerAdicional(sub, codigoPedido, rs);
      });
}

bool BuscarDadosPedidos(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas, bool somenteAceitos) {
  // Built on the first call and shared by later ones, so it may hold nothing that depends on the
  // call. RMDPedidos has to stay first in .conjuntos, because BuscarListas looks at the first set
  // to decide whether to call .gravar.
  static const TipoDeDownload kPedidos{
      .passo = "BuscarDadosPedidos",
      .logSemInternet = "Sem conexao com internet",
      .statusBuscando = "Buscando Pedidos...",
      .logIniciando = "Iniciando busca de pedidos...",
      .statusProcessando = "Processando Pedidos...",
      .logTermino = "Termino busca de Pedidos",
      .registrarRetorno = true,
      .terminoAntesDaGravacao = false,
      .membroLista = "ListaPedidos",
      .membroCodigo = "CodigoPedido",
      .ignorado = "pedido ignorado",
      .conjuntos = {&store::RecordSets::RMDPedidos, &store::RecordSets::RMDPedidosProdutos,
                    &store::RecordSets::RMDPedidosSubProdutos},
      .gravar = &EtapasDoCiclo::GravarPedidosBancoLocal,
      .imprimir = &EtapasDoCiclo::BuscarDadosPedidosImpressao,
      .registrarSemImpressora = &EtapasDoCiclo::RegistraImpressoPedidoProdutoSemGrupo,
      .reconfirmar = &EtapasDoCiclo::ReconfirmarPedidoProduto,
  };
  constexpr std::string_view kAguardando = "pedido/integracao/AGUARDANDO";
  std::vector<const char*> caminhos;
  // data() can be passed as a C string only because the view covers a whole literal, which ends in
  // a null character; a view of part of a string would not do.
  if (!somenteAceitos) caminhos.push_back(kAguardando.data());
  caminhos.push_back("pedido/integracao/ACEITO");
  // Cleared before the connection is tested, so it ends up empty when offline, whereas the record
  // sets keep their rows until a list arrives. It is not cleared between the two lists, so the
  // waiting codes are still there when the accepted list is handled.
  sets.PedidosAguardando.clear();
  return BuscarListas(ctx, kPedidos, caminhos, sets, etapas,
                      [kAguardando](LeituraDaLista& leitura, const JsonValue& pedido, int codigo,
                                    store::RecordSets& s) {
                        s.RMDPedidos.Anexar();
                        LerPedido(leitura, pedido, codigo, s.RMDPedidos);
                        // Compares the path's characters, not its address. The code is recorded
                        // before the items are read, so a waiting order whose items fail is still
                        // listed.
                        if (leitura.Caminho() == kAguardando) s.PedidosAguardando.push_back(codigo);
                        BuscaDadosPedidosProduto(leitura, pedido, codigo, s.RMDPedidosProdutos,
                                                 s.RMDPedidosSubProdutos);
                        // LerItens catches standard exceptions from the items and does not pass
                        // them on, so the order is posted even when its items could not be read.
                        s.RMDPedidos.Gravar();
                      });
}

}  // namespace kelmora::api
