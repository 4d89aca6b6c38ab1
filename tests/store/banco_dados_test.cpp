/*
 * Checks a statement wrapper that reports failure by result and text instead of by exception. A
 * statement is set with `SetSQL`, its parameters are added after it, and `Executar` or
 * `GetListaDados` then runs it once; on failure these give false or an empty set, and
 * `GetMensagemErro` holds the reason. Each test makes its own wrapper on the fixture's file, while
 * `banco_` is a separate connection to it that plants rows and takes locks. A lock that either
 * side leaves behind therefore shows as a failure on the other.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "store/banco_dados.h"
#include "store_fixture.h"

namespace kelmora::store {
namespace {

// Steps by a set number of milliseconds at every reading.
class CronometroDePassos final : public Cronometro {
 public:
  explicit CronometroDePassos(std::int64_t passo) : passo_(passo) {}
  // Advances before it returns, so with a step of 1500 the readings are 1500, 3000, 4500. The
  // interface makes this method const, hence the mutable counter.
  std::int64_t Milissegundos() const override { return agora_ += passo_; }

 private:
  std::int64_t passo_;
  mutable std::int64_t agora_ = 0;
};

class TBancoDadosTest : public StoreTest {
 protected:
  // Each call opens the file anew with a short wait for locks, so that the tests which meet a
  // locked file end quickly.
  TBancoDados NovoBanco() {
    return TBancoDados(dir_.Raiz().ArquivoBanco(), relogio_, cronometro_, kEsperaCurta);
  }
  CronometroDoSistema cronometro_;
};

TEST_F(TBancoDadosTest, DoubleQuotesOfTheStatementBecomeSingleQuotes) {
  const struct {
    const char* sql;
    // SQLite counts characters from 1: in 2024-03-05 position 9 gives "05" and position 6 gives
    // "03", joined as "05/03". The second case has no quotes and must pass through unchanged.
    const char* esperado;
  } casos[] = {
      {"select substr(DATA, 9,2)||\"/\"||substr(DATA, 6,2) as D from COMANDA", "05/03"},
      {"select substr(DATA, 9,2) as D from COMANDA", "05"},
  };
  banco_.Executar("INSERT INTO COMANDA (DATA) VALUES ('2024-03-05 14:07:09')");
  for (const auto& caso : casos) {
    TBancoDados banco = NovoBanco();
    banco.SetSQL(caso.sql);
    const RecordSet linhas = banco.GetListaDados();
    EXPECT_EQ(linhas.Texto("D"), caso.esperado) << caso.sql << " " << banco.GetMensagemErro();
  }
}

TEST_F(TBancoDadosTest, ASyntaxErrorReturnsFalseKeepsTheTextAndHoldsNoLock) {
  TBancoDados banco = NovoBanco();
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (1)");
  EXPECT_TRUE(banco.Executar());
  banco.SetSQL("INSERTT INTO COMANDA VALUES (");
  EXPECT_FALSE(banco.Executar());
  EXPECT_NE(banco.GetMensagemErro().find("syntax error"), std::string::npos)
      << banco.GetMensagemErro();
  // No transaction stays open: the main connection can take the write lock at once.
  banco_.IniciarTransacao();
  banco_.Confirmar();
  // Still the one row of the first insert: the broken statement neither added anything nor undid
  // the earlier one.
  EXPECT_EQ(Contar("COMANDA"), 1);

  // The error text goes with the next statement that runs.
  banco.SetSQL("DELETE FROM COMANDA");
  EXPECT_TRUE(banco.Executar());
  EXPECT_EQ(banco.GetMensagemErro(), "");
  EXPECT_EQ(banco.GetTotalLinhasAfetadas(), 1);
}

TEST_F(TBancoDadosTest, NoRowsGiveAnEmptySetWithoutFieldsTwoRowsComePositionedOnTheFirst) {
  TBancoDados banco = NovoBanco();
  banco.SetSQL("SELECT CODIGOCOMANDA FROM COMANDA");
  RecordSet vazio = banco.GetListaDados();
  EXPECT_TRUE(vazio.Vazio());
  // Without rows even the column names are absent, so code that looks up a field must test for an
  // empty set first.
  EXPECT_TRUE(vazio.Campos().empty());

  banco_.Executar("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (1), (2)");
  banco.SetSQL("SELECT CODIGOCOMANDA FROM COMANDA WHERE CODIGOCOMANDA > :MINIMO ORDER BY 1");
  // The name is given without the colon and matches :MINIMO whatever its case.
  banco.AddParametro(TTipoParametro::Inteiro, "minimo", FieldValue(std::int64_t{0}));
  RecordSet dois = banco.GetListaDados();
  EXPECT_EQ(dois.Quantidade(), 2u);
  EXPECT_EQ(dois.IndiceAtual(), 0u);
  EXPECT_EQ(dois.Inteiro("CodigoComanda"), 1);

  banco.SetSQL("SELECT * FROM TABELA_QUE_NAO_EXISTE");
  // A failed query returns the same empty set as one that found nothing; only the error message
  // tells them apart.
  EXPECT_TRUE(banco.GetListaDados().Campos().empty());
  EXPECT_NE(banco.GetMensagemErro().find("no such table"), std::string::npos);
}

TEST_F(TBancoDadosTest, StatementAndParametersAreUsedUpByEachRun) {
  TBancoDados banco = NovoBanco();
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA, OBSERVACAO) VALUES (:C, :O)");
  banco.AddParametro(TTipoParametro::Inteiro, "C", FieldValue(std::int64_t{9}));
  banco.AddParametro(TTipoParametro::Texto, "O", FieldValue(std::string("x")));
  EXPECT_TRUE(banco.Executar());
  // No new `SetSQL` came before this call, so there is nothing to run; it fails instead of
  // inserting code 9 again.
  EXPECT_FALSE(banco.Executar());
  EXPECT_NE(banco.GetMensagemErro(), "");
  // A statement whose parameter got no value runs nothing.
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA, OBSERVACAO) VALUES (:C, :O)");
  banco.AddParametro(TTipoParametro::Inteiro, "C", FieldValue(std::int64_t{10}));
  EXPECT_FALSE(banco.Executar());
  EXPECT_NE(banco.GetMensagemErro().find(":O"), std::string::npos);
  EXPECT_EQ(Contar("COMANDA"), 1);
}

TEST_F(TBancoDadosTest, TimeIsMeasuredInSeconds) {
  CronometroDePassos cronometro(1500);
  TBancoDados banco(dir_.Raiz().ArquivoBanco(), relogio_, cronometro, kEsperaCurta);
  banco.SetSQL("SELECT 1");
  banco.GetListaDados();
  // One step of 1500 ms lies between the start and end readings, giving 1.5 s. An extra reading of
  // the clock between them would make it 3.0.
  EXPECT_DOUBLE_EQ(banco.GetTempoExecucao(), 1.5);
}

TEST_F(TBancoDadosTest, CallerManagedTransactionKeepsOrDropsEveryStatement) {
  // Cancelling goes first so that the table is still empty for the second pass; the other way
  // round, the two committed rows would be counted after the cancel.
  for (const bool confirma : {false, true}) {
    TBancoDados banco = NovoBanco();
    banco.IniciarTransacao();
    for (int codigo : {1, 2}) {
      banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (:C)");
      banco.AddParametro(TTipoParametro::Inteiro, "C", FieldValue(std::int64_t{codigo}));
      EXPECT_TRUE(banco.Executar());
    }
    if (confirma) {
      banco.EncerrarTransacao();
    } else {
      banco.CancelarTransacao();
    }
    EXPECT_EQ(Contar("COMANDA"), confirma ? 2 : 0);
  }
}

TEST_F(TBancoDadosTest, ALockedFileFailsAfterTheBusyWaitAndIsRolledBack) {
  banco_.IniciarTransacao();
  // This row is never committed: it only makes the main connection a writer, and it goes when the
  // transaction is undone below. The later count of 0 thus covers both rows, 1 and 2.
  banco_.Preparar("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (1)").Executar();
  TBancoDados banco = NovoBanco();
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (2)");
  EXPECT_FALSE(banco.Executar());
  EXPECT_NE(banco.GetMensagemErro().find("database is locked"), std::string::npos)
      << banco.GetMensagemErro();
  banco_.Desfazer();
  EXPECT_EQ(Contar("COMANDA"), 0);
  // The same wrapper works again once the lock is gone, with no reset after the failure.
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (3)");
  EXPECT_TRUE(banco.Executar());
}

TEST_F(TBancoDadosTest, AMissingOrDamagedFileFailsEveryStatementAndIsNeverCreated) {
  // Closed first, so that no open connection still holds the file that is about to be removed.
  banco_.Desconectar();
  const auto arquivo = dir_.Raiz().ArquivoBanco();
  std::filesystem::remove(arquivo);
  {
    TBancoDados banco = NovoBanco();
    banco.SetSQL("SELECT 1");
    EXPECT_TRUE(banco.GetListaDados().Vazio());
    EXPECT_NE(banco.GetMensagemErro(), "");
  }
  EXPECT_FALSE(std::filesystem::exists(arquivo));

  // 2048 equal bytes lack the header SQLite looks for. Building the wrapper on such a file raises
  // nothing; the error appears when a statement runs.
  std::ofstream(arquivo, std::ios::binary) << std::string(2048, '\x7f');
  TBancoDados banco = NovoBanco();
  banco.SetSQL("INSERT INTO COMANDA (CODIGOCOMANDA) VALUES (1)");
  EXPECT_FALSE(banco.Executar());
  EXPECT_NE(banco.GetMensagemErro().find("file is not a database"), std::string::npos)
      << banco.GetMensagemErro();
}

TEST_F(TBancoDadosTest, ConnectionIsNamedAfterItsCreationTime) {
  // The expected digits are fixed because the wrapper takes its time from `relogio_`, which the
  // fixture supplies.
  EXPECT_EQ(NovoBanco().NomeConexao(), "ConexaoLocal141226160318");
}

}  // namespace
}  // namespace kelmora::store
