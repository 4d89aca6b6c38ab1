/*
 * Holds the SQL that reads and writes the credential records and maps rows to objects. Each method
 * sets the statement, adds its parameters by name and runs it on the wrapper it was given, which
 * forgets both afterwards, so one repository can serve several calls. Secrets pass through
 * Protegido on the way to the table and through TextoDesprotegido on the way back. Write results
 * are not passed on to the caller.
 */
#include "store/api_integracao_repositorio.h"

namespace kelmora::store {

namespace {

// Widens the value to the 64-bit integer form, which AbrirConexao binds as LargeInt.
FieldValue Inteiro(int valor) {
  return FieldValue(static_cast<std::int64_t>(valor));
}

// The protected form of a secret, or nothing when this machine cannot protect it: then the
// write is skipped rather than the secret stored in plain text.
std::optional<std::string> Protegido(const platform::DataProtection& protecao,
                                     const std::string& texto) {
  // Only ErroProtecao is turned into "nothing"; any other exception still reaches the caller.
  try {
    return protecao.Proteger(texto);
  } catch (const platform::ErroProtecao&) {
    return std::nullopt;
  }
}

}  // namespace

std::string TextoDesprotegido(const platform::DataProtection& protecao, const std::string& valor) {
  // The test is whether a result is present, not whether it has text, so a secret that unprotects
  // to an empty text comes back empty instead of in its stored form.
  if (auto texto = protecao.Desproteger(valor)) return *texto;
  return valor;
}

TApiIntegracaoRepositorio::TApiIntegracaoRepositorio(TBancoDados& conexaoBancoDados,
                                                     const platform::DataProtection& protecao)
    : conexaoBancoDados_(conexaoBancoDados), protecao_(protecao) {}

std::optional<TApiIntegracao> TApiIntegracaoRepositorio::obterPorCodigo(int codigo) {
  conexaoBancoDados_.SetSQL(std::string("SELECT CODIGOAPIINTEGRACAO, USUARIO, SENHA, EMAIL  ") +
                            "FROM APIINTEGRACAO  " +
                            "WHERE CODIGOAPIINTEGRACAO = :CODIGOAPIINTEGRACAO ");
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOAPIINTEGRACAO", Inteiro(codigo));
  const RecordSet linhas = conexaoBancoDados_.GetListaDados();
  if (linhas.Vazio()) return std::nullopt;
  TApiIntegracao registro;
  // The names passed here differ in case from the selected columns, so these reads rely on
  // RecordSet finding fields without regard to case.
  registro.CodigoApiIntegracao = linhas.Inteiro("CodigoApiIntegracao");
  registro.Usuario = linhas.Texto("Usuario");
  registro.Senha = TextoDesprotegido(protecao_, linhas.Texto("Senha"));
  registro.Email = linhas.Texto("Email");
  return registro;
}

TApiIntegracaoUsuarioRepositorio::TApiIntegracaoUsuarioRepositorio(TBancoDados& conexaoBancoDados,
                                                                   const AcessoCredenciais& acesso)
    : conexaoBancoDados_(conexaoBancoDados), acesso_(acesso) {}

std::optional<TApiIntegracaoUsuario> TApiIntegracaoUsuarioRepositorio::obterUltimo() {
  // The substr calls, which count from 1, turn a stored "2024-03-05 14:07:09" into "05/03/2024
  // 14:07:09", the form DataHora gets here. The "/" and " " literals rely on SetSQL changing
  // double quotes to single ones. SQLite sorts NULL below every value, so the descending order
  // puts rows without a stamp last. There is no LIMIT: all rows are fetched and the first is used.
  conexaoBancoDados_.SetSQL(
      std::string("SELECT ") + "    CODIGOAPIINTEGRACAOUSUARIO, " + "    CODIGOAPIINTEGRACAO, " +
      "    CODIGOCOMUNICACAO, " + "    CODIGOUSUARIO, " +
      "    substr(DATAEXPIRACAO, 9,2)||\"/\"||substr(DATAEXPIRACAO, 6,2)||\"/\"||"
      "substr(DATAEXPIRACAO, 1,4)||\" \"||substr(DATAEXPIRACAO, 12,8) as DATAEXPIRACAO, " +
      "    CODIGOEMPRESA " + "FROM APIINTEGRACAOUSUARIO " + "ORDER BY DATAMODIFICACAO DESC ");
  const RecordSet linhas = conexaoBancoDados_.GetListaDados();
  // GetListaDados also returns an empty set on an error, so a failed read looks the same as an
  // empty table.
  if (linhas.Vazio()) return std::nullopt;
  // The record copies the access data and opens a wrapper of its own, so it does not depend on
  // this repository or its connection after the return.
  TApiIntegracaoUsuario registro(acesso_);
  registro.CodigoApiIntegracaoUsurio = linhas.Inteiro("CodigoApiIntegracaoUsuario");
  registro.ApiIntegracao = TApiIntegracao(linhas.Inteiro("CodigoApiIntegracao"));
  registro.CodigoComunicacao =
      TextoDesprotegido(acesso_.protecao, linhas.Texto("CodigoComunicacao"));
  registro.CodigoUsuario = linhas.Inteiro("CodigoUsuario");
  registro.DataExpiracao = linhas.DataHora("DataExpiracao");
  registro.CodigoEmpresa = linhas.Inteiro("CodigoEmpresa");
  // Set without comparing DataExpiracao with the clock: here it says only that a row was found.
  registro.Mensagem = kMensagemOk;
  return registro;
}

// Stores a new row under a key the statement itself works out. `registro` is const and the key is
// not handed back, so a later alterar needs the key from a read.
void TApiIntegracaoUsuarioRepositorio::incluir(const TApiIntegracaoUsuario& registro) {
  // The secret is protected before the wrapper is touched. Returning after AddParametro would
  // leave parameters behind for the next statement.
  const auto codigo = Protegido(acesso_.protecao, registro.CodigoComunicacao);
  if (!codigo) return;
  // The key is the highest one plus 1: an empty table gives 1 through COALESCE, and keys 1, 2 and
  // 7 give 8.
  conexaoBancoDados_.SetSQL(
      std::string("INSERT INTO APIINTEGRACAOUSUARIO (CODIGOAPIINTEGRACAOUSUARIO, "
                  "CODIGOAPIINTEGRACAO, CODIGOUSUARIO, CODIGOCOMUNICACAO, DATAEXPIRACAO, "
                  "CODIGOEMPRESA) ") +
      "VALUES ((SELECT COALESCE(MAX(CODIGOAPIINTEGRACAOUSUARIO), 0) + 1 " +
      "         FROM APIINTEGRACAOUSUARIO), :CODIGOAPIINTEGRACAO, :CODIGOUSUARIO, "
      ":CODIGOCOMUNICACAO, :DATAEXPIRACAO, :CODIGOEMPRESA) ");
  // Parameters are matched by name, so their order here need not follow the VALUES list.
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOAPIINTEGRACAO",
                                  Inteiro(registro.ApiIntegracao.CodigoApiIntegracao));
  conexaoBancoDados_.AddParametro(TTipoParametro::Texto, "CODIGOCOMUNICACAO", *codigo);
  conexaoBancoDados_.AddParametro(TTipoParametro::DataHora, "DATAEXPIRACAO",
                                  registro.DataExpiracao);
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOUSUARIO",
                                  Inteiro(registro.CodigoUsuario));
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOEMPRESA",
                                  Inteiro(registro.CodigoEmpresa));
  // The result is dropped; on failure the wrapper has rolled back and keeps the error text until
  // its next statement.
  conexaoBancoDados_.Executar();
}

