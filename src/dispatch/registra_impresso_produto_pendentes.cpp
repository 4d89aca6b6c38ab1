#include "dispatch/pendentes.h"

#include "api/print_confirmation.h"
#include "dispatch/ciclo_comandas.h"
#include "dispatch/ciclo_pedidos.h"

namespace kelmora::dispatch {

namespace {

constexpr const char* kPasso = "RegistraImpressoProdutoPendentes";

constexpr const char* kItensComanda =
    "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
    "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, "
    "substr(cp.DataCriacao, 9,2)||\"/\"||substr(cp.DataCriacao, 6,2)||\"/\"||"
    "substr(cp.DataCriacao, 1,4)||\" \"||substr(cp.DataCriacao, 12,8) as DataCriacao, "
    "cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, cp.CODIGOREFERENCIA, (select "
    "c.observacao from comanda c where c.CODIGOCOMANDA=cp.CODIGOCOMANDA and "
    "c.NUMERO=cp.numero) as observacaocomanda from comandaproduto cp where "
    "coalesce(CP.IMPRESSO,0)=0 ";

constexpr const char* kItensPedido =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda  FROM "
    "PEDIDOPRODUTO PP where coalesce(PP.IMPRESSO,0)=0 ";

// The marking steps keep their errors to the logs: what is still unprinted afterwards tells
// whether they held.
int AindaPendentes(const ContextoDeImpressao& ctx, const char* tabela) {
  const store::Valor total =
      ctx.banco
          .Preparar(std::string("select count(*) from ") + tabela + " where coalesce(IMPRESSO,0)=0")
          .PrimeiroValor();
  return static_cast<int>(store::ComoInteiro(total));
}

}  // namespace

ResultadoPendentes RegistraImpressoProdutoPendentes(const ContextoDeImpressao& ctx) {
  ctx.Log(kPasso, "Verificado produtos sem grupo Inicio");
  ResultadoPendentes resultado;
  store::RecordSet itens = ctx.banco.Preparar(kItensComanda).Abrir();
  if (!itens.Vazio()) {
    resultado.itens = static_cast<int>(itens.Quantidade());
    store::RecordSet& pedido = ctx.sets.RMDPedido;
    pedido.DefinirOrdem("");
    pedido.Esvaziar();
    pedido.CopiarDados(itens);
    AtualizaBancoLocal(ctx);
    resultado.naoMarcados = AindaPendentes(ctx, "COMANDAPRODUTO");
    if (!api::AtualizarComandaProduto(ctx.servico, pedido)) ++resultado.relatosFalhos;
  }
  ctx.Log(kPasso, "Verificado produtos sem grupo Fim");
  return resultado;
}

ResultadoPendentes RegistraImpressoPedidoProdutoPendentes(const ContextoDeImpressao& ctx) {
  ctx.Log(kPasso, "Verificado produtos sem grupo Inicio");
  ResultadoPendentes resultado;
  store::RecordSet itens = ctx.banco.Preparar(kItensPedido).Abrir();
  if (!itens.Vazio()) {
    resultado.itens = static_cast<int>(itens.Quantidade());
    store::RecordSet& pedido = ctx.sets.RMDPedido;
    pedido.DefinirOrdem("");
    pedido.Esvaziar();
    pedido.CopiarDados(itens);
    AtualizarPedidoBancoLocal(ctx);
    resultado.naoMarcados = AindaPendentes(ctx, "PEDIDOPRODUTO");
    for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
      pedido.Esvaziar();
      pedido.CopiarLinha(itens);
      if (!api::AtualizarPedidoProduto(ctx.servico, pedido)) ++resultado.relatosFalhos;
    }
  }
  ctx.Log(kPasso, "Verificado produtos sem grupo Fim");
  return resultado;
}

}  // namespace kelmora::dispatch
