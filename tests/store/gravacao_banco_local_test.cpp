/*
 * Checks how downloaded record sets are merged into the local SQLite tables, once for comandas and
 * once for orders, each with a header, an item and an add-on table. The fixture's helpers append
 * rows to the in-memory sets, a test runs the merge, and the tables are then read back with SQL
 * next to the recorded console and log lines. A changed second download is played by emptying the
 * sets and filling them again before another merge. Together the tests fix four rules: new rows go
 * in unprinted, stored rows accept only some new values, the printed mark survives, and a failed
 * merge leaves its tables as they were.
 */
#include <gtest/gtest.h>

#include <optional>

#include "store/gravacao_banco_local.h"
#include "store/record_sets.h"
#include "store_fixture.h"

namespace kelmora::store {
namespace {

using platform::LocalDateTime;

// The assertions spell this value out as the text 2024-03-05 14:07:09, so a change here has to be
// repeated in those literals.
constexpr LocalDateTime kData{2024, 3, 5, 14, 7, 9, 0};

// Rows stay in the sets after a merge, so calling the merge twice in a row sends the same download
// again. Tests that want different rows must call Esvaziar in between.
class GravacaoTest : public StoreTest {
 protected:
  // Numero is derived from the code, so comanda 7 gets 1007; Item and Adicional use the same sum,
  // which keeps the three levels consistent. Passing nullopt for baixado leaves the field unset,
  // and that is how a null flag is produced.
  void Comanda(int codigo, const std::string& observacao, const LocalDateTime& data,
               std::optional<bool> baixado = false) {
    // Has to be a reference: a copy would receive the row and the merge would find sets_
    // unchanged.
    RecordSet& rs = sets_.RMDComanda;
    rs.Anexar();
    rs.DefinirInteiro("CodigoComanda", codigo);
    rs.DefinirInteiro("Numero", codigo + 1000);
    rs.DefinirTexto("Observacao", observacao);
    rs.DefinirDataHora("Data", data);
    if (baixado) rs.DefinirLogico("Baixado", *baixado);
    rs.DefinirInteiro("CodigoUsuario", 3);
    rs.Gravar();
  }
  // Derived values keep rows distinguishable: item 30 gets product code 530, and a quantity of 2
  // gives a total of 25. ValorUnitario and CodigoReferencia are left unset, and the null checks in
  // the flag and date test depend on that.
  void Item(int comanda, int item, const std::string& nome, double quantidade,
            const std::string& caminho = "TCP:10.0.0.7:9100", const std::string& modelo = "Epson") {
    RecordSet& rs = sets_.RMDComandaProduto;
    rs.Anexar();
    rs.DefinirInteiro("CodigoComanda", comanda);
    rs.DefinirInteiro("Numero", comanda + 1000);
    rs.DefinirInteiro("CodigoComandaProduto", item);
    rs.DefinirTexto("NomeProduto", nome);
    rs.DefinirInteiro("CodigoProduto", 500 + item);
    rs.DefinirReal("Quantidade", quantidade);
    rs.DefinirReal("ValorTotal", 12.5 * quantidade);
    rs.DefinirDataHora("DataCriacao", kData);
    rs.DefinirInteiro("CodigoProdutoGrupo", 8);
    rs.DefinirTexto("Nome", "Cozinha");
    rs.DefinirTexto("Caminho", caminho);
    rs.DefinirTexto("Modelo", modelo);
    rs.Gravar();
  }
  // The add-on points to its item by code alone and nothing here requires that item to exist, so a
  // test can append an add-on without a parent.
  void Adicional(int comanda, int item, int adicional, const std::string& nome = "Bacon") {
    RecordSet& rs = sets_.RMDComandaSubProdutos;
    rs.Anexar();
    rs.DefinirInteiro("CodigoComanda", comanda);
    rs.DefinirInteiro("Numero", comanda + 1000);
    rs.DefinirInteiro("CodigoComandaProduto", item);
    rs.DefinirInteiro("CodigoComandaSubProduto", adicional);
    rs.DefinirReal("Quantidade", 1);
    rs.DefinirReal("ValorUnitario", 2.5);
    rs.DefinirTexto("Nome", nome);
    rs.DefinirTexto("UnidadeMedida", "UN");
    rs.Gravar();
  }
  // One argument feeds two fields: "Rua B" becomes the street and also the observation "obs Rua
  // B". A second download with another street therefore shows which of the two the merge updates
  // and which it keeps.
  void Pedido(int codigo, const std::string& logradouro, bool retirar = false) {
    RecordSet& rs = sets_.RMDPedidos;
    rs.Anexar();
    rs.DefinirInteiro("CodigoPedido", codigo);
    rs.DefinirDataHora("Data", kData);
    rs.DefinirTexto("Observacao", "obs " + logradouro);
    rs.DefinirLogico("RetirarLocal", retirar);
    rs.DefinirReal("ValorTotal", 42.9);
    rs.DefinirTexto("Nome", "Maria");
    rs.DefinirTexto("Logradouro", logradouro);
    rs.DefinirTexto("Numero", "12B");
    // Differs from Data, so swapping the two date columns would be caught by the delivery time
    // assertion.
    rs.DefinirDataHora("DataEntrega", {2024, 3, 5, 15, 0, 0, 0});
    rs.DefinirLogico("PrePago", false);
    rs.DefinirTexto("CodigoTransacao", "TX-00912-ABC");
    rs.Gravar();
  }
  void PedidoItem(int pedido, int item, double quantidade) {
    RecordSet& rs = sets_.RMDPedidosProdutos;
    rs.Anexar();
    rs.DefinirInteiro("CodigoPedido", pedido);
    rs.DefinirInteiro("CodigoPedidoProduto", item);
    rs.DefinirReal("Quantidade", quantidade);
    rs.DefinirTexto("Nome", "Pizza");
    rs.DefinirTexto("Caminho", "COM3");
    rs.DefinirTexto("Modelo", "Bematech");
    rs.Gravar();
  }
  void PedidoAdicional(int pedido, int item, int adicional) {
    RecordSet& rs = sets_.RMDPedidosSubProdutos;
    rs.Anexar();
    rs.DefinirInteiro("CodigoPedido", pedido);
    rs.DefinirInteiro("CodigoPedidoProduto", item);
    rs.DefinirInteiro("CodigoPedidoSubProduto", adicional);
    rs.DefinirTexto("Nome", "Borda");
    rs.Gravar();
  }
  // Clears the sets but not the database, so the next helper calls describe a new download that
  // meets the rows already stored. Without it the old rows would be merged again beside the new
  // ones.
  void Esvaziar() {
    for (RecordSet* rs :
         {&sets_.RMDComanda, &sets_.RMDComandaProduto, &sets_.RMDComandaSubProdutos,
          &sets_.RMDPedidos, &sets_.RMDPedidosProdutos, &sets_.RMDPedidosSubProdutos})
      rs->Esvaziar();
  }
  // Every row of a table as text, in storage order, for before/after comparisons.
  std::string Conteudo(const std::string& tabela) {
    std::string texto;
    // There is no Primeiro call, so the loop relies on a fresh query result standing on its first
    // row.
    for (RecordSet rs = Consulta("select * from " + tabela + " order by rowid"); !rs.Fim();
         rs.Proximo()) {
      // Texto reads a null as empty text, so the explicit marker is what lets a comparison notice
      // a NULL turning into an empty string.
      for (const DefinicaoCampo& campo : rs.Campos())
        texto += campo.nome + "=" + (rs.Nulo(campo.nome) ? "<null>" : rs.Texto(campo.nome)) + "|";
      texto += "\n";
    }
    return texto;
  }
  std::string TresTabelas(const char* a, const char* b, const char* c) {
    return Conteudo(a) + Conteudo(b) + Conteudo(c);
  }
  // Makes SQLite reject an insert of one chosen code. RAISE(ABORT) undoes the failing statement
  // but leaves an open transaction open, so earlier writes of the merge disappear only if the
  // merge itself rolls back. An UPDATE of a stored row does not fire the trigger. Its name is
  // fixed, so a second call on the same database would fail.
  void Falhar(const std::string& tabela, const std::string& coluna, int codigo) {
    banco_
        .Preparar("CREATE TRIGGER FALHA BEFORE INSERT ON " + tabela + " WHEN NEW." + coluna +
                  " = " + std::to_string(codigo) +
                  " BEGIN SELECT RAISE(ABORT, 'falha simulada'); END")
        .Executar();
  }
  void GravarComandas() { gravacao_.GravarBancoLocal(sets_); }
  void GravarPedidos() { gravacao_.GravarPedidosBancoLocal(sets_); }