// Changes the row whose key is in `registro`; CODIGOUSUARIO and CODIGOEMPRESA keep their stored
// values. A key that matches no row changes nothing and is not an error for SQLite.
void TApiIntegracaoUsuarioRepositorio::alterar(const TApiIntegracaoUsuario& registro) {
  const auto codigo = Protegido(acesso_.protecao, registro.CodigoComunicacao);
  if (!codigo) return;
  // CURRENT_TIMESTAMP is UTC in SQLite, unlike the local-time expiry. Its year-first text sorts in
  // time order, which is what obterUltimo needs to find the latest row.
  conexaoBancoDados_.SetSQL(std::string("UPDATE APIINTEGRACAOUSUARIO ") +
                            "SET CODIGOAPIINTEGRACAO = :CODIGOAPIINTEGRACAO, " +
                            "    CODIGOCOMUNICACAO = :CODIGOCOMUNICACAO, " +
                            "    DATAEXPIRACAO = :DATAEXPIRACAO, " +
                            "    DATAMODIFICACAO = CURRENT_TIMESTAMP " +
                            "WHERE CODIGOAPIINTEGRACAOUSUARIO = :CODIGOAPIINTEGRACAOUSUARIO ");
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOAPIINTEGRACAO",
                                  Inteiro(registro.ApiIntegracao.CodigoApiIntegracao));
  conexaoBancoDados_.AddParametro(TTipoParametro::Texto, "CODIGOCOMUNICACAO", *codigo);
  conexaoBancoDados_.AddParametro(TTipoParametro::DataHora, "DATAEXPIRACAO",
                                  registro.DataExpiracao);
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOAPIINTEGRACAOUSUARIO",
                                  Inteiro(registro.CodigoApiIntegracaoUsurio));
  conexaoBancoDados_.Executar();
}

// Expects one row per user: the query asks for no order and only the first row is used.
// CodigoEmpresa stays 0 in the result, so a record from here is not complete enough to pass to
// incluir.
std::optional<TApiIntegracaoUsuario> TApiIntegracaoUsuarioRepositorio::obterPorCodigoUsuario(
    int codigoUsuario) {
  conexaoBancoDados_.SetSQL(
      std::string("SELECT ") + "    CODIGOAPIINTEGRACAOUSUARIO, " + "    CODIGOAPIINTEGRACAO, " +
      "    CODIGOCOMUNICACAO, " + "    CODIGOUSUARIO, " + "    DATAEXPIRACAO " +
      "FROM APIINTEGRACAOUSUARIO " + "WHERE CODIGOUSUARIO = :CODIGOUSUARIO; ");
  conexaoBancoDados_.AddParametro(TTipoParametro::Inteiro, "CODIGOUSUARIO", Inteiro(codigoUsuario));
  const RecordSet linhas = conexaoBancoDados_.GetListaDados();
  if (linhas.Vazio()) return std::nullopt;
  TApiIntegracaoUsuario registro(acesso_);
  registro.CodigoApiIntegracaoUsurio = linhas.Inteiro("CodigoApiIntegracaoUsuario");
  registro.ApiIntegracao = TApiIntegracao(linhas.Inteiro("CodigoApiIntegracao"));
  registro.CodigoComunicacao =
      TextoDesprotegido(acesso_.protecao, linhas.Texto("CodigoComunicacao"));
  registro.CodigoUsuario = linhas.Inteiro("CodigoUsuario");
  registro.DataExpiracao = linhas.DataHora("DataExpiracao");
  registro.Mensagem = kMensagemOk;
  return registro;
}

}  // namespace kelmora::store
