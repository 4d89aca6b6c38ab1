/*
 * Prints and settles orders from the local database. BuscarDadosPedidosImpressao first handles
 * delivery receipts, tracked by PEDIDO.IMPRESSO, then kitchen tickets, tracked per item by
 * PEDIDOPRODUTO.IMPRESSO. Tickets go one at a time: the lines are loaded into the shared
 * RMDPedido, LocalImpressao prints them, and only on success does marking follow, then the report
 * to the service. Items without a printer are marked and reported with no ticket, through an entry
 * point of their own. The steps hand the lines on through RMDPedido, so the order of calls
 * matters.
 */
#include "dispatch/ciclo_pedidos.h"

#include "api/print_confirmation.h"
#include "dispatch/impressao.h"

namespace kelmora::dispatch {

namespace {

using store::Valor;

// A null IMPRESSO counts as not printed. Receipts go from the highest order code down, while
// kListaPedidos goes upwards.
constexpr const char* kPedidosSemRecibo =
    "select distinct P.CODIGOPEDIDO from PEDIDO P where coalesce(P.IMPRESSO,0)=0 Order By "
    "P.CODIGOPEDIDO desc ";

constexpr const char* kListaPedidos =
    "select distinct PP.CODIGOPEDIDO from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 Order By PP.CODIGOPEDIDO ";

// Each distinct path and model pair leads to one ticket: two items with the same path but
// different models come out on two.
constexpr const char* kImpressorasPorImpressora =
    "select distinct PP.caminho, PP.modelo from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 and       PP.CODIGOPEDIDO=:CODIGOPEDIDO ";

// The group joins the distinct key, so one printer serving groups 3 and 4 gives two rows and thus
// two tickets for the order.
constexpr const char* kImpressorasPorGrupo =
    "select distinct pp.CodigoProdutoGrupo, pp.caminho, pp.modelo from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 and       PP.CODIGOPEDIDO=:CODIGOPEDIDO ";

// Order columns are renamed to the ticket layout: NUMERO carries the order code and
// CODIGOCOMANDAPRODUTO the order item's code. The delivery date is cut by position, from
// YYYY-MM-DD hh:mm:ss into DD/MM/YYYY hh:mm:ss. An ORDER BY cannot be added at the end, since
// kFiltroGrupo is appended there.
constexpr const char* kItens =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda,  (select "
    "substr(p.dataentrega, 9,2)||\"/\"||substr(p.dataentrega, 6,2)||\"/\"||"
    "substr(p.dataentrega, 1,4)||\" \"||substr(p.dataentrega, 12,8) from PEDIDO P where "
    "P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as dataentrega   FROM PEDIDOPRODUTO PP where "
    "Trim(coalesce(Pp.caminho,\"\")) <> \"\" and  Trim(coalesce(Pp.modelo,\"\"))  <> \"\" and  "
    "coalesce(PP.IMPRESSO,0)=0  and Pp.CodigoPedido=:CodigoPedido  and pp.caminho=:caminho and "
    "pp.modelo=:modelo  ";

constexpr const char* kFiltroGrupo = "and pp.CodigoProdutoGrupo=:CodigoProdutoGrupo  ";

// CODIGOPEDIDOSUBPRODUTO links an add-on to its parent: it is matched with the parent's
// CODIGOPEDIDOPRODUTO, which is also what the parameter of that name expects. Group, path and
// model come from the parent item.
constexpr const char* kAdicionais =
    "select \"A\" AS TIPO,  2 AS CODIGOCOMANDA,  SP.CODIGOPEDIDO AS NUMERO,  "
    "SP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO,   SP.CODIGOPRODUTO,  SP.NOME AS "
    "NOMEPRODUTO,  SP.QUANTIDADE,  SP.VALORUNITARIO,  SP.TOTAL AS VALORTOTAL,  SP.OBSERVACAO,  "
    "PP.CODIGOPRODUTOGRUPO,  PP.GRUPONOME AS NOME,  PP.CAMINHO,  PP.MODELO,   (select "
    "P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda,   "
    "(select substr(p.dataentrega, 9,2)||\"/\"||substr(p.dataentrega, 6,2)||\"/\"||"
    "substr(p.dataentrega, 1,4)||\" \"||substr(p.dataentrega, 12,8) from PEDIDO P where "
    "P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as dataentrega   FROM PEDIDOSUBPRODUTO SP INNER JOIN "
    "PEDIDOPRODUTO PP ON PP.CODIGOPEDIDO=SP.CODIGOPEDIDO AND  "
    "PP.CODIGOPEDIDOPRODUTO=SP.CODIGOPEDIDOSUBPRODUTO  where  sp.CODIGOPEDIDO=:CODIGOPEDIDO and "
    "sp.CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOPRODUTO ";

constexpr const char* kItensSemImpressora =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda  FROM "
    "PEDIDOPRODUTO PP where Trim(coalesce(PP.caminho,\"\")) = \"\" and "
    "Trim(coalesce(PP.modelo,\"\")) = \"\" and coalesce(PP.IMPRESSO,0)=0 ";

constexpr const char* kMarcarItem =
    "update PedidoProduto set impresso=1 where CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO ";
constexpr const char* kMarcarPedido =
    "update PEDIDO set impresso=1 where CODIGOPEDIDO=:CODIGOPEDIDO ";

void Recibos(const ContextoDeImpressao& ctx) {
  const int vias = ctx.configuracao.Via;
  store::RecordSet pedidos = ctx.banco.Preparar(kPedidosSemRecibo).Abrir();
  for (pedidos.Primeiro(); !pedidos.Fim(); pedidos.Proximo()) {
    const int codigo = pedidos.Inteiro("CODIGOPEDIDO");
    // Every copy is attempted; only the first one going out marks the receipt as printed.
    for (int k = 1; k <= vias; ++k) {
      // The print call has to stay left of &&: with k == 1 tested first, the second and later
      // copies would never be printed. With Via at 2, the call runs twice and the mark is
      // attempted at most once.
      if (ImprimirReciboPedido(ctx, codigo) && k == 1) {
        AtualizarPedidoImpressoBancoLocal(ctx, codigo);
      }
    }
    // Sent once per order, after its copies, whatever their outcome.
    if (ctx.configuracao.AceitarAutomaticamente())
      api::AtualizarPedidoSituacao(ctx.servico, codigo);
  }
}

}  // namespace

// Gives the query, private to this source file, a name that others can link to; the header's
// extern declaration is what gives the const pointer external linkage.
const char* const kAdicionaisDoItemDoPedido = kAdicionais;

// A database error ends here, in the log and on the screen; the caller gets no result, and the
// rollback leaves the receipt unmarked.
void AtualizarPedidoImpressoBancoLocal(const ContextoDeImpressao& ctx, int codigoPedido) {
  constexpr const char* kPasso = "AtualizarPedidoImpressoBancoLocal";
  ctx.Log(kPasso, "Atualizacao dos PEDIDO Impressos Inicio");
  try {
    ctx.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx.banco.Preparar(kMarcarPedido);
    marcar.Vincular("CODIGOPEDIDO", Valor(std::int64_t{codigoPedido}));
    marcar.Executar();
    ctx.banco.Confirmar();
    ctx.Log(kPasso, "Atualizacao dos PEDIDO Impressos Fim");
  } catch (const std::exception& e) {
    ctx.banco.Desfazer();
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string("AtualizarPedidoImpressoBancoLocal : ") + e.what());
  }
}

// RMDPedido must already hold the lines to mark, with the code to match in CodigoComandaProduto.
// The updates share one transaction, so a failure on the third of four rows leaves none of them
// marked. The walk moves the set's cursor to its end.
void AtualizarPedidoBancoLocal(const ContextoDeImpressao& ctx) {
  constexpr const char* kPasso = "AtualizarPedidoBancoLocal";
  ctx.Log(kPasso, "Atualizacao dos produtos Impressos Inicio");
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  try {
    ctx.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx.banco.Preparar(kMarcarItem);
    for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
      marcar.Vincular("CODIGOPEDIDOPRODUTO", Valor(pedido.Inteiro64("CodigoComandaProduto")));
      marcar.Executar();
    }
    ctx.banco.Confirmar();
    ctx.Log(kPasso, "Atualizacao dos produtos Impressos Fim");
  } catch (const std::exception& e) {
    ctx.banco.Desfazer();
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string("AtualizarPedidoBancoLocal : ") + e.what());
  }
}

