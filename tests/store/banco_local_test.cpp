/*
 * Pins down what connecting does to the local SQLite file, whether new, complete, left by an
 * earlier release or damaged, and how statements behave on the open connection. The fixture has
 * already connected `banco_` and collected its log in `log_` when a test body starts, so the first
 * start is examined after the fact and other starts need a second `BancoLocal`. Two ways of
 * failing run through the tests: `ConectarBanco` and `Preparar` throw `ErroBanco`, while
 * `Executar` writes the error to the log and returns. Tests that replace or delete the file must
 * first disconnect whoever has it open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/texto_de_data_hora.h"
#include "store/conexao_sqlite.h"
#include "store_fixture.h"

namespace kelmora::store {
namespace {

// One expected table. The columns are listed in the order in which they are declared, and that
// order is checked too.
struct Tabela {
  const char* nome;
  std::vector<std::pair<const char*, const char*>> colunas;  // name, declared type
};

// The order of the tables is part of the expectation, since they are compared by position with the
// order of creation. A change to a table or column in the store has to be repeated here. The list
// is built once and lives until the program ends, so references into it stay valid.
const std::vector<Tabela>& TabelasEsperadas() {
  static const std::vector<Tabela> tabelas = {
      {"APIINTEGRACAO",
       {{"CODIGOAPIINTEGRACAO", "INT"},
        {"USUARIO", "TEXT"},
        {"SENHA", "TEXT"},
        {"EMAIL", "TEXT"},
        {"DATACRIACAO", "TEXT"},
        {"DATAMODIFICACAO", "TEXT"},
        {"TEMPO_CONSULTA", "INT"},
        {"IMPRESSAO", "TEXT"},
        {"SITUACAO_PEDIDO", "TEXT"},
        {"ACEITA_PEDIDO", "INT"},
        {"IMPRESSORA", "TEXT"},
        {"MODELO", "TEXT"},
        {"VIA", "INT"},
        {"PULALINHARODAPE", "INT"},
        {"MENSAGEMRODAPE", "TEXT"}}},
      {"APIINTEGRACAOUSUARIO",
       {{"CODIGOAPIINTEGRACAOUSUARIO", "INT"},
        {"CODIGOAPIINTEGRACAO", "INT"},
        {"CODIGOCOMUNICACAO", "TEXT"},
        {"CODIGOUSUARIO", "INT"},
        {"DATAEXPIRACAO", "TEXT"},
        {"DATACRIACAO", "TEXT"},
        {"CODIGOEMPRESA", "INT"},
        {"DATAMODIFICACAO", "TEXT"}}},
      {"COMANDA",
       {{"CODIGOCOMANDA", "INT"},
        {"NUMERO", "INT"},
        {"OBSERVACAO", "TEXT"},
        {"DATA", "TEXT"},
        {"BAIXADO", "INT"},
        {"CODIGOUSUARIO", "INT"}}},
      {"COMANDAPRODUTO",
       {{"CODIGOCOMANDA", "INT"},
        {"NUMERO", "INT"},
        {"CODIGOCOMANDAPRODUTO", "INT"},
        {"CODIGOPRODUTO", "INT"},
        {"QUANTIDADE", "REAL"},
        {"NOMEPRODUTO", "TEXT"},
        {"VALORUNITARIO", "REAL"},
        {"VALORTOTAL", "REAL"},
        {"BAIXADO", "INT"},
        {"OBSERVACAO", "TEXT"},
        {"DATACRIACAO", "TEXT"},
        {"CODIGOPRODUTOGRUPO", "INT"},
        {"CODIGOREFERENCIA", "TEXT"},
        {"NOME", "TEXT"},
        {"CAMINHO", "TEXT"},
        {"MODELO", "TEXT"},
        {"IMPRESSO", "INT"}}},
      {"COMANDASUBPRODUTO",
       {{"CODIGOCOMANDA", "INT"},
        {"NUMERO", "INT"},
        {"CODIGOCOMANDAPRODUTO", "INT"},
        {"CODIGOCOMANDASUBPRODUTO", "INT"},
        {"QUANTIDADE", "REAL"},
        {"VALORUNITARIO", "REAL"},
        {"VALORADICIONAL", "REAL"},
        {"VALOR", "REAL"},
        {"TOTAL", "REAL"},
        {"OBSERVACAO", "TEXT"},
        {"CODIGOPRODUTO", "INT"},
        {"NOME", "TEXT"},
        {"UNIDADEMEDIDA", "TEXT"}}},
      {"PEDIDO",
       {{"CODIGOPEDIDO", "INT"},
        {"CODIGOPEDIDOIFOOD", "INT"},
        {"DATA", "TEXT"},
        {"OBSERVACAO", "TEXT"},
        {"RETIRARLOCAL", "INT"},
        {"VALORTOTAL", "REAL"},
        {"VALORFRETE", "REAL"},
        {"VALORDESCONTO", "REAL"},
        {"VALORTROCO", "REAL"},
        {"TROCO", "REAL"},
        {"NOME", "TEXT"},
        {"CPFCNPJ", "TEXT"},
        {"RGIE", "TEXT"},
        {"LOGRADOURO", "TEXT"},
        {"NUMERO", "TEXT"},
        {"BAIRRO", "TEXT"},
        {"CIDADE", "TEXT"},
        {"UF", "TEXT"},
        {"CEP", "TEXT"},
        {"TELEFONE", "TEXT"},
        {"CODIGOPEDIDOENTREGA", "INT"},
        {"DATAENTREGA", "TEXT"},
        {"QRCODE", "TEXT"},
        {"CODIGOPEDIDOFORMAPAGAMENTO", "INT"},
        {"VALOR", "REAL"},
        {"PREPAGO", "INT"},
        {"DESCONTOENTREGA", "INT"},
        {"CODIGOTRANSACAO", "TEXT"},
        {"FORMAPAGAMENTONOME", "TEXT"},
        {"IMPRESSO", "INT"}}},
      {"PEDIDOPRODUTO",
       {{"CODIGOPEDIDO", "INT"},
        {"CODIGOPEDIDOPRODUTO", "INT"},
        {"QUANTIDADE", "REAL"},
        {"VALORUNITARIO", "REAL"},
        {"VALORADICIONAL", "REAL"},
        {"VALOR", "REAL"},
        {"TOTAL", "REAL"},
        {"OBSERVACAO", "TEXT"},
        {"CODIGOPRODUTO", "INT"},
        {"NOME", "TEXT"},
        {"UNIDADEMEDIDA", "TEXT"},
        {"CODIGOPRODUTOGRUPO", "INT"},
        {"GRUPONOME", "TEXT"},
        {"CAMINHO", "TEXT"},
        {"MODELO", "TEXT"},
        {"IMPRESSO", "INT"}}},
      {"PEDIDOSUBPRODUTO",
       {{"CODIGOPEDIDO", "INT"},
        {"CODIGOPEDIDOPRODUTO", "INT"},
        {"CODIGOPEDIDOSUBPRODUTO", "INT"},
        {"QUANTIDADE", "REAL"},
        {"VALORUNITARIO", "REAL"},
        {"VALORADICIONAL", "REAL"},
        {"VALOR", "REAL"},
        {"TOTAL", "REAL"},
        {"OBSERVACAO", "TEXT"},
        {"CODIGOPRODUTO", "INT"},
        {"NOME", "TEXT"},
        {"UNIDADEMEDIDA", "TEXT"}}},
  };
  return tabelas;
}

using BancoLocalTest = StoreTest;

TEST_F(BancoLocalTest, FirstStartCreatesTheEightTablesExactlyAsListed) {
  EXPECT_TRUE(
      std::filesystem::exists(dir_.Caminho() / "ControleImpressaoKelmoraPDV" / "Banco.sqlite"));
  std::vector<std::string> nomes;
  // Ordering by rowid gives the tables in the order they were created, which is what the
  // comparison by index below depends on.
  for (RecordSet t = Consulta("select name from sqlite_master where type='table' order by rowid");
       !t.Fim(); t.Proximo()) {
    nomes.push_back(t.Texto("name"));
  }
  // Stops the test on a mismatch, because the loop uses the same index on the expected list and a
  // ninth table would read past its end.
  ASSERT_EQ(nomes.size(), 8u);
  for (std::size_t i = 0; i < nomes.size(); ++i) {
    const Tabela& esperada = TabelasEsperadas()[i];
    EXPECT_EQ(nomes[i], esperada.nome);
    // Returns one row per column in declaration order, so the record set and the expected list can
    // advance side by side. The count is asserted first for the same reason as above.
    RecordSet colunas = Consulta(std::string("PRAGMA table_info(") + esperada.nome + ")");
    ASSERT_EQ(colunas.Quantidade(), esperada.colunas.size()) << esperada.nome;
    for (const auto& [nome, tipo] : esperada.colunas) {
      EXPECT_EQ(colunas.Texto("name"), nome) << esperada.nome;
      EXPECT_EQ(colunas.Texto("type"), tipo) << esperada.nome << "." << nome;
      // With every column nullable and outside any key, the database itself rejects neither nulls
      // nor duplicate codes; keeping codes unique is left to the code that writes them.
      EXPECT_EQ(colunas.Inteiro("notnull"), 0);
      EXPECT_EQ(colunas.Inteiro("pk"), 0);
      EXPECT_TRUE(colunas.Nulo("dflt_value"));
      colunas.Proximo();
    }
  }
  // Besides the tables, only the added indexes; no keys, no unique constraints.
  for (RecordSet o = Consulta("select type, name, sql from sqlite_master where type<>'table'");
       !o.Fim(); o.Proximo()) {
    EXPECT_EQ(o.Texto("type"), "index");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also catches the indexes SQLite makes by itself for unique or primary keys: their names
    // begin with sqlite_autoindex_ and they have no SQL text for the next check to search.
    EXPECT_EQ(o.Texto("name").rfind("IDX_", 0), 0u) << o.Texto("name");
    EXPECT_EQ(o.Texto("sql").find("UNIQUE"), std::string::npos);
  }

  std::vector<std::string> executar;
  for (const auto& l : log_.linhas) {
    EXPECT_EQ(l.formulario, "FPrincipalCI");
    // 32 characters are exactly the length of "Executar comando  : CREATE TABLE", which cuts off
    // the table name and columns. The shorter "Comando executado" is kept whole.
    if (l.passo == "Executar") executar.push_back(l.mensagem.substr(0, 32));
  }
  // Eight tables with two lines each, one before the statement and one after it. The making of the
  // indexes must therefore not log under this step, or the count and the pairs would be off.
  ASSERT_EQ(executar.size(), 16u);
  for (std::size_t i = 0; i < 16; i += 2) {
    EXPECT_EQ(executar[i], std::string("Executar comando  : CREATE TABLE"));
    EXPECT_EQ(executar[i + 1], "Comando executado");
  }
}

TEST_F(BancoLocalTest, SecondStartRunsNoCreateAndReportsTheFileExisted) {
  // Drops the lines of the fixture's own first start, so that anything found below comes from the
  // second one.
  log_.linhas.clear();
  BancoLocal outro(dir_.Raiz(), log_, kEsperaCurta);
  // The result tells whether the file was there before, not whether connecting worked; a failure
  // to connect is thrown.
  EXPECT_TRUE(outro.ConectarBanco());
  EXPECT_TRUE(log_.linhas.empty());
  // Deleting the file makes the next start a first start again.
  banco_.Desconectar();
  outro.Desconectar();
  std::filesystem::remove(dir_.Raiz().ArquivoBanco());
  // False here is a success: the file was missing and has been created.
  EXPECT_FALSE(outro.ConectarBanco());
}

TEST_F(BancoLocalTest, AFileOfAnEarlierReleaseGetsTheIndexesAndKeepsItsTablesAndRows) {
  // A folder of its own below the test folder, so the fixture's complete database is not touched.
  const auto arquivo = dir_.Caminho() / "antigo" / "ControleImpressaoKelmoraPDV" / "Banco.sqlite";
  std::filesystem::create_directories(arquivo.parent_path());
  {
    // Made through the bare connection, which creates the file but none of the store's tables or
    // indexes. The block closes it before the store opens the same file.
    ConexaoSqlite antigo(arquivo, ConexaoSqlite::Modo::CriarSeFaltar);
    antigo.Executar(
        "CREATE TABLE COMANDAPRODUTO (CODIGOCOMANDA INT, NUMERO INT, CODIGOCOMANDAPRODUTO INT, "
        "CODIGOPRODUTO INT, QUANTIDADE REAL, NOMEPRODUTO TEXT, VALORUNITARIO REAL, VALORTOTAL "
        "REAL, BAIXADO INT, OBSERVACAO TEXT, DATACRIACAO TEXT, CODIGOPRODUTOGRUPO INT, "
        "CODIGOREFERENCIA TEXT, NOME TEXT, CAMINHO TEXT, MODELO TEXT, IMPRESSO INT);"
        "INSERT INTO COMANDAPRODUTO (CODIGOCOMANDA, IMPRESSO) VALUES (5, 1)");
  }
  BancoLocal banco(platform::DataRoot::Resolver(dir_.Caminho() / "antigo"), log_, kEsperaCurta);
  EXPECT_TRUE(banco.ConectarBanco());
  RecordSet indices = banco
                          .Preparar(
                              "select name from sqlite_master where type='index' and "
                              "tbl_name='COMANDAPRODUTO' order by name")
                          .Abrir();
  EXPECT_EQ(indices.Quantidade(), 3u);
  // The planted row still carries its printed mark, so the table was neither recreated nor
  // emptied.
  EXPECT_EQ(ComoInteiro(banco.Preparar("select IMPRESSO from COMANDAPRODUTO").PrimeiroValor()), 1);
  // The tables it lacks are not made; each missing one leaves a log line.
  EXPECT_EQ(
      ComoInteiro(
          banco.Preparar("select count(*) from sqlite_master where type='table'").PrimeiroValor()),
      1);
  // An index on a missing table cannot be made. That error is logged under its own step and not
  // thrown, which is why connecting succeeded above. One such line is enough to pass.
  bool registrou = false;
  for (const auto& l : log_.linhas)
    registrou = registrou || (l.passo == "CriarIndices" && l.mensagem.rfind("Except : ", 0) == 0);
  EXPECT_TRUE(registrou);
}

// The merges and the print queries find their rows through the indexes, not by reading every
// stored row.
TEST_F(BancoLocalTest, MergeProbesAndPendingListsUseTheIndexes) {
  const struct {
    const char* sql;
    // The name is searched for in the plan as a fragment, so the first case, which ends in an
    // underscore, accepts whichever index of that table the planner picks. The others require one
    // particular index.
    const char* indice;
  } casos[] = {
      {"UPDATE COMANDAPRODUTO SET NOMEPRODUTO=:NOMEPRODUTO  WHERE CODIGOCOMANDA=:CODIGOCOMANDA "
       "AND NUMERO=:NUMERO and CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO; ",
       "IDX_COMANDAPRODUTO_"},
      {"UPDATE COMANDASUBPRODUTO SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOCOMANDA=:CODIGOCOMANDA "
       "AND NUMERO=:NUMERO AND  CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO and "
       "CODIGOCOMANDASUBPRODUTO=:CODIGOCOMANDASUBPRODUTO; ",
       "IDX_COMANDASUBPRODUTO_ITEM"},
      {"UPDATE PEDIDOSUBPRODUTO SET OBSERVACAO=:OBSERVACAO  WHERE CODIGOPEDIDO=:CODIGOPEDIDO  and "
       "CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO and "
       "CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOSUBPRODUTO; ",
       "IDX_PEDIDOSUBPRODUTO_ITEM"},
      {"select distinct CP.CODIGOCOMANDA, CP.NUMERO from COMANDAPRODUTO CP where "
       "trim(coalesce(CP.CAMINHO, \"\")) <> \"\" and       trim(coalesce(CP.MODELO, \"\")) <> \"\" "
       "and       coalesce(CP.IMPRESSO,0)=0 Order By CP.CODIGOCOMANDA ",
       "IDX_COMANDAPRODUTO_PENDENTE"},
      {"select distinct P.CODIGOPEDIDO from PEDIDO P where coalesce(P.IMPRESSO,0)=0 Order By "
       "P.CODIGOPEDIDO desc ",
       "IDX_PEDIDO_PENDENTE"},
      {"update ComandaProduto set impresso=1 where CODIGOCOMANDA=:CODIGOCOMANDA and "
       "NUMERO=:NUMERO and CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ",
       "IDX_COMANDAPRODUTO_CODIGO"},
      {"update PedidoProduto set impresso=1 where CODIGOPEDIDO=:CODIGOPEDIDO and "
       "CODIGOPEDIDOPRODUTO=:CODIGOPEDIDOPRODUTO ",
       "IDX_PEDIDOPRODUTO_CODIGO"},
      {"select distinct CP.NUMERO, CP.CODIGOPRODUTOGRUPO, CP.NOME, CP.CAMINHO, CP.MODELO from "
       "COMANDAPRODUTO CP where coalesce(CP.IMPRESSO,0)=0 and (trim(coalesce(CP.CAMINHO, \"\")) = "
       "\"\") <> (trim(coalesce(CP.MODELO, \"\")) = \"\") Order By CP.CODIGOCOMANDA, "
       "CP.CODIGOPRODUTOGRUPO ",
       "IDX_COMANDAPRODUTO_PENDENTE"},
  };
  for (const auto& caso : casos) {
    // EXPLAIN QUERY PLAN describes the statement without running it, so the updates change nothing
    // and the tables can stay empty.
    ComandoSql explicar = banco_.Preparar(std::string("EXPLAIN QUERY PLAN ") + caso.sql);
    // Opening a statement with an unbound parameter throws, so each one gets a null. Going by
    // position avoids listing the names, which differ from case to case.
    for (std::size_t i = 0; i < explicar.Parametros().size(); ++i)
      explicar.Vincular(i, FieldValue());
    std::string plano;
    for (RecordSet p = explicar.Abrir(); !p.Fim(); p.Proximo()) {
      // A plan may take several rows, for instance one more for sorting, so they are joined before
      // the search.
      plano += p.Texto("detail") + "\n";
    }
    EXPECT_NE(plano.find(caso.indice), std::string::npos) << caso.sql << "\n" << plano;
  }
}

TEST_F(BancoLocalTest, DoubleQuotedTextLiteralsWorkAndDateTimesAreStoredAsText) {
  ComandoSql insere = banco_.Preparar(
      "INSERT INTO COMANDA (CODIGOCOMANDA, OBSERVACAO, DATA) VALUES (1, \"\", :DATA)");
  // The lower-case name binds :DATA, as parameter names match regardless of case.
  insere.Vincular("data", FieldValue(platform::LocalDateTime{2024, 3, 5, 14, 7, 9, 0}));
  insere.Executar();
  // Counting from 1, the pieces of 2024-03-05 14:07:09 are 05 at 9, 03 at 6, 2024 at 1 and
  // 14:07:09 at 12, which gives 05/03/2024 14:07:09. This works only while dates are stored as
  // text in this fixed layout.
  RecordSet linha = Consulta(
      "select OBSERVACAO, DATA, substr(DATA, 9,2)||\"/\"||substr(DATA, 6,2)||\"/\"||"
      "substr(DATA, 1,4)||\" \"||substr(DATA, 12,8) as DIA, \"A\" as TIPO from COMANDA");
  EXPECT_EQ(linha.Texto("OBSERVACAO"), "");
  // Empty text and null are different values in SQLite; the pair of double quotes has to store the
  // first.
  EXPECT_FALSE(linha.Nulo("OBSERVACAO"));
  EXPECT_EQ(linha.Texto("DATA").substr(0, 19), "2024-03-05 14:07:09");
  EXPECT_EQ(linha.Texto("DIA"), "05/03/2024 14:07:09");
  EXPECT_EQ(linha.Texto("TIPO"), "A");
}

// The connection keeps statements it prepared for the next one with the same text: that one
// must start with nothing bound, from its first row, and holding no lock on the file.
TEST_F(BancoLocalTest, AStatementPreparedAgainStartsAfreshWhateverTheLastOneLeft) {
  for (std::int64_t codigo : {1, 2, 3}) {
    ComandoSql insere = banco_.Preparar("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (:C)");
    insere.Vincular("C", FieldValue(codigo));
    insere.Executar();
  }
  const char* kConsulta =
      "select CODIGOCOMANDA from COMANDA where CODIGOCOMANDA >= :MINIMO order by 1";
  {
    ComandoSql consulta = banco_.Preparar(kConsulta);
    consulta.Vincular("MINIMO", FieldValue(std::int64_t{2}));
    // Rows 2 and 3 match, but only the first is read. The statement is given up halfway through
    // its result, the state in which it could still hold a read lock.
    EXPECT_EQ(ComoInteiro(consulta.PrimeiroValor()), 2);  // left after its first row
  }
  ConexaoSqlite outra(dir_.Raiz().ArquivoBanco(), ConexaoSqlite::Modo::AbrirExistente,
                      kEsperaCurta);
  // A write from a second connection shows that the abandoned query no longer holds the file. It
  // also leaves rows 1 and 3 for the checks below.
  EXPECT_NO_THROW(outra.Executar("DELETE FROM COMANDA WHERE CODIGOCOMANDA = 2"));

  // If the earlier value had survived, this would quietly run with a minimum of 2 instead of
  // failing.
  EXPECT_THROW(banco_.Preparar(kConsulta).Abrir(), ErroBanco);  // :MINIMO unbound again
  // Two alive at once with the same text are two statements.
  ComandoSql todas = banco_.Preparar(kConsulta);
  todas.Vincular("MINIMO", FieldValue(std::int64_t{1}));
  ComandoSql ultima = banco_.Preparar(kConsulta);
  ultima.Vincular("MINIMO", FieldValue(std::int64_t{3}));
  // `todas`, from 1, finds rows 1 and 3; `ultima`, from 3, finds one row. Were they one shared
  // statement, the later binding of 3 would replace the 1 and this query would return a single
  // row.
  RecordSet linhas = todas.Abrir();
  ASSERT_EQ(linhas.Quantidade(), 2u);
  EXPECT_EQ(linhas.Inteiro64("CODIGOCOMANDA"), 1);
  EXPECT_EQ(ultima.Abrir().Quantidade(), 1u);

  // A statement that outlives its connection is finalized, not kept.
  std::optional<ComandoSql> sobra;
  {
    ConexaoSqlite curta(dir_.Raiz().ArquivoBanco(), ConexaoSqlite::Modo::AbrirExistente);
    // The optional lets the statement live past the end of the block, where its connection is
    // destroyed, and be released at a chosen moment.
    sobra.emplace(curta, kConsulta);
  }
  // Releasing it must not hand it back to the connection, which no longer exists.
  sobra.reset();
}

TEST_F(BancoLocalTest, ExecutarLogsAFailureRollsBackAndNeverThrows) {
  // Removes the lines written while the tables were created, so the positions 0 to 3 below belong
  // to the two statements that follow.
  log_.linhas.clear();
  banco_.Executar("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)");
  banco_.Executar("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (7)");
  // A transaction left open by the failed insert would have swallowed the good one, which could
  // then still be lost.
  EXPECT_FALSE(banco_.EmTransacao());
  EXPECT_EQ(Contar("COMANDA"), 1);
  const auto linhas = log_.PassosEMensagens();
  ASSERT_EQ(linhas.size(), 4u);
  EXPECT_EQ(linhas[0],
            "Executar - Executar comando  : INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)");
  EXPECT_EQ(linhas[1].rfind("Executar - Except : no such table: TABELA_QUE_NAO_EXISTE", 0), 0u)
      << linhas[1];
  EXPECT_EQ(linhas[3], "Executar - Comando executado");
}

TEST_F(BancoLocalTest, AFileThatIsNoDatabaseFailsTheConnectionWithItsPath) {
  banco_.Desconectar();
  std::ofstream(dir_.Raiz().ArquivoBanco(), std::ios::binary | std::ios::trunc)
      << std::string(4096, 'x');
  BancoLocal banco(dir_.Raiz(), log_, kEsperaCurta);
  // Caught by hand because the message matters as well as the type: it has to carry both the
  // reason given by SQLite and the file concerned.
  try {
    banco.ConectarBanco();
    FAIL() << "a damaged file must not connect";
  } catch (const ErroBanco& erro) {
    EXPECT_NE(std::string(erro.what()).find("file is not a database"), std::string::npos);
    EXPECT_NE(std::string(erro.what()).find("Banco.sqlite"), std::string::npos);
  }
  // A failed connection does not stay half open: preparing on it throws, and `Executar` still only
  // logs.
  EXPECT_FALSE(banco.Conectado());
  EXPECT_THROW(banco.Preparar("select 1"), ErroBanco);
  banco.Executar("select 1");  // logs, never throws
  EXPECT_EQ(log_.linhas.back().mensagem.rfind("Except : ", 0), 0u);
}

TEST_F(BancoLocalTest, AFolderThatCannotBeMadeFailsTheConnection) {
  // A regular file stands where the data folder should be, so no folder can be created beneath it
  // and the failure comes before there is any database to open.
  std::ofstream(dir_.Caminho() / "bloqueio") << "um arquivo onde deveria haver uma pasta";
  // Resolving the path lies outside the expectation below, so it has to succeed; it is connecting
  // that must report the problem, and with the same exception type as a damaged file.
  BancoLocal banco(platform::DataRoot::Resolver(dir_.Caminho() / "bloqueio"), log_, kEsperaCurta);
  EXPECT_THROW(banco.ConectarBanco(), ErroBanco);
}

}  // namespace
}  // namespace kelmora::store
