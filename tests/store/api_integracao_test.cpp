/*
 * Checks how login and communication-code records are written to the store's SQLite file and read
 * back. Two routes meet on that file: the records under test go through the credential access
 * `acesso_`, while the fixture's `banco_` plants rows, empties tables and counts what is left.
 * This lets a test see the raw stored text beside the value a record returns. It also means that a
 * transaction left open on `banco_` blocks the records' writes, which the last test relies on.
 */
#include <gtest/gtest.h>

#include "platform/data_protection.h"
#include "store/api_integracao.h"
#include "store/api_integracao_repositorio.h"
#include "store_fixture.h"

namespace kelmora::store {
namespace {

using platform::LocalDateTime;

class ApiIntegracaoTest : public StoreTest {
 protected:
  // Leaves `CodigoApiIntegracaoUsurio` unset, since an insert works out its own key; a test that
  // updates must set it to choose the row. User 55 and company 77 are the values later tests
  // expect to find unchanged.
  TApiIntegracaoUsuario NovoRegistro(const std::string& codigo, LocalDateTime expiracao) {
    TApiIntegracaoUsuario registro(acesso_);
    registro.ApiIntegracao = TApiIntegracao(1);
    registro.CodigoComunicacao = codigo;
    registro.DataExpiracao = expiracao;
    registro.CodigoUsuario = 55;
    registro.CodigoEmpresa = 77;
    return registro;
  }
  // Stores the password exactly as given, so the caller decides whether it is protected or plain.
  // The code is fixed at 1 and the table has no unique key, so a second call without emptying the
  // table would leave two rows with the same code.
  void GravarSenha(const std::string& senhaArmazenada) {
    ComandoSql insere = banco_.Preparar(
        "insert INTO APIINTEGRACAO (CODIGOAPIINTEGRACAO, USUARIO, SENHA, EMAIL) VALUES (1, "
        ":USUARIO, :SENHA, :EMAIL)");
    insere.Vincular("USUARIO", FieldValue(std::string("api")));
    insere.Vincular("SENHA", FieldValue(senhaArmazenada));
    insere.Vincular("EMAIL", FieldValue(std::string("loja@exemplo.com")));
    insere.Executar();
  }

