/*
 * Exercises the in-memory record set without a database: field lookup, value conversion, editing,
 * copying, sorting, filtering and walking. A test typically builds a set from a factory function,
 * opens a row with Anexar or Editar, fills it and closes it with Gravar, then reads fields from
 * the current row. Sort order and filter change which row an index or a step reaches, so tests
 * position the cursor before they read. The closing test fixes the field count of each set in
 * RecordSets.
 */
#include <gtest/gtest.h>

#include "platform/texto_de_data_hora.h"
#include "store/record_sets.h"

namespace kelmora::store {
namespace {

using platform::LocalDateTime;

// A query result as the local database gives it: upper-case column names, integers as
// LargeInt, the creation time as day-first text, the mark as 1.
RecordSet ConsultaDeItens() {
  RecordSet q("", {{"CODIGOCOMANDA", TipoCampo::LargeInt},
                   {"CODIGOCOMANDAPRODUTO", TipoCampo::LargeInt},
                   {"NOMEPRODUTO", TipoCampo::String},
                   {"DataCriacao", TipoCampo::String},
                   {"OBSERVACAOCOMANDA", TipoCampo::String},
                   {"UNIDADEMEDIDA", TipoCampo::String},
                   {"marcar", TipoCampo::LargeInt}});
  const struct {
    std::int64_t comanda, item;
    const char *nome, *data;
  } linhas[] = {{7, 30, "X-Burguer", "05/03/2024 14:07:09"}, {2, 31, "Batata", nullptr}};
  for (const auto& l : linhas) {
    q.Anexar();
    q.DefinirInteiro("CODIGOCOMANDA", l.comanda);
    q.DefinirInteiro("CODIGOCOMANDAPRODUTO", l.item);
    q.DefinirTexto("NOMEPRODUTO", l.nome);
    // Skipping the call leaves the field null, which gives the copy tests one row with a date and
    // one without.
    if (l.data != nullptr) q.DefinirTexto("DataCriacao", l.data);
    q.DefinirTexto("OBSERVACAOCOMANDA", "Mesa 4");
    q.DefinirTexto("UNIDADEMEDIDA", "UN");
    q.DefinirInteiro("marcar", 1);
    q.Gravar();
  }
  // Readers of the result position it themselves with Primeiro, as the rows were just appended.
  return q;
}

TEST(RecordSet, FieldsAreFoundInAnyLetterCaseAndNullsReadAsZeroEmptyOrFalse) {
  RecordSet rs = CriarRMDComandaProduto();
  rs.Anexar();
  rs.DefinirInteiro("CODIGOCOMANDA", 12);
  rs.DefinirTexto("nomeproduto", "Pastel");
  rs.Gravar();
  EXPECT_EQ(rs.Inteiro("CodigoComanda"), 12);
  EXPECT_EQ(rs.Texto("NomeProduto"), "Pastel");
  EXPECT_EQ(rs.Inteiro("Numero"), 0);
  EXPECT_EQ(rs.Real("Quantidade"), 0.0);
  EXPECT_EQ(rs.Texto("Observacao"), "");
  EXPECT_FALSE(rs.Logico("Baixado"));
  // A null date reads as a fixed zero date. Only Nulo can tell an unset field from one that really
  // holds zero, empty text or false.
  EXPECT_EQ(rs.DataHora("DataCriacao"), platform::kDataHoraZero);
  EXPECT_TRUE(rs.Nulo("Caminho"));
  EXPECT_THROW(rs.Texto("NaoExiste"), ErroRecordSet);
}

TEST(RecordSet, ValuesConvertToTheFieldTypeOrAreRefused) {
  RecordSet rs = CriarRMDComanda();
  rs.Anexar();
  // Blanks around the digits are accepted, so " 42 " is stored as 42.
  rs.DefinirTexto("CodigoComanda", " 42 ");
  rs.DefinirTexto("Baixado", "True");
  rs.DefinirTexto("Data", "2024-03-05 14:07:09");
  rs.DefinirInteiro("Observacao", 15);
  // Read before Gravar: the values of a row still being appended are already visible, and already
  // converted.
  EXPECT_EQ(rs.Inteiro("CodigoComanda"), 42);
  EXPECT_TRUE(rs.Logico("Baixado"));
  EXPECT_EQ(rs.DataHora("Data"), (LocalDateTime{2024, 3, 5, 14, 7, 9, 0}));
  // Text goes in year first but comes out day first, so 2024-03-05 reads back as 05/03/2024.
  EXPECT_EQ(rs.Texto("Data"), "05/03/2024 14:07:09");
  EXPECT_EQ(rs.Texto("Observacao"), "15");
  EXPECT_THROW(rs.DefinirTexto("CodigoComanda", "abc"), ErroRecordSet);
  // 1LL << 40 is 1,099,511,627,776, far above the 32-bit limit of 2,147,483,647; it is refused
  // instead of being truncated.
  EXPECT_THROW(rs.DefinirInteiro("CodigoComanda", 1LL << 40), ErroRecordSet);
  // Well formed but not a real day, so the calendar is checked and not just the pattern.
  EXPECT_THROW(rs.DefinirTexto("Data", "31/02/2024"), ErroRecordSet);
  EXPECT_THROW(rs.DefinirTexto("Baixado", "talvez"), ErroRecordSet);
}

TEST(RecordSet, SettingAFieldOutsideAppendOrEditIsRefused) {
  RecordSet rs = CriarRMDEmpresa();
  rs.Anexar();
  rs.DefinirTexto("Nome", "Bar do Zé");
  rs.Gravar();
  // Gravar ends the append, so the row is closed to changes until Editar opens it again.
  EXPECT_THROW(rs.DefinirTexto("Nome", "Outro"), ErroRecordSet);
  rs.Editar();
  rs.DefinirTexto("MensagemRodape", "Volte sempre");
  rs.Gravar();
  EXPECT_EQ(rs.Quantidade(), 1u);
  EXPECT_EQ(rs.Texto("Nome"), "Bar do Zé");
  EXPECT_EQ(rs.Texto("MensagemRodape"), "Volte sempre");
}

TEST(RecordSet, EditOnAnEmptySetStartsARow) {
  RecordSet rs = CriarRMDEmpresa();
  // With no row to edit, Editar starts a new one, so callers can fill a single-row set without
  // testing for empty first.
  rs.Editar();
  rs.DefinirInteiro("PulaLinhaRodape", 3);
  rs.Gravar();
  EXPECT_EQ(rs.Quantidade(), 1u);
  EXPECT_EQ(rs.Inteiro("PulaLinhaRodape"), 3);
}

// The sizes repeat those of the field definitions behind CriarRMDPedidos and have to change with
// them.
struct CasoDeTamanho {
  const char* campo;
  std::size_t tamanho;
};

class OverlongText : public ::testing::TestWithParam<CasoDeTamanho> {};

// An overlong text is cut to the field size, counted in characters, never in bytes.
TEST_P(OverlongText, IsCutToTheFieldSizeInCharacters) {
  RecordSet rs = CriarRMDPedidos();
  std::string longo;
  // Five characters too many, each two bytes in UTF-8: CpfCnpj gets 25 characters in 50 bytes and
  // must keep 20 characters. A cut at 20 bytes would leave only 10.
  for (std::size_t i = 0; i < GetParam().tamanho + 5; ++i)
    longo += "é";
  rs.Anexar();
  rs.DefinirTexto(GetParam().campo, longo);
  std::string esperado;
  for (std::size_t i = 0; i < GetParam().tamanho; ++i)
    esperado += "é";
  EXPECT_EQ(rs.Texto(GetParam().campo), esperado);
}

// Field names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(OrderFields, OverlongText,
                         ::testing::Values(CasoDeTamanho{"CpfCnpj", 20}, CasoDeTamanho{"RgIe", 20},
                                           CasoDeTamanho{"Numero", 250}, CasoDeTamanho{"Cep", 20},
                                           CasoDeTamanho{"Uf", 250},
                                           CasoDeTamanho{"Observacao", 1000}),
                         [](const auto& p) { return std::string(p.param.campo); });

TEST(RecordSet, CopyingAQueryMatchesColumnsByNameAndDropsTheRest) {
  RecordSet pedido = CriarRMDPedido();
  // The target keeps its own columns and types: the day-first text becomes a date-time, a source
  // column it lacks is dropped, and a column the query lacks, such as TIPO, stays null.
  pedido.CopiarDados(ConsultaDeItens());
  ASSERT_EQ(pedido.Quantidade(), 2u);
  pedido.Primeiro();
  EXPECT_EQ(pedido.Texto("NomeProduto"), "X-Burguer");
  EXPECT_EQ(pedido.Texto("ObservacaoComanda"), "Mesa 4");
  EXPECT_EQ(pedido.DataHora("DATACRIACAO"), (LocalDateTime{2024, 3, 5, 14, 7, 9, 0}));
  EXPECT_FALSE(pedido.ProcurarCampo("UNIDADEMEDIDA").has_value());
  pedido.Proximo();
  EXPECT_TRUE(pedido.Nulo("DATACRIACAO"));
  EXPECT_TRUE(pedido.Nulo("TIPO"));

  RecordSet itens = CriarRMDComandaProdutoImpressao();
  itens.CopiarDados(ConsultaDeItens());
  itens.Primeiro();
  // The query delivers the mark as the integer 1, and the copy turns it into a logical true.
  EXPECT_TRUE(itens.Logico("MARCAR"));
}

TEST(RecordSet, EmptyingBetweenTicketsLeavesNoLineOfTheFirst) {
  RecordSet pedido = CriarRMDPedido();
  pedido.CopiarDados(ConsultaDeItens());
  pedido.Esvaziar();
  EXPECT_TRUE(pedido.Vazio());
  EXPECT_TRUE(pedido.Fim());
  // Reading a field of an empty set gives the null default instead of throwing.
  EXPECT_EQ(pedido.Texto("NomeProduto"), "");
  RecordSet segundo = ConsultaDeItens();
  // CopiarLinha takes the current row only, so the source must stand on item 30 first.
  segundo.Primeiro();
  pedido.CopiarLinha(segundo);
  ASSERT_EQ(pedido.Quantidade(), 1u);
  EXPECT_EQ(pedido.Inteiro("CodigoComandaProduto"), 30);
}

// Ticket lines: an item line (CodigoComanda 1) and add-on lines (2), sorted so that each
// add-on follows its item when its code is larger, and the item comes first on equal codes.
TEST(RecordSet, SortOrderFollowsTheCodesThenTheLineKind) {
  RecordSet pedido = CriarRMDPedido();
  const struct {
    int codigoComanda, codigo;
    const char* tipo;
  } linhas[] = {{2, 41, "A"}, {1, 40, "P"}, {2, 40, "A"}, {1, 12, "P"}};
  for (const auto& l : linhas) {
    pedido.Anexar();
    pedido.DefinirInteiro("CodigoComanda", l.codigoComanda);
    pedido.DefinirInteiro("CodigoComandaProduto", l.codigo);
    pedido.DefinirTexto("TIPO", l.tipo);
    pedido.Gravar();
  }
  // Keys are separated by semicolons and sort upwards with or without ":A". Code 12 comes first,
  // the two rows with 40 are split by CodigoComanda (1 for the item, 2 for the add-on), and 41
  // comes last.
  pedido.DefinirOrdem("CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A");
  std::vector<std::string> ordem;
  for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo())
    ordem.push_back(pedido.Texto("CodigoComandaProduto") + pedido.Texto("TIPO"));
  EXPECT_EQ(ordem, (std::vector<std::string>{"12P", "40P", "40A", "41A"}));
  EXPECT_THROW(pedido.DefinirOrdem("NaoExiste"), ErroRecordSet);
}