void BuscarDadosPedidosImpressao(const ContextoDeImpressao& ctx) {
  ctx.Status("Iniciando Impressão dos Pedidos...");
  ctx.LinhaDeTela("BuscarDadosPedidosImpressao");
  ctx.Log("BuscarDadosPedidosImpressao", "Inicio");
  if (ctx.configuracao.Via > 0) Recibos(ctx);

  store::RecordSet pedidos = ctx.banco.Preparar(kListaPedidos).Abrir();
  if (pedidos.Vazio()) {
    ctx.Status("Nenhum Pedido para Impressão.");
    return;
  }
  const bool porGrupo = ctx.configuracao.AgruparPorGrupo;
  const std::string total = std::to_string(pedidos.Quantidade());
  std::size_t k = 0;
  for (pedidos.Primeiro(); !pedidos.Fim(); pedidos.Proximo()) {
    // Counts orders, not tickets: two orders with three printers each show 1/2 and 2/2.
    ctx.Status("Imprimindo Pedidos..." + std::to_string(++k) + "/" + total);
    const Valor codigoPedido(pedidos.Inteiro64("CODIGOPEDIDO"));
    store::ComandoSql listaImpressoras =
        ctx.banco.Preparar(porGrupo ? kImpressorasPorGrupo : kImpressorasPorImpressora);
    listaImpressoras.Vincular("CODIGOPEDIDO", codigoPedido);
    store::RecordSet impressoras = listaImpressoras.Abrir();

    for (impressoras.Primeiro(); !impressoras.Fim(); impressoras.Proximo()) {
      store::ComandoSql consultaItens =
          ctx.banco.Preparar(porGrupo ? std::string(kItens) + kFiltroGrupo : std::string(kItens));
      consultaItens.Vincular("CodigoPedido", codigoPedido);
      consultaItens.Vincular("caminho", Valor(impressoras.Texto("caminho")));
      consultaItens.Vincular("modelo", Valor(impressoras.Texto("modelo")));
      if (porGrupo) {
        consultaItens.Vincular("CodigoProdutoGrupo", impressoras.ValorDe("CodigoProdutoGrupo"));
      }
      store::RecordSet itens = consultaItens.Abrir();
      if (itens.Vazio()) continue;

      store::RecordSet& pedido = ctx.sets.RMDPedido;
      pedido.DefinirOrdem("");
      pedido.Esvaziar();
      pedido.CopiarDados(itens);
      store::ComandoSql adicionais = ctx.banco.Preparar(kAdicionais);
      // Walks `itens` while appending to `pedido`; walking `pedido` itself would also visit the
      // add-on rows just added.
      for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
        adicionais.LimparVinculos();
        adicionais.Vincular("CODIGOPEDIDO", itens.ValorDe("NUMERO"));
        adicionais.Vincular("CODIGOPEDIDOPRODUTO", itens.ValorDe("CODIGOCOMANDAPRODUTO"));
        pedido.CopiarDados(adicionais.Abrir());
      }
      // Set after the last append. Item rows carry 1 in CODIGOCOMANDA and add-on rows 2, which
      // lets the second key tell them apart under one code.
      pedido.DefinirOrdem("CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A");

      // The add-on loop left the cursor past the last item, and the calls below read the current
      // row.
      itens.Primeiro();
      // The ticket lines are not passed as an argument; they travel in ctx.sets.RMDPedido. On
      // false nothing is marked, so a later run selects the same items again.
      if (LocalImpressao(ctx, itens.Texto("MODELO"), itens.Texto("CAMINHO"), "P")) {
        AtualizarPedidoBancoLocal(ctx);
        api::AtualizarPedidoProduto(ctx.servico, pedido);
      }
    }
  }
}

void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx) {
  constexpr const char* kPasso = "RegistraImpressoPedidoProdutoSemGrupo";
  ctx.Log(kPasso, "Verificado produtos sem grupo Inicio");
  store::RecordSet itens = ctx.banco.Preparar(kItensSemImpressora).Abrir();
  if (!itens.Vazio()) {
    store::RecordSet& pedido = ctx.sets.RMDPedido;
    pedido.DefinirOrdem("");
    pedido.Esvaziar();
    pedido.CopiarDados(itens);
    // The items are marked before the loop, because the loop empties RMDPedido for each report and
    // would leave just the last item in it.
    AtualizarPedidoBancoLocal(ctx);
    // Every item goes to the service in a report of its own, under its own order code.
    for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
      pedido.Esvaziar();
      pedido.CopiarLinha(itens);
      api::AtualizarPedidoProduto(ctx.servico, pedido);
    }
  }
  ctx.Log(kPasso, "Verificado produtos sem grupo Fim");
}

}  // namespace kelmora::dispatch
