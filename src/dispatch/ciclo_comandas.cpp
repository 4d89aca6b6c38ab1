/*
 * Prints order items not yet marked as printed: it lists the orders that have some, splits each by
 * printer (and by product group when so configured) and builds one ticket at a time in the shared
 * record set RMDPedido. That set is also what gets marked in the local database and reported to
 * the service, so a ticket must pass through these steps before the next one overwrites it. Items
 * with neither port nor model skip the printing but are marked and reported the same way. Items of
 * a ticket that did not print keep IMPRESSO at 0, so a later run finds them again.
 */
#include "dispatch/ciclo_comandas.h"

#include "api/print_confirmation.h"
#include "dispatch/impressao.h"

namespace kelmora::dispatch {

namespace {

using store::Valor;

// A null IMPRESSO counts as 0, so such items are still to be printed. The distinct gives one row
// per order however many items wait in it.
constexpr const char* kListaComandas =
    "select distinct CP.CODIGOCOMANDA, CP.NUMERO from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 Order By CP.CODIGOCOMANDA ";

constexpr const char* kImpressorasPorImpressora =
    "select distinct cp.caminho, cp.modelo from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 and       CP.CODIGOCOMANDA=:CODIGOCOMANDA AND       "
    "CP.NUMERO=:NUMERO ";

// The group in the distinct list is what splits the tickets: three items of groups 1, 1 and 2 on
// one printer give two rows here and two tickets, where the query above gives one.
constexpr const char* kImpressorasPorGrupo =
    "select distinct cp.CodigoProdutoGrupo, cp.caminho, cp.modelo from COMANDAPRODUTO CP where "
    "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
    "and       coalesce(CP.IMPRESSO,0)=0 and       CP.CODIGOCOMANDA=:CODIGOCOMANDA AND       "
    "CP.NUMERO=:NUMERO ";

// The item columns, shared by the ticket query and the query of items without a printer.
constexpr const char* kColunasDoItem =
    "select cp.CODIGOCOMANDA, cp.NUMERO, cp.CODIGOCOMANDAPRODUTO, cp.CODIGOPRODUTO, "
    "cp.NOMEPRODUTO, cp.QUANTIDADE, cp.VALORUNITARIO, cp.VALORTOTAL, cp.BAIXADO, cp.OBSERVACAO, "
    "substr(cp.DataCriacao, 9,2)||\"/\"||substr(cp.DataCriacao, 6,2)||\"/\"||"
    "substr(cp.DataCriacao, 1,4)||\" \"||substr(cp.DataCriacao, 12,8) as DataCriacao, "
    "cp.CODIGOPRODUTOGRUPO, cp.NOME, cp.CAMINHO, cp.MODELO, cp.CODIGOREFERENCIA, "
    "(select c.observacao from comanda c where c.CODIGOCOMANDA=cp.CODIGOCOMANDA and "
    "c.NUMERO=cp.numero) as observacaocomanda from comandaproduto cp where ";

// The port and model are compared without trimming, so the values bound must be the ones read from
// the printer list, unchanged. The trailing space lets the group filter be appended.
constexpr const char* kFiltroDosItens =
    "Trim(coalesce(cp.caminho,\"\")) <> \"\" and Trim(coalesce(cp.modelo,\"\"))  <> \"\" and "
    "coalesce(CP.IMPRESSO,0)=0 and cp.CodigoComanda=:CodigoComanda and cp.Numero=:Numero and "
    "cp.caminho=:caminho and cp.modelo=:modelo ";

constexpr const char* kFiltroGrupo = " and cp.CodigoProdutoGrupo=:CodigoProdutoGrupo ";

constexpr const char* kFiltroSemImpressora =
    "Trim(coalesce(cp.caminho,\"\")) = \"\" and Trim(coalesce(cp.modelo,\"\")) = \"\" and "
    "coalesce(CP.IMPRESSO,0)=0 ";

// Columns are renamed to those of the item query (NOME to NOMEPRODUTO, TOTAL to VALORTOTAL), so
// add-ons can share a record set with items. An add-on's port, model and group come from its
// parent item through the join.
constexpr const char* kAdicionais =
    "select \"A\" AS TIPO,   2 AS CODIGOCOMANDA,   SP.NUMERO AS NUMERO,   "
    "SP.CodigoComandaSubProduto AS CODIGOCOMANDAPRODUTO,    SP.CODIGOPRODUTO,   "
    "SP.NOME AS NOMEPRODUTO,   SP.QUANTIDADE,   SP.VALORUNITARIO,   SP.TOTAL AS VALORTOTAL,   "
    "SP.OBSERVACAO,   PP.CODIGOPRODUTOGRUPO,   PP.NOME AS NOME,   PP.CAMINHO,   PP.MODELO,    "
    "(select P.observacao from COMANDA P where P.CODIGOCOMANDA=Pp.CODIGOCOMANDA) as "
    "observacaocomanda    FROM COMANDASUBPRODUTO SP INNER JOIN COMANDAPRODUTO PP ON "
    "PP.CODIGOCOMANDA=SP.CODIGOCOMANDA AND   PP.NUMERO=SP.NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO  where   sp.NUMERO=:NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

constexpr const char* kMarcar =
    "update ComandaProduto set impresso=1 where CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

}  // namespace

// Marks the rows of RMDPedido in one transaction, so an error undoes the marks of the whole
// ticket. The exception is logged and shown but not passed on, and both callers go on to report to
// the service either way. The loop leaves the set past its last row.
void AtualizaBancoLocal(const ContextoDeImpressao& ctx) {
  constexpr const char* kPasso = "AtualizaBancoLocal";
  ctx.Log(kPasso, "Atualizacao dos produtos Impressos Inicio");
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  try {
    ctx.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx.banco.Preparar(kMarcar);
    for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
      marcar.Vincular("CODIGOCOMANDAPRODUTO", Valor(pedido.Inteiro64("CodigoComandaProduto")));
      marcar.Executar();
    }
    ctx.banco.Confirmar();
    ctx.Log(kPasso, "Atualizacao dos produtos Impressos Fim");
  } catch (const std::exception& e) {
    ctx.banco.Desfazer();
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string("AtualizarBancoLocal : ") + e.what());
  }
}

