/*
 * Loads the pending items of one kind, hands them to CicloDeImpressao for marking and reporting,
 * and then counts what is still unprinted. That count has to come last, since it is the check that
 * the marking held.
 */
#include "dispatch/registra_impresso_produto_pendentes.h"

#include "dispatch/ciclo_de_impressao.h"

namespace kelmora::dispatch {

namespace {

constexpr const char* kPasso = "RegistraImpressoProdutoPendentes";

// The marking step keeps its errors to the logs: what is still unprinted afterwards tells
// whether it held.
int AindaPendentes(const ContextoDeImpressao& ctx, const char* tabela) {
  const store::FieldValue total =
      ctx.banco
          .Preparar(std::string("select count(*) from ") + tabela + " where coalesce(IMPRESSO,0)=0")
          .PrimeiroValor();
  return static_cast<int>(store::ComoInteiro(total));
}

}  // namespace

ResultadoPendentes RegistraImpressoProdutoPendentes(const ContextoDeImpressao& ctx,
                                                    const TipoDeTicket& tipo) {
  ctx.Log(kPasso, "Verificado produtos sem grupo Inicio");
  ResultadoPendentes resultado;
  store::RecordSet itens = ctx.banco.Preparar(tipo.consultaTodosPendentes).Abrir();
  // With nothing pending all three counters stay 0, so Completo() is true.
  if (!itens.Vazio()) {
    resultado.itens = static_cast<int>(itens.Quantidade());
    resultado.relatosFalhos = CicloDeImpressao(ctx, tipo).MarcarEConfirmarSemTicket(itens);
    // The count covers the whole table and not just the items loaded above, so it can exceed
    // `itens`.
    resultado.naoMarcados = AindaPendentes(ctx, tipo.tabelaItens);
  }
  ctx.Log(kPasso, "Verificado produtos sem grupo Fim");
  return resultado;
}

}  // namespace kelmora::dispatch