TEST(RecordSet, MarkFilterShowsOnlyMarkedRowsUntilSwitchedOff) {
  RecordSet itens = CriarRMDPedidoProdutoImpressao();
  for (int codigo : {1, 2, 3}) {
    itens.Anexar();
    itens.DefinirInteiro("CodigoPedidoProduto", codigo);
    itens.DefinirLogico("MARCAR", true);
    itens.Gravar();
  }
  // Positions count from zero, so 1 is the row with code 2, whose mark is then switched off.
  itens.MoverPara(1);
  itens.Editar();
  itens.DefinirLogico("MARCAR", !itens.Logico("MARCAR"));
  itens.Gravar();

  itens.DefinirFiltro("[marcar]=True");
  // Quantidade counts the rows the filter lets through, here codes 1 and 3.
  EXPECT_EQ(itens.Quantidade(), 2u);
  std::vector<int> vistos;
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo())
    vistos.push_back(itens.Inteiro("CodigoPedidoProduto"));
  EXPECT_EQ(vistos, (std::vector<int>{1, 3}));

  itens.DesligarFiltro();
  EXPECT_EQ(itens.Quantidade(), 3u);
  // With the filter off, position 1 is code 2 again, and its cleared mark was kept.
  itens.MoverPara(1);
  EXPECT_FALSE(itens.Logico("MARCAR"));
  EXPECT_THROW(itens.DefinirFiltro("marcar like 1"), ErroRecordSet);
}

