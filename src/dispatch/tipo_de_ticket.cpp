/*
 * Builds the exact SQL texts and constants of the two ticket descriptions, one for comandas and
 * one for orders. Small helpers in the unnamed namespace hold the column lists and conditions that
 * several queries share, and each definition below joins them with its own filter. The order
 * queries rename their columns to those of the comanda item, so that one set of ticket code can
 * read both. The texts are put together once, when the program starts, and are constant
 * afterwards; a static initializer in another source file must therefore not read them.
 */
#include "dispatch/tipo_de_ticket.h"

#include "api/confirmacao_de_impressao.h"
#include "dispatch/partes_das_consultas.h"

namespace kelmora::dispatch {

namespace {

// Unprinted items of table `t` with a printer path or a model but not both (blank counts as
// missing), in the form of the pending conditions so that the same partial index serves.
std::string SemRota(std::string_view t) {
  // A std::string is needed because the chain of + below does not take a string_view.
  const std::string a(t);
  // Each parenthesis is true when its column is blank, and <> keeps the rows where the two
  // disagree. Path filled and model blank gives false <> true, so the item is listed; both blank
  // gives true <> true and both filled gives false <> false, so neither is. Items with both blank
  // belong to `consultaSemImpressora` instead. The blank at the end keeps the text apart from the
  // "Order By" that follows it.
  return "coalesce(" + a + ".IMPRESSO,0)=0 and (trim(coalesce(" + a +
         ".CAMINHO, \"\")) = \"\") <> (trim(coalesce(" + a + ".MODELO, \"\")) = \"\") ";
}

// Comandas.

// The unprinted items with a printer (the text of the entity and printer lists).
constexpr std::string_view kPendenteComImpressoraNaComanda =
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 ";
// Opens with "and", so it can only follow another condition. A comanda is identified by code and
// number together, and the two parameters carry the names listed in `chaves`.
constexpr std::string_view kDaComanda =
    "and       CP.CODIGOCOMANDA=:CODIGOCOMANDA AND       CP.NUMERO=:NUMERO ";
// An item with a printer (the text of the ticket and history item queries).
constexpr std::string_view kItemComImpressoraDaComanda =
    "Trim(coalesce(cp.caminho,\"\")) <> \"\" and Trim(coalesce(cp.modelo,\"\"))  <> \"\" and ";

// An item not printed yet: what "Ignorar Pendentes" settles and the pending list shows.
constexpr std::string_view kNaoImpressoNaComanda = "coalesce(CP.IMPRESSO,0)=0 ";

// The comanda item's columns, up to the comanda's observation (tickets, items without a
// printer, pending items) or the mark (history).
std::string ColunasDoItemDaComanda() {
  // The list ends in a comma, so whoever uses it must add at least one more column before "from".
  // There is no TIPO column here, while the order and add-on queries select "P" and "A" for it.
  return Juntar(
      "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
      "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, ",
      DiaMesAno("cp.DataCriacao"),
      " as DataCriacao, cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, "
      "cp.CODIGOREFERENCIA, ");
}

// `filtro` comes right after "where", so it must be a complete condition without a leading "and",
// and it cannot be empty. It names the item table by the alias cp. The observation comes from a
// subselect on code and number, so an item whose comanda row is absent still comes back, with a
// null observation.
std::string ItensDaComanda(std::string_view filtro) {
  return Juntar(ColunasDoItemDaComanda(),
                "(select c.observacao from comanda c where c.CODIGOCOMANDA=cp.CODIGOCOMANDA and "
                "c.NUMERO=cp.numero) as observacaocomanda from comandaproduto cp where ",
                filtro);
}

// The add-ons of a comanda item; the cycle's and the reprint's texts differ only in the
// spacing around the join's last condition.
std::string AdicionaisDaComanda(std::string_view ultimaCondicaoDaJuncao) {
  // The argument must bring both the last join condition and the word "where", since the text
  // after it goes straight on with the filter. An add-on line carries the add-on's own code as
  // CODIGOCOMANDAPRODUTO and a constant 2 as CODIGOCOMANDA, so neither leads back to the parent
  // item. Group, path and model are taken from the parent through the join, which sends the add-on
  // to the same printer. The two parameters are the ones named in `parametroNumero` and
  // `parametroItem`.
  return Juntar(
      "select \"A\" AS TIPO,   2 AS CODIGOCOMANDA,   SP.NUMERO AS NUMERO,   "
      "SP.CodigoComandaSubProduto AS CODIGOCOMANDAPRODUTO,    SP.CODIGOPRODUTO,   "
      "SP.NOME AS NOMEPRODUTO,   SP.QUANTIDADE,   SP.VALORUNITARIO,   SP.TOTAL AS VALORTOTAL,   "
      "SP.OBSERVACAO,   PP.CODIGOPRODUTOGRUPO,   PP.NOME AS NOME,   PP.CAMINHO,   PP.MODELO,    "
      "(select P.observacao from COMANDA P where P.CODIGOCOMANDA=Pp.CODIGOCOMANDA) as "
      "observacaocomanda    FROM COMANDASUBPRODUTO SP INNER JOIN COMANDAPRODUTO PP ON "
      "PP.CODIGOCOMANDA=SP.CODIGOCOMANDA AND   PP.NUMERO=SP.NUMERO",
      ultimaCondicaoDaJuncao,
      "   sp.NUMERO=:NUMERO and SP.CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ");
}

// Orders.

constexpr std::string_view kPendenteComImpressoraNoPedido =
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 ";
// The order code alone identifies an order, so one parameter does what takes two for a comanda.
// Like its counterpart it opens with "and" and needs a condition before it.
constexpr std::string_view kDoPedido = "and       PP.CODIGOPEDIDO=:CODIGOPEDIDO ";
// A null mark counts as not printed. The blank at the end matters where "order by" is joined on
// directly.
constexpr std::string_view kNaoImpressoNoPedido = "coalesce(PP.IMPRESSO,0)=0 ";

// The order item as a ticket line, up to the order's observation.
constexpr std::string_view kColunasDoItemDoPedido =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda";

// The subselect refers to the outer row as Pp, so it only works inside a query that gives
// PEDIDOPRODUTO that alias. An order that is not found gives a null date and does not drop the
// item.
std::string DataDeEntrega() {
  return Juntar("(select ", DiaMesAno("p.dataentrega"),
                " from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as dataentrega");
}

// An order item with a printer as a ticket line with the delivery date, and `filtro`.
std::string ItensComImpressoraDoPedido(std::string_view filtro) {
  // The fixed part ends in "and" with no blank after it, so `filtro` has to start with one, as
  // both texts passed here do; otherwise the word would run into the first column name.
  return Juntar(kColunasDoItemDoPedido, ",  ", DataDeEntrega(),
                "   FROM PEDIDOPRODUTO PP where Trim(coalesce(Pp.caminho,\"\")) <> \"\" and  "
                "Trim(coalesce(Pp.modelo,\"\"))  <> \"\" and",
                filtro);
}

// Neither a printer nor a delivery date is asked for here, which lets the same text serve items
// without a printer, all the pending ones, and a single printed item. The filter must be a
// complete condition, as it follows "where" directly.
std::string ItensDoPedido(std::string_view filtro) {
  return Juntar(kColunasDoItemDoPedido, "  FROM PEDIDOPRODUTO PP where ", filtro);
}

// These rows keep the order table's own column names (nome, gruponome) and have no TIPO or NUMERO,
// so they cannot serve as ticket lines; a reprint reads the line again through
// `consultaItemReimpressao`. The mark is a constant 1 in the result and not a stored column, so
// loading the list again marks every row.
constexpr std::string_view kItensDoHistoricoDoPedido =
    "select pp.codigopedido, pp.codigopedidoproduto, pp.quantidade,  pp.valorunitario, "
    "pp.valoradicional, pp.valor, pp.total,  pp.observacao, pp.codigoproduto, pp.nome, "
    "pp.unidademedida,  pp.codigoprodutogrupo, pp.gruponome, pp.caminho, pp.modelo, 1 as "
    "marcar  from pedidoproduto pp where Trim(coalesce(pp.caminho,\"\")) <> \"\" and "
    "Trim(coalesce(pp.modelo,\"\"))  <> \"\" and pp.CodigoPedido=:CodigoPedido";

// In PEDIDOSUBPRODUTO the parent item's code is in CODIGOPEDIDOSUBPRODUTO, and CODIGOPEDIDOPRODUTO
// is what the line carries as the add-on's code. A row with 7 in the first and 12 in the second
// belongs to order item 7 and comes out with CODIGOCOMANDAPRODUTO 12. The parameter
// :CODIGOPEDIDOPRODUTO is therefore compared with the column of the other name, and swapping the
// two would attach add-ons to the wrong items.
std::string AdicionaisDoPedido() {
  return Juntar(
      "select \"A\" AS TIPO,  2 AS CODIGOCOMANDA,  SP.CODIGOPEDIDO AS NUMERO,  "
      "SP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO,   SP.CODIGOPRODUTO,  SP.NOME AS "
      "NOMEPRODUTO,  SP.QUANTIDADE,  SP.VALORUNITARIO,  SP.TOTAL AS VALORTOTAL,  SP.OBSERVACAO,  "
      "PP.CODIGOPRODUTOGRUPO,  PP.GRUPONOME AS NOME,  PP.CAMINHO,  PP.MODELO,   (select "
      "P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda,   ",
      DataDeEntrega(),
      "   FROM PEDIDOSUBPRODUTO SP INNER JOIN PEDIDOPRODUTO PP ON PP.CODIGOPEDIDO=SP.CODIGOPEDIDO "
      "AND  PP.CODIGOPEDIDOPRODUTO=SP.CODIGOPEDIDOSUBPRODUTO  where  sp.CODIGOPEDIDO=:CODIGOPEDIDO "
      "and sp.CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOPRODUTO ");
}

}  // namespace

// The fields are named in the order in which the struct declares them, which the language
// requires, so a new field has to go in at the same place in both definitions. An item is
// identified by comanda code, number and item code, and the mark, the downloaded row and its
// lookup all use the three together. The two item reprint fields stay empty because the history
// query already selects the columns of a ticket line. `filtroGrupo` opens with "and" and can only
// extend a query that already has a condition.
const TipoDeTicket kTicketComanda{
    .letra = "C",
    .passoCiclo = "BuscarDadosImpressao",
    .statusInicio = "Iniciando Impressão das Comandas...",
    .statusNenhum = "Nenhuma Comanda para Impressão.",
    .statusImprimindo = "Imprimindo Comandas...",
    .consultaPendentes =
        Juntar("select distinct CP.CODIGOCOMANDA, CP.NUMERO from COMANDAPRODUTO CP where ",
               kPendenteComImpressoraNaComanda, "Order By CP.CODIGOCOMANDA "),
    .chaves = {"CODIGOCOMANDA", "NUMERO"},
    .consultaImpressoras =
        Juntar("select distinct cp.caminho, cp.modelo from COMANDAPRODUTO CP where ",
               kPendenteComImpressoraNaComanda, kDaComanda),
    .consultaImpressorasPorGrupo = Juntar("select distinct cp.CodigoProdutoGrupo, cp.caminho, "
                                          "cp.modelo from COMANDAPRODUTO CP where ",
                                          kPendenteComImpressoraNaComanda, kDaComanda),
    .consultaItens =
        ItensDaComanda(Juntar(kItemComImpressoraDaComanda,
                              "coalesce(CP.IMPRESSO,0)=0 and cp.CodigoComanda=:CodigoComanda and "
                              "cp.Numero=:Numero and cp.caminho=:caminho and cp.modelo=:modelo ")),
    .filtroGrupo = " and cp.CodigoProdutoGrupo=:CodigoProdutoGrupo ",
    .consultaAdicionais =
        AdicionaisDaComanda(" and SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO  where"),
    .parametroNumero = "NUMERO",
    .parametroItem = "CODIGOCOMANDAPRODUTO",
    .passoSemImpressora = "RegistraImpressoProdutoSemGrupo",
    .consultaSemImpressora =
        ItensDaComanda("Trim(coalesce(cp.caminho,\"\")) = \"\" and Trim(coalesce(cp.modelo,\"\")) "
                       "= \"\" and coalesce(CP.IMPRESSO,0)=0 "),
    .consultaSemRota = Juntar("select distinct CP.NUMERO, CP.CODIGOPRODUTOGRUPO, CP.NOME, "
                              "CP.CAMINHO, CP.MODELO from COMANDAPRODUTO CP where ",
                              SemRota("CP"), "Order By CP.CODIGOCOMANDA, CP.CODIGOPRODUTOGRUPO "),
    .entidade = "Comanda",
    .passoMarcacao = "AtualizaBancoLocal",
    .telaMarcacao = "AtualizarBancoLocal",
    .comandoMarcar =
        "update ComandaProduto set impresso=1 where CODIGOCOMANDA=:CODIGOCOMANDA and "
        "NUMERO=:NUMERO and CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ",
    .vinculosMarcar = {{"CODIGOCOMANDA", "CodigoComanda"},
                       {"NUMERO", "Numero"},
                       {"CODIGOCOMANDAPRODUTO", "CodigoComandaProduto"}},
    .tabelaItens = "COMANDAPRODUTO",
    .consultaTodosPendentes = ItensDaComanda(kNaoImpressoNaComanda),
    .consultaListaPendentes = Juntar(
        "select CP.NUMERO, CP.CODIGOCOMANDAPRODUTO as ITEM, CP.NOMEPRODUTO as PRODUTO, "
        "CP.QUANTIDADE, CP.CAMINHO, CP.MODELO, coalesce(nullif(CP.DATACRIACAO, ''), (select "
        "C.DATA from COMANDA C where C.CODIGOCOMANDA=CP.CODIGOCOMANDA and C.NUMERO=CP.NUMERO)) "
        "as DESDE from COMANDAPRODUTO CP where ",
        kNaoImpressoNaComanda, "order by CP.CODIGOCOMANDA, CP.NUMERO, CP.CODIGOCOMANDAPRODUTO "),
    .confirmar = &api::AtualizarComandaProduto,
    .passoConfirmacao = "AtualizarComandaProduto",
    .relatoPorItem = false,
    .baixados = &store::RecordSets::RMDComandaProduto,
    .chavesDoBaixado = {"CodigoComanda", "Numero", "CodigoComandaProduto"},
    .consultaImpressoBaixado =
        ItensDaComanda("coalesce(CP.IMPRESSO,0)=1 and cp.CodigoComanda=:CodigoComanda and "
                       "cp.Numero=:Numero and cp.CodigoComandaProduto=:CodigoComandaProduto "),
    .passoHistorico = "BuscarComandaImpressao",
    .consultaHistorico =
        Juntar("select C.CODIGOCOMANDA, C.NUMERO, C.OBSERVACAO, C.BAIXADO, C.CODIGOUSUARIO, ",
               DiaMesAno("c.data"), " as data from comanda c order by c.codigocomanda desc "),
    .historico = &store::RecordSets::RMDComandaImpressao,
    .consultaItensHistorico = Juntar(
        ColunasDoItemDaComanda(), "1 as marcar  from comandaproduto cp where ",
        kItemComImpressoraDaComanda, "cp.CodigoComanda=:CodigoComanda and cp.Numero=:Numero "),
    .chavesHistorico = {"CodigoComanda", "Numero"},
    .itensHistorico = &store::RecordSets::RMDComandaProdutoImpressao,
    .umTicketPorItem = true,
    .consultaItemReimpressao = {},
    .parametrosItemReimpressao = {},
    .consultaAdicionaisReimpressao =
        AdicionaisDaComanda("  and SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO where"),
};

// Order lines carry the order code as NUMERO and the item code as CODIGOCOMANDAPRODUTO, so the
// mark binds its parameters from those fields. Item 3 of order 81 gives a line with CODIGOCOMANDA
// 1, NUMERO 81 and CODIGOCOMANDAPRODUTO 3, and the update then runs for CODIGOPEDIDO 81 and
// CODIGOPEDIDOPRODUTO 3. The 1 is a constant and must not be used as a key. The reprint query
// leaves out the IMPRESSO condition, because with it an item already printed would not be found
// again.
const TipoDeTicket kTicketPedido{
    .letra = "P",
    .passoCiclo = "BuscarDadosPedidosImpressao",
    .statusInicio = "Iniciando Impressão dos Pedidos...",
    .statusNenhum = "Nenhum Pedido para Impressão.",
    .statusImprimindo = "Imprimindo Pedidos...",
    .consultaPendentes = Juntar("select distinct PP.CODIGOPEDIDO from PEDIDOPRODUTO PP where ",
                                kPendenteComImpressoraNoPedido, "Order By PP.CODIGOPEDIDO "),
    .chaves = {"CODIGOPEDIDO"},
    .consultaImpressoras =
        Juntar("select distinct PP.caminho, PP.modelo from PEDIDOPRODUTO PP where ",
               kPendenteComImpressoraNoPedido, kDoPedido),
    .consultaImpressorasPorGrupo = Juntar(
        "select distinct pp.CodigoProdutoGrupo, pp.caminho, pp.modelo from PEDIDOPRODUTO PP where ",
        kPendenteComImpressoraNoPedido, kDoPedido),
    .consultaItens =
        ItensComImpressoraDoPedido("  coalesce(PP.IMPRESSO,0)=0  and Pp.CodigoPedido=:CodigoPedido "
                                   " and pp.caminho=:caminho and pp.modelo=:modelo  "),
    .filtroGrupo = "and pp.CodigoProdutoGrupo=:CodigoProdutoGrupo  ",
    .consultaAdicionais = AdicionaisDoPedido(),
    .parametroNumero = "CODIGOPEDIDO",
    .parametroItem = "CODIGOPEDIDOPRODUTO",
    .passoSemImpressora = "RegistraImpressoPedidoProdutoSemGrupo",
    .consultaSemImpressora =
        ItensDoPedido("Trim(coalesce(PP.caminho,\"\")) = \"\" and Trim(coalesce(PP.modelo,\"\")) = "
                      "\"\" and coalesce(PP.IMPRESSO,0)=0 "),
    .consultaSemRota = Juntar("select distinct PP.CODIGOPEDIDO AS NUMERO, PP.CODIGOPRODUTOGRUPO, "
                              "PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO from PEDIDOPRODUTO PP "
                              "where ",
                              SemRota("PP"), "Order By PP.CODIGOPEDIDO, PP.CODIGOPRODUTOGRUPO "),
    .entidade = "Pedido",
    .passoMarcacao = "AtualizarPedidoBancoLocal",
    .telaMarcacao = "AtualizarPedidoBancoLocal",
    .comandoMarcar =
        "update PedidoProduto set impresso=1 where CODIGOPEDIDO=:CODIGOPEDIDO and "
        "CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO ",
    .vinculosMarcar = {{"CODIGOPEDIDO", "Numero"}, {"CODIGOPEDIDOPRODUTO", "CodigoComandaProduto"}},
    .tabelaItens = "PEDIDOPRODUTO",
    .consultaTodosPendentes = ItensDoPedido(kNaoImpressoNoPedido),
    .consultaListaPendentes = Juntar(
        "select PP.CODIGOPEDIDO as NUMERO, PP.CODIGOPEDIDOPRODUTO as ITEM, PP.NOME as PRODUTO, "
        "PP.QUANTIDADE, PP.CAMINHO, PP.MODELO, (select P.DATA from PEDIDO P where "
        "P.CODIGOPEDIDO=PP.CODIGOPEDIDO) as DESDE from PEDIDOPRODUTO PP where ",
        kNaoImpressoNoPedido, "order by PP.CODIGOPEDIDO, PP.CODIGOPEDIDOPRODUTO "),
    .confirmar = &api::AtualizarPedidoProduto,
    .passoConfirmacao = "AtualizarPedidoProduto",
    .relatoPorItem = true,
    .baixados = &store::RecordSets::RMDPedidosProdutos,
    .chavesDoBaixado = {"CodigoPedido", "CodigoPedidoProduto"},
    .consultaImpressoBaixado =
        ItensDoPedido("coalesce(PP.IMPRESSO,0)=1 and PP.CodigoPedido=:CodigoPedido and "
                      "PP.CodigoPedidoProduto=:CodigoPedidoProduto "),
    .passoHistorico = "BuscarPedidosImpressao",
    .consultaHistorico = Juntar(ColunasDoPedido(), "order by p.codigopedido desc "),
    .historico = &store::RecordSets::RMDPedidoImpressao,
    .consultaItensHistorico = std::string(kItensDoHistoricoDoPedido),
    .chavesHistorico = {"CodigoPedido"},
    .itensHistorico = &store::RecordSets::RMDPedidoProdutoImpressao,
    .umTicketPorItem = false,
    .consultaItemReimpressao = ItensComImpressoraDoPedido(
        " Pp.CodigoPedido=:CodigoPedido  and pp.CodigoPedidoProduto=:CodigoPedidoProduto "),
    .parametrosItemReimpressao = {"CodigoPedido", "CodigoPedidoProduto"},
    .consultaAdicionaisReimpressao = AdicionaisDoPedido(),
};

}  // namespace kelmora::dispatch
