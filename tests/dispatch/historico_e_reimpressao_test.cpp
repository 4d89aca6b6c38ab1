/*
 * Checks the print history and the reprint of chosen items, once for comandas and once for orders.
 * Buscar fills the history list and selects an entry, Selecionar swaps in another entry's items,
 * and AlternarMarca flips the mark of one item. Reimprimir gets no history object, only the
 * context and the kind, so the marks reach it through the shop that both share. The calls must
 * therefore run in that order on one shop.
 */
#include <gtest/gtest.h>

#include "dispatch/historico_de_impressao.h"
#include "dispatch/reimprimir.h"
#include "loja_em_memoria.h"

namespace kelmora::dispatch {
namespace {

using testing::LojaEmMemoria;

class HistoricoTest : public ::testing::TestWithParam<const TipoDeTicket*> {
 public:
  // Entity 1 has items on two printers and one item without any, so its list holds three of its
  // four rows: 11, 12 and 13. Entity 2 has a single item.
  HistoricoTest() {
    loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
    loja.Adicional(Tipo(), 1, 11, 21, "Borda");
    loja.Item(Tipo(), 1, 12, "Suco", "LPT2");
    loja.Item(Tipo(), 1, 13, "Pudim", "LPT1");
    loja.Item(Tipo(), 1, 14, "Agua", "");
    loja.Item(Tipo(), 2, 31, "Cha", "LPT2");
  }
  const TipoDeTicket& Tipo() const { return *GetParam(); }
  HistoricoDeImpressao Historico() { return HistoricoDeImpressao(loja.ctx, Tipo()); }
  // The kind holds a pointer to member that picks its own record set. The reference keeps the
  // cursor shared with the code under test.
  store::RecordSet& Itens() { return loja.sets.*Tipo().itensHistorico; }

  LojaEmMemoria loja;
};

TEST_P(HistoricoTest, TheHistoryListsHighestCodeFirstWithItsPrinterItemsAllMarked) {
  HistoricoDeImpressao historico = Historico();
  historico.Buscar();
  const store::RecordSet& lista = loja.sets.*Tipo().historico;
  ASSERT_EQ(lista.Quantidade(), 2u);
  EXPECT_EQ(Itens().Quantidade(), 1u);  // entity 2, selected first
  ASSERT_TRUE(historico.Selecionar(1));
  ASSERT_EQ(Itens().Quantidade(), 3u);  // the item without a printer is not listed
  for (Itens().Primeiro(); !Itens().Fim(); Itens().Proximo())
    EXPECT_TRUE(Itens().Logico("MARCAR"));

  // The loop above left the cursor at the end, so the reads of MARCAR below rely on AlternarMarca
  // leaving it on the toggled row. Rows count from 0, hence 3 is out of range for three items.
  ASSERT_TRUE(historico.AlternarMarca(1));
  EXPECT_FALSE(Itens().Logico("MARCAR"));
  ASSERT_TRUE(historico.AlternarMarca(1));
  EXPECT_TRUE(Itens().Logico("MARCAR"));
  EXPECT_FALSE(historico.AlternarMarca(3));
  EXPECT_FALSE(historico.Selecionar(2));
}

TEST_P(HistoricoTest, AReprintPrintsTheMarkedItemsAgainAndNeverMarksNorReports) {
  HistoricoDeImpressao historico = Historico();
  historico.Buscar();
  historico.Selecionar(1);
  historico.AlternarMarca(1);  // the second item (12, Suco) stays out
  const ResultadoReimpressao r = Reimprimir(loja.ctx, Tipo());

  const auto& cozinha = loja.impressoras.Trabalhos("LPT1");
  if (Tipo().umTicketPorItem) {
    // A comanda: one ticket per marked item, on its own printer, with its add-ons.
    EXPECT_EQ(r.tickets, 2);
    ASSERT_EQ(cozinha.size(), 2u);
    EXPECT_NE(cozinha[0].find("Borda"), std::string::npos);
    // The second ticket is Pudim's alone; Pizza went out on the first.
    EXPECT_EQ(cozinha[1].find("Pizza"), std::string::npos);
  } else {
    // An order: one ticket with every marked item, on the first one's printer.
    EXPECT_EQ(r.tickets, 1);
    ASSERT_EQ(cozinha.size(), 1u);
    EXPECT_NE(cozinha[0].find("Borda"), std::string::npos);
    EXPECT_NE(cozinha[0].find("Pudim"), std::string::npos);
  }
  EXPECT_TRUE(r.Completo());
  // Suco is the entity's only item on LPT2, so a job here would mean the cleared mark was ignored.
  EXPECT_TRUE(loja.impressoras.Trabalhos("LPT2").empty());
  EXPECT_TRUE(loja.Impressos(Tipo()).empty());
  EXPECT_TRUE(loja.servico.requisicoes.empty());
  // The list shows every item again.
  EXPECT_EQ(Itens().Quantidade(), 3u);
}

TEST_P(HistoricoTest, NothingMarkedPrintsNothing) {
  HistoricoDeImpressao historico = Historico();
  historico.Buscar();
  // Buscar selected entity 2, whose only item is row 0, so this clears the last mark.
  historico.AlternarMarca(0);
  const ResultadoReimpressao r = Reimprimir(loja.ctx, Tipo());
  EXPECT_EQ(r.tickets, 0);
  EXPECT_FALSE(r.Completo());
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tipos, HistoricoTest, ::testing::Values(&kTicketComanda, &kTicketPedido),
                         testing::NomeDoTipo);

}  // namespace
}  // namespace kelmora::dispatch