TEST(RecordSet, BatchFillGivesTheSameRowsAsARowByRowFill) {
  auto preencher = [](RecordSet& rs, bool lote) {
    // The order is set before filling, so both ways of filling have to end in the descending order
    // c, b, a.
    rs.DefinirOrdem("Nome:D");
    if (lote) rs.IniciarLote();
    for (const char* nome : {"b", "c", "a"}) {
      rs.Anexar();
      rs.DefinirTexto("Nome", nome);
      rs.Gravar();
    }
    if (lote) rs.EncerrarLote();
    std::string nomes;
    for (rs.Primeiro(); !rs.Fim(); rs.Proximo())
      nomes += rs.Texto("Nome");
    return nomes;
  };
  RecordSet a = CriarRMDGrupo();
  RecordSet b = CriarRMDGrupo();
  EXPECT_EQ(preencher(a, true), "cba");
  EXPECT_EQ(preencher(b, false), "cba");
}

TEST(RecordSet, NextOnTheLastRowEndsTheWalkAndStaysOnIt) {
  RecordSet rs = CriarRMDGrupo();
  EXPECT_TRUE(rs.Fim());
  for (int codigo : {5, 6}) {
    rs.Anexar();
    // No Gravar follows, yet both rows exist afterwards: the next Anexar, and finally Primeiro,
    // keep the pending row.
    rs.DefinirInteiro("CodigoProdutoGrupo", codigo);
  }
  rs.Primeiro();
  EXPECT_FALSE(rs.Fim());
  rs.Proximo();
  // Standing on the last row is not yet the end; it takes one more Proximo. That is why a loop
  // testing Fim still visits the last row.
  EXPECT_EQ(rs.IndiceAtual(), 1u);
  EXPECT_FALSE(rs.Fim());
  rs.Proximo();
  EXPECT_TRUE(rs.Fim());
  EXPECT_EQ(rs.Inteiro("CodigoProdutoGrupo"), 6);
  // Two rows allow positions 0 and 1 only.
  EXPECT_THROW(rs.MoverPara(2), ErroRecordSet);
}

