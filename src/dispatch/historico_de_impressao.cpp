#include "dispatch/historico.h"

namespace kelmora::dispatch {

namespace {

constexpr const char* kComandas =
    "select C.CODIGOCOMANDA, C.NUMERO, C.OBSERVACAO, C.BAIXADO, C.CODIGOUSUARIO, "
    "substr(c.data, 9,2)||\"/\"||substr(c.data, 6,2)||\"/\"||substr(c.data, 1,4)||\" \"||"
    "substr(c.data, 12,8) as data from comanda c order by c.codigocomanda desc ";

constexpr const char* kPedidos =
    "select p.codigopedido, p.codigopedidoifood, substr(p.data, 9,2)||\"/\"||"
    "substr(p.data, 6,2)||\"/\"||substr(p.data, 1,4)||\" \"||substr(p.data, 12,8) as data, "
    "p.observacao, p.retirarlocal, p.valortotal, p.valorfrete, p.valordesconto, p.valortroco, "
    "p.troco, p.nome, p.cpfcnpj, p.rgie, p.logradouro, p.numero, p.bairro, p.cidade, p.uf, "
    "p.cep, p.telefone, p.codigopedidoentrega, substr(p.dataentrega, 9,2)||\"/\"||"
    "substr(p.dataentrega, 6,2)||\"/\"||substr(p.dataentrega, 1,4)||\" \"||"
    "substr(p.dataentrega, 12,8) as dataentrega, p.qrcode, p.codigopedidoformapagamento, "
    "p.valor, p.prepago, p.descontoentrega, p.codigotransacao, p.formapagamentonome from pedido "
    "p order by p.codigopedido desc ";

constexpr const char* kItensComanda =
    "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
    "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, "
    "substr(cp.DataCriacao, 9,2)||\"/\"||substr(cp.DataCriacao, 6,2)||\"/\"||"
    "substr(cp.DataCriacao, 1,4)||\" \"||substr(cp.DataCriacao, 12,8) as DataCriacao, "
    "cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, cp.CODIGOREFERENCIA, 1 as marcar  "
    "from comandaproduto cp where Trim(coalesce(cp.caminho,\"\")) <> \"\" and "
    "Trim(coalesce(cp.modelo,\"\"))  <> \"\" and cp.CodigoComanda=:CodigoComanda and "
    "cp.Numero=:Numero ";

constexpr const char* kItensPedido =
    "select pp.codigopedido, pp.codigopedidoproduto, pp.quantidade,  pp.valorunitario, "
    "pp.valoradicional, pp.valor, pp.total,  pp.observacao, pp.codigoproduto, pp.nome, "
    "pp.unidademedida,  pp.codigoprodutogrupo, pp.gruponome, pp.caminho, pp.modelo, 1 as "
    "marcar  from pedidoproduto pp where Trim(coalesce(pp.caminho,\"\")) <> \"\" and "
    "Trim(coalesce(pp.modelo,\"\"))  <> \"\" and pp.CodigoPedido=:CodigoPedido";

// Refills `lista` from `sql` and selects its first row, between the step's log lines.
template <typename CarregarItens>
void BuscarHistorico(const ContextoDeImpressao& ctx, const char* passo, const char* sql,
                     store::RecordSet& lista, CarregarItens carregarItens) {
  ctx.Log(passo, "Inicio");
  store::RecordSet linhas = ctx.banco.Preparar(sql).Abrir();
  lista.Esvaziar();
  lista.CopiarDados(linhas);
  lista.Primeiro();
  carregarItens(ctx);
  ctx.Log(passo, "Fim");
}

}  // namespace

void CarregarItensComandaImpressao(const ContextoDeImpressao& ctx) {
  store::RecordSet& itens = ctx.sets.RMDComandaProdutoImpressao;
  const store::RecordSet& comandas = ctx.sets.RMDComandaImpressao;
  itens.DesligarFiltro();
  itens.Esvaziar();
  if (comandas.Vazio() || comandas.Fim()) return;
  store::ComandoSql consulta = ctx.banco.Preparar(kItensComanda);
  consulta.Vincular("CodigoComanda", comandas.ValorDe("CodigoComanda"));
  consulta.Vincular("Numero", comandas.ValorDe("Numero"));
  itens.CopiarDados(consulta.Abrir());
  itens.Primeiro();
}

void CarregarItensPedidoImpressao(const ContextoDeImpressao& ctx) {
  store::RecordSet& itens = ctx.sets.RMDPedidoProdutoImpressao;
  const store::RecordSet& pedidos = ctx.sets.RMDPedidoImpressao;
  itens.DesligarFiltro();
  itens.Esvaziar();
  if (pedidos.Vazio() || pedidos.Fim()) return;
  store::ComandoSql consulta = ctx.banco.Preparar(kItensPedido);
  consulta.Vincular("CodigoPedido", pedidos.ValorDe("CodigoPedido"));
  itens.CopiarDados(consulta.Abrir());
  itens.Primeiro();
}

void BuscarComandaImpressao(const ContextoDeImpressao& ctx) {
  BuscarHistorico(ctx, "BuscarComandaImpressao", kComandas, ctx.sets.RMDComandaImpressao,
                  CarregarItensComandaImpressao);
}

void BuscarPedidosImpressao(const ContextoDeImpressao& ctx) {
  BuscarHistorico(ctx, "BuscarPedidosImpressao", kPedidos, ctx.sets.RMDPedidoImpressao,
                  CarregarItensPedidoImpressao);
}

bool SelecionarComandaImpressao(const ContextoDeImpressao& ctx, std::size_t linha) {
  store::RecordSet& comandas = ctx.sets.RMDComandaImpressao;
  if (linha >= comandas.Quantidade()) return false;
  comandas.MoverPara(linha);
  CarregarItensComandaImpressao(ctx);
  return true;
}

bool SelecionarPedidoImpressao(const ContextoDeImpressao& ctx, std::size_t linha) {
  store::RecordSet& pedidos = ctx.sets.RMDPedidoImpressao;
  if (linha >= pedidos.Quantidade()) return false;
  pedidos.MoverPara(linha);
  CarregarItensPedidoImpressao(ctx);
  return true;
}

bool AlternarMarca(store::RecordSet& itens, std::size_t linha) {
  if (linha >= itens.Quantidade()) return false;
  itens.MoverPara(linha);
  const bool marcado = itens.Logico("MARCAR");
  itens.Editar();
  itens.DefinirLogico("MARCAR", !marcado);
  itens.Gravar();
  return true;
}

}  // namespace kelmora::dispatch
