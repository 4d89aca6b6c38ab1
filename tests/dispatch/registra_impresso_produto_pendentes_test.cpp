/*
 * Checks that pending items can be cleared without printing them, for comandas and for orders.
 * RegistraImpressoProdutoPendentes marks the stored items as printed and reports them to the
 * service, and its result counts the items, the failed reports and the items left unmarked.
 */
#include "dispatch/registra_impresso_produto_pendentes.h"

#include <gtest/gtest.h>

#include "loja_em_memoria.h"

namespace kelmora::dispatch {
namespace {

using testing::LojaEmMemoria;

class PendentesTest : public ::testing::TestWithParam<const TipoDeTicket*> {
 public:
  const TipoDeTicket& Tipo() const { return *GetParam(); }
  LojaEmMemoria loja;
};

TEST_P(PendentesTest, EveryPendingItemIsMarkedAndReportedAndNothingPrints) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  // An item without a printer is pending too, and counts among the three.
  loja.Item(Tipo(), 1, 12, "Agua", "");
  loja.Item(Tipo(), 2, 21, "Suco", "LPT2");
  const ResultadoPendentes r = RegistraImpressoProdutoPendentes(loja.ctx, Tipo());
  EXPECT_EQ(r.itens, 3);
  EXPECT_TRUE(r.Completo());
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 12, 21}));
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 0);
  // A kind that reports by item sends three requests; the other sends one covering both entities.
  EXPECT_EQ(loja.servico.Para(LojaEmMemoria::Relato(Tipo())).size(),
            Tipo().relatoPorItem ? 3u : 1u);

  // Nothing left: nothing to mark, nothing reported.
  const ResultadoPendentes vazio = RegistraImpressoProdutoPendentes(loja.ctx, Tipo());
  EXPECT_EQ(vazio.itens, 0);
  // The service keeps earlier requests, so an unchanged total means the second run sent none.
  EXPECT_EQ(loja.servico.Para(LojaEmMemoria::Relato(Tipo())).size(),
            Tipo().relatoPorItem ? 3u : 1u);
}

TEST_P(PendentesTest, RefusedReportsAreCounted) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Item(Tipo(), 2, 21, "Suco", "LPT2");
  loja.servico.Recusar(LojaEmMemoria::Relato(Tipo()));
  const ResultadoPendentes r = RegistraImpressoProdutoPendentes(loja.ctx, Tipo());
  EXPECT_EQ(r.relatosFalhos, Tipo().relatoPorItem ? 2 : 1);
  // A refused report does not undo the local mark, but it is enough to make the result incomplete.
  EXPECT_EQ(r.naoMarcados, 0);
  EXPECT_FALSE(r.Completo());
}

INSTANTIATE_TEST_SUITE_P(Tipos, PendentesTest, ::testing::Values(&kTicketComanda, &kTicketPedido),
                         testing::NomeDoTipo);

}  // namespace
}  // namespace kelmora::dispatch