TEST(RecordSets, FifteenSetsWithTheirFieldCounts) {
  const RecordSets sets;
  // Adding or removing a field in a set means updating its number here.
  const std::pair<const RecordSet*, std::size_t> esperados[] = {
      {&sets.RMDComanda, 6},
      {&sets.RMDComandaProduto, 16},
      {&sets.RMDComandaSubProdutos, 13},
      {&sets.RMDPedido, 19},
      {&sets.RMDPedidos, 29},
      {&sets.RMDPedidosProdutos, 15},
      {&sets.RMDPedidosSubProdutos, 12},
      {&sets.RMDEmpresa, 10},
      {&sets.RMDGrupo, 4},
      {&sets.RMDArquivoPedido, 29},
      {&sets.RMDArquivoPedidoProduto, 19},
      {&sets.RMDComandaImpressao, 6},
      {&sets.RMDComandaProdutoImpressao, 17},
      {&sets.RMDPedidoImpressao, 29},
      {&sets.RMDPedidoProdutoImpressao, 16},
  };
  for (const auto& [rs, campos] : esperados) {
    EXPECT_EQ(rs->Campos().size(), campos) << rs->Nome();
    EXPECT_TRUE(rs->Vazio()) << rs->Nome();
  }
  EXPECT_EQ(sets.RMDArquivoPedidoProduto.Campos().back().tamanho, 250u);
  // Index 15 is the second to last of 17 fields, and its label is a single space, not empty text.
  EXPECT_EQ(sets.RMDComandaProdutoImpressao.Campos()[15].rotulo, " ");
}

}  // namespace
}  // namespace kelmora::store