void BuscarDadosImpressao(const ContextoDeImpressao& ctx) {
  ctx.Status("Iniciando Impressão das Comandas...");
  ctx.LinhaDeTela("BuscarDadosImpressao");
  ctx.Log("BuscarDadosImpressao", "Inicio");

  // An error in this query, or in the later ones of this function, is not caught here and reaches
  // the caller.
  store::RecordSet comandas = ctx.banco.Preparar(kListaComandas).Abrir();
  if (comandas.Vazio()) {
    ctx.Status("Nenhuma Comanda para Impressão.");
    return;
  }
  const bool porGrupo = ctx.configuracao.AgruparPorGrupo;
  // Taken once, before the loop, so the status line counts orders and not tickets: the second of
  // three shows "2/3" while all its printers are served.
  const std::string total = std::to_string(comandas.Quantidade());
  std::size_t k = 0;
  for (comandas.Primeiro(); !comandas.Fim(); comandas.Proximo()) {
    ctx.Status("Imprimindo Comandas..." + std::to_string(++k) + "/" + total);
    const Valor codigoComanda(comandas.Inteiro64("CODIGOCOMANDA"));
    const Valor numero(comandas.Inteiro64("NUMERO"));

    // Lists just the printers that still have unprinted items of this order, so a printer whose
    // ticket went out in an earlier run does not come up again.
    store::ComandoSql listaImpressoras =
        ctx.banco.Preparar(porGrupo ? kImpressorasPorGrupo : kImpressorasPorImpressora);
    listaImpressoras.Vincular("CODIGOCOMANDA", codigoComanda);
    listaImpressoras.Vincular("NUMERO", numero);
    store::RecordSet impressoras = listaImpressoras.Abrir();

    for (impressoras.Primeiro(); !impressoras.Fim(); impressoras.Proximo()) {
      store::ComandoSql consultaItens = ctx.banco.Preparar(
          std::string(kColunasDoItem) + kFiltroDosItens + (porGrupo ? kFiltroGrupo : ""));
      consultaItens.Vincular("CodigoComanda", codigoComanda);
      consultaItens.Vincular("Numero", numero);
      consultaItens.Vincular("caminho", Valor(impressoras.Texto("caminho")));
      consultaItens.Vincular("modelo", Valor(impressoras.Texto("modelo")));
      if (porGrupo) {
        consultaItens.Vincular("CodigoProdutoGrupo", impressoras.ValorDe("CodigoProdutoGrupo"));
      }
      store::RecordSet itens = consultaItens.Abrir();
      if (itens.Vazio()) continue;

      store::RecordSet& pedido = ctx.sets.RMDPedido;
      // The sort order is switched off while the set is refilled and set again once the add-ons
      // are in.
      pedido.DefinirOrdem("");
      pedido.Esvaziar();
      pedido.CopiarDados(itens);
      store::ComandoSql adicionais = ctx.banco.Preparar(kAdicionais);
      // The loop walks `itens` and appends to `pedido`, so the added rows do not become items to
      // be looked up in turn.
      for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
        adicionais.LimparVinculos();
        adicionais.Vincular("NUMERO", itens.ValorDe("NUMERO"));
        adicionais.Vincular("CODIGOCOMANDAPRODUTO", itens.ValorDe("CODIGOCOMANDAPRODUTO"));
        pedido.CopiarDados(adicionais.Abrir());
      }
      pedido.DefinirOrdem("CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A");

      // The add-on loop left `itens` past its end. Any row would do for the model and port,
      // because the filter fixed both to one value for the ticket.
      itens.Primeiro();
      if (LocalImpressao(ctx, itens.Texto("MODELO"), itens.Texto("CAMINHO"), "C")) {
        // The local mark is committed before the service is called, so a report that fails does
        // not bring the printed ticket back in the next run.
        AtualizaBancoLocal(ctx);
        api::AtualizarComandaProduto(ctx.servico, pedido);
      }
    }
  }
}

// Handles the items the ticket queries leave out for want of a port and model; without this they
// would stay at IMPRESSO 0. They are gathered across orders in one set, without add-ons, and when
// there are none RMDPedido is left as it was.
void RegistraImpressoProdutoSemGrupo(const ContextoDeImpressao& ctx) {
  constexpr const char* kPasso = "RegistraImpressoProdutoSemGrupo";
  ctx.Log(kPasso, "Verificado produtos sem grupo Inicio");
  store::RecordSet itens =
      ctx.banco.Preparar(std::string(kColunasDoItem) + kFiltroSemImpressora).Abrir();
  if (!itens.Vazio()) {
    store::RecordSet& pedido = ctx.sets.RMDPedido;
    pedido.DefinirOrdem("");
    pedido.Esvaziar();
    pedido.CopiarDados(itens);
    AtualizaBancoLocal(ctx);
    api::AtualizarComandaProduto(ctx.servico, pedido);
  }
  ctx.Log(kPasso, "Verificado produtos sem grupo Fim");
}

}  // namespace kelmora::dispatch