  // Must stay above `acesso_`, as must `protecao_`: members are built in declaration order and the
  // constructor of `acesso_` receives both.
  CronometroDoSistema cronometro_;
  platform::MachineDataProtection protecao_{dir_.Caminho()};
  AcessoCredenciais acesso_{dir_.Raiz().ArquivoBanco(), relogio_, cronometro_, protecao_,
                            kEsperaCurta};
};

TEST_F(ApiIntegracaoTest, NewKeyIsOneMoreThanTheLargestOrOneOnAnEmptyTable) {
  const struct {
    std::vector<int> existentes;
    // In the last case the largest key sits in the middle, so only the maximum gives 8: the last
    // row plus one would be 3, and the row count plus one would be 4.
    int esperada;
  } casos[] = {{{}, 1}, {{7}, 8}, {{3, 7, 2}, 8}};
  for (const auto& caso : casos) {
    // Without this the cases would add up: the third would start with 7 and 8 already stored and
    // get 9.
    banco_.Executar("DELETE FROM APIINTEGRACAOUSUARIO");
    for (int chave : caso.existentes) {
      banco_.Executar("INSERT INTO APIINTEGRACAOUSUARIO (CODIGOAPIINTEGRACAOUSUARIO) VALUES (" +
                      std::to_string(chave) + ")");
    }
    TApiIntegracaoUsuario registro = NovoRegistro("abc", {2030, 1, 1, 0, 0, 0, 0});
    registro.CodigoApiIntegracaoUsurio = 999;  // neither used nor updated
    registro.incluir(registro);
    EXPECT_EQ(ComoInteiro(banco_
                              .Preparar("select max(CODIGOAPIINTEGRACAOUSUARIO) from "
                                        "APIINTEGRACAOUSUARIO")
                              .PrimeiroValor()),
              caso.esperada);
    EXPECT_EQ(registro.CodigoApiIntegracaoUsurio, 999);
  }
}

TEST_F(ApiIntegracaoTest, LastRecordComesBackWithItsExpiryToTheSecondAndOkMessage) {
  TApiIntegracaoUsuario leitor(acesso_);
  // An empty table gives no value, not a blank record and not an exception.
  EXPECT_FALSE(leitor.obterUltimo().has_value());

  // The 321 milliseconds are there to be lost: 18:30:45.321 goes in and 18:30:45.000 is expected
  // back.
  const LocalDateTime expiracao{2020, 12, 25, 18, 30, 45, 321};
  leitor.incluir(NovoRegistro("código-123", expiracao));
  const auto ultimo = leitor.obterUltimo();
  ASSERT_TRUE(ultimo.has_value());
  EXPECT_EQ(ultimo->CodigoApiIntegracaoUsurio, 1);
  EXPECT_EQ(ultimo->ApiIntegracao.CodigoApiIntegracao, 1);
  EXPECT_EQ(ultimo->CodigoComunicacao, "código-123");
  EXPECT_EQ(ultimo->DataExpiracao, (LocalDateTime{2020, 12, 25, 18, 30, 45, 0}));
  EXPECT_EQ(ultimo->CodigoUsuario, 55);
  EXPECT_EQ(ultimo->CodigoEmpresa, 77);
  EXPECT_EQ(ultimo->Mensagem, "{\"message\":\"ok\"}");
  // On disk the code is protected, not the plain text.
  const RecordSet linha = Consulta(
      "select CODIGOCOMUNICACAO, DATAEXPIRACAO, DATAMODIFICACAO, "
      "DATACRIACAO from APIINTEGRACAOUSUARIO");
  EXPECT_EQ(linha.Texto("CODIGOCOMUNICACAO").find("123"), std::string::npos);
  // The first 19 characters are the date and time down to the second; whatever fraction follows is
  // left out of the comparison.
  EXPECT_EQ(linha.Texto("DATAEXPIRACAO").substr(0, 19), "2020-12-25 18:30:45");
  // An insert leaves both stamps null. The null modification date matters for the order of
  // reading, as a row that has one comes first.
  EXPECT_TRUE(linha.Nulo("DATAMODIFICACAO"));
  EXPECT_TRUE(linha.Nulo("DATACRIACAO"));
}

TEST_F(ApiIntegracaoTest, UpdateStampsTheRowAndKeepsUserAndCompany) {
  TApiIntegracaoUsuario registro(acesso_);
  // The two inserts get keys 1 and 2. Updating key 1 therefore proves that the modification stamp
  // decides which record is last, because by key alone it would be "outro".
  registro.incluir(NovoRegistro("antigo", {2020, 1, 1, 0, 0, 0, 0}));
  registro.incluir(NovoRegistro("outro", {2020, 1, 1, 0, 0, 0, 0}));
  TApiIntegracaoUsuario renovado = NovoRegistro("novo", {2031, 6, 7, 8, 9, 10, 0});
  renovado.CodigoApiIntegracaoUsurio = 1;
  // Values unlike the stored 55 and 77, so that an update which wrote them would show in the
  // checks below.
  renovado.CodigoUsuario = 1;
  renovado.CodigoEmpresa = 2;
  registro.alterar(renovado);

  // The stamped row comes before the rows never updated.
  const auto ultimo = registro.obterUltimo();
  ASSERT_TRUE(ultimo.has_value());
  EXPECT_EQ(ultimo->CodigoApiIntegracaoUsurio, 1);
  EXPECT_EQ(ultimo->CodigoComunicacao, "novo");
  EXPECT_EQ(ultimo->DataExpiracao, (LocalDateTime{2031, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(ultimo->CodigoUsuario, 55);
  EXPECT_EQ(ultimo->CodigoEmpresa, 77);
  EXPECT_FALSE(Consulta("select DATAMODIFICACAO from APIINTEGRACAOUSUARIO where "
                        "CODIGOAPIINTEGRACAOUSUARIO=1")
                   .Nulo("DATAMODIFICACAO"));
}

TEST_F(ApiIntegracaoTest, CodeStoredInPlainTextByAnEarlierReleaseIsTakenAsItIs) {
  // Inserted directly, because `incluir` would protect the code. The row has no company, and its
  // key and user differ (4 and 9), so a lookup that mixed up the two columns would find nothing.
  banco_.Executar(
      "INSERT INTO APIINTEGRACAOUSUARIO (CODIGOAPIINTEGRACAOUSUARIO, CODIGOAPIINTEGRACAO, "
      "CODIGOCOMUNICACAO, CODIGOUSUARIO, DATAEXPIRACAO) VALUES (4, 1, 'ABCD1234', 9, "
      "'2021-02-03 04:05:06.000')");
  TApiIntegracaoUsuario registro(acesso_);
  const auto ultimo = registro.obterUltimo();
  ASSERT_TRUE(ultimo.has_value());
  EXPECT_EQ(ultimo->CodigoComunicacao, "ABCD1234");
  EXPECT_EQ(ultimo->DataExpiracao, (LocalDateTime{2021, 2, 3, 4, 5, 6, 0}));
  const auto porUsuario = TApiIntegracaoUsuarioRepositorio(registro.ConexaoBancoDados(), acesso_)
                              .obterPorCodigoUsuario(9);
  ASSERT_TRUE(porUsuario.has_value());
  EXPECT_EQ(porUsuario->CodigoApiIntegracaoUsurio, 4);
  EXPECT_EQ(porUsuario->DataExpiracao, (LocalDateTime{2021, 2, 3, 4, 5, 6, 0}));
}

TEST_F(ApiIntegracaoTest, AnExpiryThatIsNoDateTimeFailsTheRead) {
  // The column is plain text and accepts any string, so a bad expiry surfaces only when the record
  // is read, as an exception and not as an absent record.
  banco_.Executar(
      "INSERT INTO APIINTEGRACAOUSUARIO (CODIGOAPIINTEGRACAOUSUARIO, DATAEXPIRACAO) VALUES (1, "
      "'amanhã')");
  TApiIntegracaoUsuario registro(acesso_);
  EXPECT_THROW(registro.obterUltimo(), ErroRecordSet);
}

// The password comes back as typed whether it was stored protected or, by an earlier release,
// in plain text, and whatever characters it holds.
TEST_F(ApiIntegracaoTest, PasswordIsReadBackAsTyped) {
  EXPECT_FALSE(TApiIntegracao::obterPorCodigo(acesso_, 1).has_value());
  const std::string senhas[] = {"segredo", "a'b\"c; DROP TABLE APIINTEGRACAO; --", "SELECT *"};
  for (const std::string& senha : senhas) {
    for (const bool protegida : {true, false}) {
      banco_.Executar("DELETE FROM APIINTEGRACAO");
      GravarSenha(protegida ? protecao_.Proteger(senha) : senha);
      const auto login = TApiIntegracao::obterPorCodigo(acesso_, 1);
      ASSERT_TRUE(login.has_value());
      EXPECT_EQ(login->Senha, senha);
      EXPECT_EQ(login->Usuario, "api");
      EXPECT_EQ(login->Email, "loja@exemplo.com");
      EXPECT_EQ(login->CodigoApiIntegracao, 1);
      EXPECT_FALSE(TApiIntegracao::obterPorCodigo(acesso_, 2).has_value());
    }
  }
  // Each pass deletes and inserts one row, so one remains. The count also needs the table to
  // exist, which it would not if the second password had run as SQL.
  EXPECT_EQ(Contar("APIINTEGRACAO"), 1);
}

TEST_F(ApiIntegracaoTest, ACodeWithQuotesAndSqlRoundTripsVerbatim) {
  // Pasted into the insert text, the first quote would close the literal and the DELETE would
  // follow as a statement of its own. The single row counted at the end shows that it stayed data.
  const std::string codigo = "x'); DELETE FROM APIINTEGRACAOUSUARIO; --\"";
  TApiIntegracaoUsuario registro(acesso_);
  registro.incluir(NovoRegistro(codigo, {2030, 1, 1, 0, 0, 0, 0}));
  const auto ultimo = registro.obterUltimo();
  ASSERT_TRUE(ultimo.has_value());
  EXPECT_EQ(ultimo->CodigoComunicacao, codigo);
  EXPECT_EQ(Contar("APIINTEGRACAOUSUARIO"), 1);
}

TEST_F(ApiIntegracaoTest, AFailedWriteLeavesTheTableAsItWas) {
  TApiIntegracaoUsuario registro(acesso_);
  banco_.IniciarTransacao();  // another writer holds the file
  // The failure is not thrown: `incluir` returns normally and the reason is found only in the
  // connection's message, so a caller that needs to know must read it.
  registro.incluir(NovoRegistro("abc", {2030, 1, 1, 0, 0, 0, 0}));
  EXPECT_NE(registro.ConexaoBancoDados().GetMensagemErro().find("locked"), std::string::npos);
  // Releases the lock before counting; zero rows then means that the refused insert was not
  // applied later either.
  banco_.Desfazer();
  EXPECT_EQ(Contar("APIINTEGRACAOUSUARIO"), 0);
}

}  // namespace
}  // namespace kelmora::store
