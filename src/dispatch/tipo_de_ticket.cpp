#include "dispatch/tipo_de_ticket.h"

#include "api/confirmacao_de_impressao.h"

namespace kelmora::dispatch {

namespace {

// Comandas.

constexpr std::string_view kComandasPendentes =
    "select distinct CP.CODIGOCOMANDA, CP.NUMERO from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 Order By CP.CODIGOCOMANDA ";

constexpr std::string_view kImpressorasDaComanda =
    "select distinct cp.caminho, cp.modelo from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 and       CP.CODIGOCOMANDA=:CODIGOCOMANDA AND       "
    "CP.NUMERO=:NUMERO ";

constexpr std::string_view kGruposDaComanda =
    "select distinct cp.CodigoProdutoGrupo, cp.caminho, cp.modelo from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 and       CP.CODIGOCOMANDA=:CODIGOCOMANDA AND       "
    "CP.NUMERO=:NUMERO ";

// The comanda item columns, shared by the ticket query, the query of items without a printer
// and the query of every pending item.
constexpr std::string_view kColunasDoItemDaComanda =
    "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
    "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, "
    "substr(cp.DataCriacao, 9,2)||\"/\"||substr(cp.DataCriacao, 6,2)||\"/\"||"
    "substr(cp.DataCriacao, 1,4)||\" \"||substr(cp.DataCriacao, 12,8) as DataCriacao, "
    "cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, cp.CODIGOREFERENCIA, "
    "(select c.observacao from comanda c where c.CODIGOCOMANDA=cp.CODIGOCOMANDA and "
    "c.NUMERO=cp.numero) as observacaocomanda from comandaproduto cp where ";

constexpr std::string_view kFiltroDoTicketDaComanda =
    "Trim(coalesce(cp.caminho,\"\")) <> \"\" and Trim(coalesce(cp.modelo,\"\"))  <> \"\" and "
    "coalesce(CP.IMPRESSO,0)=0 and cp.CodigoComanda=:CodigoComanda and cp.Numero=:Numero and "
    "cp.caminho=:caminho and cp.modelo=:modelo ";

constexpr std::string_view kFiltroSemImpressoraDaComanda =
    "Trim(coalesce(cp.caminho,\"\")) = \"\" and Trim(coalesce(cp.modelo,\"\")) = \"\" and "
    "coalesce(CP.IMPRESSO,0)=0 ";

constexpr std::string_view kFiltroPendentesDaComanda = "coalesce(CP.IMPRESSO,0)=0 ";

constexpr std::string_view kAdicionaisDaComanda =
    "select \"A\" AS TIPO,   2 AS CODIGOCOMANDA,   SP.NUMERO AS NUMERO,   "
    "SP.CodigoComandaSubProduto AS CODIGOCOMANDAPRODUTO,    SP.CODIGOPRODUTO,   "
    "SP.NOME AS NOMEPRODUTO,   SP.QUANTIDADE,   SP.VALORUNITARIO,   SP.TOTAL AS VALORTOTAL,   "
    "SP.OBSERVACAO,   PP.CODIGOPRODUTOGRUPO,   PP.NOME AS NOME,   PP.CAMINHO,   PP.MODELO,    "
    "(select P.observacao from COMANDA P where P.CODIGOCOMANDA=Pp.CODIGOCOMANDA) as "
    "observacaocomanda    FROM COMANDASUBPRODUTO SP INNER JOIN COMANDAPRODUTO PP ON "
    "PP.CODIGOCOMANDA=SP.CODIGOCOMANDA AND   PP.NUMERO=SP.NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO  where   sp.NUMERO=:NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

// The reprint's add-on query: the same rows, its own spacing.
constexpr std::string_view kAdicionaisDaComandaReimpressa =
    "select \"A\" AS TIPO,   2 AS CODIGOCOMANDA,   SP.NUMERO AS NUMERO,   "
    "SP.CodigoComandaSubProduto AS CODIGOCOMANDAPRODUTO,    SP.CODIGOPRODUTO,   "
    "SP.NOME AS NOMEPRODUTO,   SP.QUANTIDADE,   SP.VALORUNITARIO,   SP.TOTAL AS VALORTOTAL,   "
    "SP.OBSERVACAO,   PP.CODIGOPRODUTOGRUPO,   PP.NOME AS NOME,   PP.CAMINHO,   PP.MODELO,    "
    "(select P.observacao from COMANDA P where P.CODIGOCOMANDA=Pp.CODIGOCOMANDA) as "
    "observacaocomanda    FROM COMANDASUBPRODUTO SP INNER JOIN COMANDAPRODUTO PP ON "
    "PP.CODIGOCOMANDA=SP.CODIGOCOMANDA AND   PP.NUMERO=SP.NUMERO  and "
    "SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO where   sp.NUMERO=:NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

constexpr std::string_view kMarcarItemDaComanda =
    "update ComandaProduto set impresso=1 where CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

constexpr std::string_view kHistoricoDeComandas =
    "select C.CODIGOCOMANDA, C.NUMERO, C.OBSERVACAO, C.BAIXADO, C.CODIGOUSUARIO, "
    "substr(c.data, 9,2)||\"/\"||substr(c.data, 6,2)||\"/\"||substr(c.data, 1,4)||\" \"||"
    "substr(c.data, 12,8) as data from comanda c order by c.codigocomanda desc ";

constexpr std::string_view kItensDoHistoricoDaComanda =
    "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
    "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, "
    "substr(cp.DataCriacao, 9,2)||\"/\"||substr(cp.DataCriacao, 6,2)||\"/\"||"
    "substr(cp.DataCriacao, 1,4)||\" \"||substr(cp.DataCriacao, 12,8) as DataCriacao, "
    "cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, cp.CODIGOREFERENCIA, 1 as marcar  "
    "from comandaproduto cp where Trim(coalesce(cp.caminho,\"\")) <> \"\" and "
    "Trim(coalesce(cp.modelo,\"\"))  <> \"\" and cp.CodigoComanda=:CodigoComanda and "
    "cp.Numero=:Numero ";

// Orders.

constexpr std::string_view kPedidosPendentes =
    "select distinct PP.CODIGOPEDIDO from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 Order By PP.CODIGOPEDIDO ";

constexpr std::string_view kImpressorasDoPedido =
    "select distinct PP.caminho, PP.modelo from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 and       PP.CODIGOPEDIDO=:CODIGOPEDIDO ";

constexpr std::string_view kGruposDoPedido =
    "select distinct pp.CodigoProdutoGrupo, pp.caminho, pp.modelo from PEDIDOPRODUTO PP where "
    "trim(coalesce(PP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(PP.MODELO, \"\")) <> \"\" "
    "and       coalesce(PP.IMPRESSO,0)=0 and       PP.CODIGOPEDIDO=:CODIGOPEDIDO ";

constexpr std::string_view kItensDoTicketDoPedido =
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

// The order item columns of the items settled without a ticket.
constexpr std::string_view kColunasDoItemDoPedido =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda  FROM "
    "PEDIDOPRODUTO PP where ";

constexpr std::string_view kFiltroSemImpressoraDoPedido =
    "Trim(coalesce(PP.caminho,\"\")) = \"\" and Trim(coalesce(PP.modelo,\"\")) = \"\" and "
    "coalesce(PP.IMPRESSO,0)=0 ";

constexpr std::string_view kFiltroPendentesDoPedido = "coalesce(PP.IMPRESSO,0)=0 ";

constexpr std::string_view kAdicionaisDoPedido =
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

constexpr std::string_view kMarcarItemDoPedido =
    "update PedidoProduto set impresso=1 where CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO ";

constexpr std::string_view kHistoricoDePedidos =
    "select p.codigopedido, p.codigopedidoifood, substr(p.data, 9,2)||\"/\"||"
    "substr(p.data, 6,2)||\"/\"||substr(p.data, 1,4)||\" \"||substr(p.data, 12,8) as data, "
    "p.observacao, p.retirarlocal, p.valortotal, p.valorfrete, p.valordesconto, p.valortroco, "
    "p.troco, p.nome, p.cpfcnpj, p.rgie, p.logradouro, p.numero, p.bairro, p.cidade, p.uf, "
    "p.cep, p.telefone, p.codigopedidoentrega, substr(p.dataentrega, 9,2)||\"/\"||"
    "substr(p.dataentrega, 6,2)||\"/\"||substr(p.dataentrega, 1,4)||\" \"||"
    "substr(p.dataentrega, 12,8) as dataentrega, p.qrcode, p.codigopedidoformapagamento, "
    "p.valor, p.prepago, p.descontoentrega, p.codigotransacao, p.formapagamentonome from pedido "
    "p order by p.codigopedido desc ";

constexpr std::string_view kItensDoHistoricoDoPedido =
    "select pp.codigopedido, pp.codigopedidoproduto, pp.quantidade,  pp.valorunitario, "
    "pp.valoradicional, pp.valor, pp.total,  pp.observacao, pp.codigoproduto, pp.nome, "
    "pp.unidademedida,  pp.codigoprodutogrupo, pp.gruponome, pp.caminho, pp.modelo, 1 as "
    "marcar  from pedidoproduto pp where Trim(coalesce(pp.caminho,\"\")) <> \"\" and "
    "Trim(coalesce(pp.modelo,\"\"))  <> \"\" and pp.CodigoPedido=:CodigoPedido";

// One order item as a ticket line, printed or not.
constexpr std::string_view kItemDoPedidoReimpresso =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda,  (select "
    "substr(p.dataentrega, 9,2)||\"/\"||substr(p.dataentrega, 6,2)||\"/\"||"
    "substr(p.dataentrega, 1,4)||\" \"||substr(p.dataentrega, 12,8) from PEDIDO P where "
    "P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as dataentrega   FROM PEDIDOPRODUTO PP where "
    "Trim(coalesce(Pp.caminho,\"\")) <> \"\" and  Trim(coalesce(Pp.modelo,\"\"))  <> \"\" and "
    "Pp.CodigoPedido=:CodigoPedido  and pp.CodigoPedidoProduto=:CodigoPedidoProduto ";

std::string Juntar(std::string_view inicio, std::string_view fim) {
  return std::string(inicio) + std::string(fim);
}

}  // namespace

const TipoDeTicket kTicketComanda{
    .letra = "C",
    .passoCiclo = "BuscarDadosImpressao",
    .statusInicio = "Iniciando Impressão das Comandas...",
    .statusNenhum = "Nenhuma Comanda para Impressão.",
    .statusImprimindo = "Imprimindo Comandas...",
    .consultaPendentes = kComandasPendentes,
    .chaves = {"CODIGOCOMANDA", "NUMERO"},
    .consultaImpressoras = kImpressorasDaComanda,
    .consultaImpressorasPorGrupo = kGruposDaComanda,
    .consultaItens = Juntar(kColunasDoItemDaComanda, kFiltroDoTicketDaComanda),
    .filtroGrupo = " and cp.CodigoProdutoGrupo=:CodigoProdutoGrupo ",
    .consultaAdicionais = kAdicionaisDaComanda,
    .parametroNumero = "NUMERO",
    .parametroItem = "CODIGOCOMANDAPRODUTO",
    .passoSemImpressora = "RegistraImpressoProdutoSemGrupo",
    .consultaSemImpressora = Juntar(kColunasDoItemDaComanda, kFiltroSemImpressoraDaComanda),
    .passoMarcacao = "AtualizaBancoLocal",
    .telaMarcacao = "AtualizarBancoLocal",
    .comandoMarcar = kMarcarItemDaComanda,
    .parametroMarcar = "CODIGOCOMANDAPRODUTO",
    .tabelaItens = "COMANDAPRODUTO",
    .consultaTodosPendentes = Juntar(kColunasDoItemDaComanda, kFiltroPendentesDaComanda),
    .confirmar = &api::AtualizarComandaProduto,
    .relatoPorItem = false,
    .passoHistorico = "BuscarComandaImpressao",
    .consultaHistorico = kHistoricoDeComandas,
    .historico = &store::RecordSets::RMDComandaImpressao,
    .consultaItensHistorico = kItensDoHistoricoDaComanda,
    .chavesHistorico = {"CodigoComanda", "Numero"},
    .itensHistorico = &store::RecordSets::RMDComandaProdutoImpressao,
    .umTicketPorItem = true,
    .consultaItemReimpressao = {},
    .parametrosItemReimpressao = {},
    .consultaAdicionaisReimpressao = kAdicionaisDaComandaReimpressa,
};

const TipoDeTicket kTicketPedido{
    .letra = "P",
    .passoCiclo = "BuscarDadosPedidosImpressao",
    .statusInicio = "Iniciando Impressão dos Pedidos...",
    .statusNenhum = "Nenhum Pedido para Impressão.",
    .statusImprimindo = "Imprimindo Pedidos...",
    .consultaPendentes = kPedidosPendentes,
    .chaves = {"CODIGOPEDIDO"},
    .consultaImpressoras = kImpressorasDoPedido,
    .consultaImpressorasPorGrupo = kGruposDoPedido,
    .consultaItens = std::string(kItensDoTicketDoPedido),
    .filtroGrupo = "and pp.CodigoProdutoGrupo=:CodigoProdutoGrupo  ",
    .consultaAdicionais = kAdicionaisDoPedido,
    .parametroNumero = "CODIGOPEDIDO",
    .parametroItem = "CODIGOPEDIDOPRODUTO",
    .passoSemImpressora = "RegistraImpressoPedidoProdutoSemGrupo",
    .consultaSemImpressora = Juntar(kColunasDoItemDoPedido, kFiltroSemImpressoraDoPedido),
    .passoMarcacao = "AtualizarPedidoBancoLocal",
    .telaMarcacao = "AtualizarPedidoBancoLocal",
    .comandoMarcar = kMarcarItemDoPedido,
    .parametroMarcar = "CODIGOPEDIDOPRODUTO",
    .tabelaItens = "PEDIDOPRODUTO",
    .consultaTodosPendentes = Juntar(kColunasDoItemDoPedido, kFiltroPendentesDoPedido),
    .confirmar = &api::AtualizarPedidoProduto,
    .relatoPorItem = true,
    .passoHistorico = "BuscarPedidosImpressao",
    .consultaHistorico = kHistoricoDePedidos,
    .historico = &store::RecordSets::RMDPedidoImpressao,
    .consultaItensHistorico = kItensDoHistoricoDoPedido,
    .chavesHistorico = {"CodigoPedido"},
    .itensHistorico = &store::RecordSets::RMDPedidoProdutoImpressao,
    .umTicketPorItem = false,
    .consultaItemReimpressao = kItemDoPedidoReimpresso,
    .parametrosItemReimpressao = {"CodigoPedido", "CodigoPedidoProduto"},
    .consultaAdicionaisReimpressao = kAdicionaisDoPedido,
};

}  // namespace kelmora::dispatch