  RecordSets sets_;
  // Base class members are constructed before this one, so the database, console, log and clock
  // exist by the time they are passed in.
  GravacaoBancoLocal gravacao_{banco_, console_, log_, relogio_};
};

TEST_F(GravacaoTest, FirstComandaDownloadInsertsUnprintedRowsAndReportsThreeWays) {
  // The log is later compared as a whole, so lines written before the merge must not be in it.
  log_.linhas.clear();
  Comanda(7, "Mesa 4", kData);
  Item(7, 30, "X-Burguer", 1);
  Item(7, 31, "Batata", 2);
  Adicional(7, 30, 40);
  GravarComandas();

  EXPECT_EQ(Contar("COMANDA"), 1);
  // Contar accepts a where clause after the table name, which lets one call check both the row
  // count and the unprinted state.
  EXPECT_EQ(Contar("COMANDAPRODUTO where IMPRESSO is null"), 2);
  EXPECT_EQ(Contar("COMANDASUBPRODUTO"), 1);
  EXPECT_EQ(console_.status, std::vector<std::string>{"Gravando Comandas no banco local..."});
  // The literal time holds only because the fixture supplies the clock; the wall clock would make
  // this comparison fail.
  EXPECT_EQ(console_.linhasLog, std::vector<std::string>{"14/12/2026 16:03:18 : GravarBancoLocal"});
  // Compared letter for letter, so any rewording of the log steps has to be made here too.
  EXPECT_EQ(log_.PassosEMensagens(),
            (std::vector<std::string>{"GravarVancoLocal - Inicio", "GravarBancoLocal - Fim"}));
  EXPECT_EQ(log_.linhas.front().formulario, "FPrincipalCI");
  EXPECT_FALSE(banco_.EmTransacao());
}

TEST_F(GravacaoTest, RepeatedComandaDownloadInsertsNothingAndChangesNothing) {
  Comanda(7, "Mesa 4", kData);
  Item(7, 30, "X-Burguer", 1);
  Item(7, 31, "Batata", 2);
  Adicional(7, 30, 40);
  GravarComandas();
  const std::string antes = TresTabelas("COMANDA", "COMANDAPRODUTO", "COMANDASUBPRODUTO");
  // The sets were not emptied, so this sends identical rows. Comparing full dumps catches
  // duplicates as well as silently altered columns.
  GravarComandas();
  EXPECT_EQ(TresTabelas("COMANDA", "COMANDAPRODUTO", "COMANDASUBPRODUTO"), antes);
}

TEST_F(GravacaoTest, PrintedItemKeepsItsMarkAndTakesTheNewQuantityAndPrinter) {
  Comanda(7, "Mesa 4", kData);
  Item(7, 30, "X-Burguer", 1);
  GravarComandas();
  // Stands in for printing by setting the mark directly. The next merge brings the same item code
  // and must not reset it, or the item would count as unprinted again.
  banco_.Executar("update ComandaProduto set impresso=1 where CODIGOCOMANDAPRODUTO=30");

  Esvaziar();
  Comanda(7, "Mesa 4", kData);
  Item(7, 30, "X-Burguer", 3, "TCP:10.0.0.9:9100", "Daruma");
  GravarComandas();
  const RecordSet item =
      Consulta("select IMPRESSO, QUANTIDADE, CAMINHO, MODELO from COMANDAPRODUTO");
  // A single row shows that the second download updated item 30 in place and did not add another.
  ASSERT_EQ(item.Quantidade(), 1u);
  EXPECT_EQ(item.Inteiro("IMPRESSO"), 1);
  EXPECT_EQ(item.Real("QUANTIDADE"), 3.0);
  EXPECT_EQ(item.Texto("CAMINHO"), "TCP:10.0.0.9:9100");
  EXPECT_EQ(item.Texto("MODELO"), "Daruma");
}

TEST_F(GravacaoTest, StoredHeaderOnlyTakesTheNewObservation) {
  Comanda(7, "Mesa 4", kData, false);
  GravarComandas();
  Esvaziar();
  // Observation, date and flag all differ from the stored row, but only the observation may get
  // through; the first date and the flag value 0 must remain.
  Comanda(7, "Mesa 5", {2025, 1, 1, 0, 0, 0, 0}, true);
  GravarComandas();
  const RecordSet c = Consulta("select OBSERVACAO, DATA, BAIXADO from COMANDA");
  EXPECT_EQ(c.Texto("OBSERVACAO"), "Mesa 5");
  EXPECT_EQ(c.Texto("DATA"), "2024-03-05 14:07:09");
  EXPECT_EQ(c.Inteiro("BAIXADO"), 0);
}

TEST_F(GravacaoTest, FlagsAreStoredAsOneOrZeroAndDateTimesAsText) {
  // The third case leaves the flag unset and still expects 0, so a null flag is stored as a
  // number, not as NULL.
  const struct {
    int codigo;
    std::optional<bool> baixado;
    int esperado;
  } casos[] = {{1, true, 1}, {2, false, 0}, {3, std::nullopt, 0}};
  for (const auto& caso : casos)
    Comanda(caso.codigo, "", kData, caso.baixado);
  Item(1, 30, "Suco", 1);
  // Editar works on the current row, which is the one Item has just appended. The edit is needed
  // because Item fills DataCriacao every time.
  sets_.RMDComandaProduto.Editar();
  sets_.RMDComandaProduto.DefinirNulo("DataCriacao");
  sets_.RMDComandaProduto.Gravar();
  GravarComandas();
  for (const auto& caso : casos) {
    const RecordSet c = Consulta(
        "select BAIXADO, DATA, typeof(BAIXADO) as T from COMANDA where "
        "CODIGOCOMANDA=" +
        std::to_string(caso.codigo));
    EXPECT_EQ(c.Inteiro("BAIXADO"), caso.esperado) << caso.codigo;
    // typeof reports the storage class SQLite kept, which reading the value through Inteiro would
    // not reveal.
    EXPECT_EQ(c.Texto("T"), "integer");
    // The first 19 characters cover the date and the time down to seconds; whatever follows is not
    // checked.
    EXPECT_EQ(c.Texto("DATA").substr(0, 19), "2024-03-05 14:07:09");
  }
  // A null date-time goes in as NULL; null numbers and texts as 0 and empty text.
  const RecordSet item =
      Consulta("select DATACRIACAO, VALORUNITARIO, CODIGOREFERENCIA, IMPRESSO from COMANDAPRODUTO");
  EXPECT_TRUE(item.Nulo("DATACRIACAO"));
  EXPECT_EQ(item.Texto("VALORUNITARIO"), "0");
  EXPECT_FALSE(item.Nulo("CODIGOREFERENCIA"));
  EXPECT_TRUE(item.Nulo("IMPRESSO"));
}

TEST_F(GravacaoTest, QuotesSemicolonsAndSqlKeywordsAreStoredVerbatim) {
  const std::string textos[] = {"O'Brien \"duplo\"", "sem cebola; DROP TABLE COMANDA; --",
                                "') OR 1=1 --", "SELECT * FROM PEDIDO", "ação çé ü"};
  int codigo = 1;
  for (const std::string& texto : textos) {
    // The same text goes into the header and the item, so the statements for both tables meet the
    // quotes and keywords. Codes run from 1 to 5 and items from 10 to 50.
    Comanda(codigo, texto, kData);
    Item(codigo, codigo * 10, texto, 1);
    ++codigo;
  }
  GravarComandas();
  codigo = 1;
  for (const std::string& texto : textos) {
    ComandoSql q = banco_.Preparar(
        "select c.OBSERVACAO, p.NOMEPRODUTO from COMANDA c join COMANDAPRODUTO p on "
        "p.CODIGOCOMANDA=c.CODIGOCOMANDA where c.CODIGOCOMANDA=:C");
    // The increment comes after the value is taken, so the first text is looked up under code 1,
    // matching the order of insertion.
    q.Vincular("C", FieldValue(std::int64_t{codigo++}));
    const RecordSet linha = q.Abrir();
    EXPECT_EQ(linha.Texto("OBSERVACAO"), texto);
    EXPECT_EQ(linha.Texto("NOMEPRODUTO"), texto);
  }
  // Five rows also show that the text containing DROP TABLE was kept as data and not run.
  EXPECT_EQ(Contar("COMANDA"), 5);
}

TEST_F(GravacaoTest, AFailureOnTheLastAddOnLeavesTheThreeTablesAsBefore) {
  Comanda(7, "Mesa 4", kData);
  Item(7, 30, "X-Burguer", 1);
  Adicional(7, 30, 40);
  GravarComandas();
  const std::string antes = TresTabelas("COMANDA", "COMANDAPRODUTO", "COMANDASUBPRODUTO");
  Falhar("COMANDASUBPRODUTO", "CODIGOCOMANDASUBPRODUTO", 999);

  Esvaziar();
  // Comanda 7 is already stored and 8 is new, so the rollback has to undo changes to existing rows
  // as well as inserts.
  Comanda(7, "Mesa 9", kData);
  Comanda(8, "Nova", kData);
  Item(7, 30, "X-Burguer", 5);
  Item(8, 80, "Café", 1);
  Adicional(7, 30, 40, "Queijo");
  // Code 999 is the one the trigger rejects, and it comes after valid rows at every level.
  Adicional(8, 80, 999);
  log_.linhas.clear();
  console_.linhasLog.clear();
  // The error does not leave this call as an exception; callers learn of it only from the log and
  // the console.
  GravarComandas();

  EXPECT_EQ(TresTabelas("COMANDA", "COMANDAPRODUTO", "COMANDASUBPRODUTO"), antes);
  EXPECT_FALSE(banco_.EmTransacao());
  const auto linhas = log_.PassosEMensagens();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[0], "GravarVancoLocal - Inicio");
  // rfind with position 0 is a prefix test: it returns 0 only when the line starts with the text,
  // so anything after the simulated message may vary.
  EXPECT_EQ(linhas[1].rfind("GravarBancolocal - Except : falha simulada", 0), 0u) << linhas[1];
  ASSERT_EQ(console_.linhasLog.size(), 2u);
  EXPECT_EQ(console_.linhasLog[1].rfind("14/12/2026 16:03:18 : GravarBancoLocal falha simulada", 0),
            0u)
      << console_.linhasLog[1];
}

TEST_F(GravacaoTest, ALockedFileFailsTheMergeWithoutTouchingTheTables) {
  Comanda(7, "Mesa 4", kData);
  ConexaoSqlite outroProcesso(dir_.Raiz().ArquivoBanco(), ConexaoSqlite::Modo::AbrirExistente);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, so the merge's writes are refused while
  // this second connection holds it.
  outroProcesso.Executar("BEGIN IMMEDIATE");
  log_.linhas.clear();
  GravarComandas();
  outroProcesso.Executar("ROLLBACK");
  EXPECT_EQ(Contar("COMANDA"), 0);
  ASSERT_EQ(log_.linhas.size(), 2u);
  EXPECT_EQ(log_.linhas[1].mensagem.rfind("Except : database is locked", 0), 0u)
      << log_.linhas[1].mensagem;
  // The next tick merges again.
  GravarComandas();
  // The sets still hold comanda 7, so once the lock is gone the same call succeeds without a new
  // download.
  EXPECT_EQ(Contar("COMANDA"), 1);
}

TEST_F(GravacaoTest, FirstOrderDownloadInsertsUnprintedRowsAndReportsThreeWays) {
  log_.linhas.clear();
  Pedido(101, "Rua A", true);
  PedidoItem(101, 1, 1);
  PedidoItem(101, 2, 2);
  // Item 5 is not among the items appended above, yet its add-on is expected in the table: the
  // merge does not demand a parent row.
  PedidoAdicional(101, 5, 1);
  GravarPedidos();

  const RecordSet p = Consulta(
      "select RETIRARLOCAL, PREPAGO, CODIGOTRANSACAO, NUMERO, DATAENTREGA, IMPRESSO from PEDIDO");
  EXPECT_EQ(p.Inteiro("RETIRARLOCAL"), 1);
  EXPECT_EQ(p.Inteiro("PREPAGO"), 0);
  EXPECT_EQ(p.Texto("CODIGOTRANSACAO"), "TX-00912-ABC");
  EXPECT_EQ(p.Texto("NUMERO"), "12B");
  EXPECT_EQ(p.Texto("DATAENTREGA"), "2024-03-05 15:00:00");
  EXPECT_TRUE(p.Nulo("IMPRESSO"));
  EXPECT_EQ(Contar("PEDIDOPRODUTO where IMPRESSO is null"), 2);
  EXPECT_EQ(Contar("PEDIDOSUBPRODUTO where CODIGOPEDIDOPRODUTO=5"), 1);
  EXPECT_EQ(console_.status, std::vector<std::string>{"Gravando Pedidos no banco local..."});
  EXPECT_EQ(console_.linhasLog,
            std::vector<std::string>{"14/12/2026 16:03:18 : GravarPedidosBancoLocal"});
  EXPECT_EQ(log_.PassosEMensagens(), (std::vector<std::string>{"GravarPedidosBancoLocal - Inicio",
                                                               "GravarPedidoBancoLocal - Fim"}));
}

TEST_F(GravacaoTest, StoredOrderOnlyTakesTheNewObservationAndPrintedItemsStayPrinted) {
  Pedido(101, "Rua A");
  PedidoItem(101, 1, 1);
  GravarPedidos();
  // Header and item each carry their own mark, so both are set here and both are checked after the
  // second merge.
  banco_.Executar("update PEDIDO set impresso=1");
  banco_.Executar("update PedidoProduto set impresso=1 where CODIGOPEDIDOPRODUTO=1");

  Esvaziar();
  // The new street changes two fields and the pickup flag flips to true, but only the observation
  // may replace what is stored.
  Pedido(101, "Rua B", true);
  PedidoItem(101, 1, 4);
  GravarPedidos();
  const RecordSet p = Consulta("select OBSERVACAO, LOGRADOURO, RETIRARLOCAL, IMPRESSO from PEDIDO");
  EXPECT_EQ(p.Texto("OBSERVACAO"), "obs Rua B");
  EXPECT_EQ(p.Texto("LOGRADOURO"), "Rua A");
  EXPECT_EQ(p.Inteiro("RETIRARLOCAL"), 0);
  EXPECT_EQ(p.Inteiro("IMPRESSO"), 1);
  const RecordSet i = Consulta("select QUANTIDADE, IMPRESSO from PEDIDOPRODUTO");
  ASSERT_EQ(i.Quantidade(), 1u);
  EXPECT_EQ(i.Real("QUANTIDADE"), 4.0);
  EXPECT_EQ(i.Inteiro("IMPRESSO"), 1);
}

TEST_F(GravacaoTest, AFailureOnAnyOrderAddOnLeavesTheThreeTablesAsBefore) {
  Pedido(101, "Rua A");
  PedidoItem(101, 1, 1);
  GravarPedidos();
  const std::string antes = TresTabelas("PEDIDO", "PEDIDOPRODUTO", "PEDIDOSUBPRODUTO");
  Falhar("PEDIDOSUBPRODUTO", "CODIGOPEDIDOSUBPRODUTO", 7);

  Esvaziar();
  Pedido(101, "Rua B");
  Pedido(102, "Rua C");
  PedidoItem(101, 1, 9);
  PedidoItem(102, 2, 1);
  // Here the rejected add-on is the first one and belongs to a stored order, with a valid one
  // after it. Code 7 is not stored yet, so it arrives as an insert and fires the trigger.
  PedidoAdicional(101, 1, 7);
  PedidoAdicional(102, 2, 8);
  log_.linhas.clear();
  GravarPedidos();

  EXPECT_EQ(TresTabelas("PEDIDO", "PEDIDOPRODUTO", "PEDIDOSUBPRODUTO"), antes);
  const auto linhas = log_.PassosEMensagens();
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1].rfind("GravarPedidoBancoLocal - Except : falha simulada", 0), 0u)
      << linhas[1];
  // The console lines of the first merge were not cleared, so the error is looked for in the last
  // line only.
  EXPECT_EQ(
      console_.linhasLog.back().rfind("14/12/2026 16:03:18 : GravarPedidoBancoLocal falha", 0), 0u);
}

TEST_F(GravacaoTest, AMissingTableFailsTheMergeAndIsReported) {
  banco_.Executar("DROP TABLE COMANDASUBPRODUTO");
  Comanda(7, "Mesa 4", kData);
  Adicional(7, 30, 40);
  log_.linhas.clear();
  GravarComandas();
  // The header by itself could have been stored; zero rows show that the missing add-on table
  // fails the merge as a whole.
  EXPECT_EQ(Contar("COMANDA"), 0);
  EXPECT_NE(log_.linhas.back().mensagem.find("no such table: COMANDASUBPRODUTO"),
            std::string::npos);
}

}  // namespace
}  // namespace kelmora::store
