/*
 * Runs one SQL statement per call. SetSQL and the parameter methods collect it, AbrirConexao
 * connects, begins the transaction and binds the values, and FecharConexao commits, closes and
 * discards the statement. Database errors end in TratarErro, which rolls back and keeps the
 * message. The flag controlarTransacao_ decides who owns the transaction: while true, each
 * Executar has its own, and IniciarTransacao turns it off for the rest of the instance's life.
 */
#include "store/banco_dados.h"

#include <algorithm>
#include <limits>

#include "platform/regional_formats.h"

namespace kelmora::store {

std::int64_t CronometroDoSistema::Milissegundos() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// GerarCarimbo reads relogio_ while nomeConexao_ is being initialised, so relogio_ must stay
// declared before it in the class.
TBancoDados::TBancoDados(std::filesystem::path arquivo, const platform::Clock& relogio,
                         const Cronometro& cronometro, std::chrono::milliseconds esperaOcupado)
    : arquivo_(std::move(arquivo)),
      relogio_(relogio),
      cronometro_(cronometro),
      espera_(esperaOcupado),
      nomeConexao_("ConexaoLocal" + GerarCarimbo()) {}

TBancoDados::~TBancoDados() {
  LiberarConexao();
}

// For example, 5 March 2024 at 14:07:09 gives "050324140709".
std::string TBancoDados::GerarCarimbo() const {
  const platform::LocalDateTime agora = relogio_.Agora();
  return platform::DoisDigitos(agora.dia) + platform::DoisDigitos(agora.mes) +
         platform::DoisDigitos(agora.ano % 100) + platform::DoisDigitos(agora.hora) +
         platform::DoisDigitos(agora.minuto) + platform::DoisDigitos(agora.segundo);
}

void TBancoDados::SetSQL(std::string_view sql) {
  comandoSQL_.assign(sql);
  // This reaches every double quote, so a quoted column or table name would become a text literal;
  // names must be written bare.
  std::replace(comandoSQL_.begin(), comandoSQL_.end(), '"', '\'');
}

// Replaces whatever was collected, so AddParametro calls made before it are lost.
void TBancoDados::SetParametros(TListaParametros listaParametros) {
  parametros_ = std::move(listaParametros);
}

void TBancoDados::AddParametro(TTipoParametro tipo, std::string nome, FieldValue valor) {
  parametros_.push_back({tipo, std::move(nome), std::move(valor)});
}

void TBancoDados::Conectar() {
  // Under a caller's transaction the connection is still open and must be reused, since the
  // transaction lives on it.
  if (!conexao_) {
    conexao_ =
        std::make_unique<ConexaoSqlite>(arquivo_, ConexaoSqlite::Modo::AbrirExistente, espera_);
  }
}

void TBancoDados::LiberarConexao() noexcept {
  // The connection rolls back whatever transaction is still open as it closes.
  conexao_.reset();
}

// The rollback covers the whole open transaction: under IniciarTransacao, one failed statement
// also undoes the earlier ones.
void TBancoDados::TratarErro(std::string_view mensagem) {
  CancelarTransacao();
  mensagemErro_.assign(mensagem);
}

std::optional<ComandoSql> TBancoDados::AbrirConexao() {
  mensagemErro_.clear();
  totalLinhasAfetadas_ = 0;
  tempoExecucao_ = 0;
  try {
    Conectar();
    if (controlarTransacao_ && !conexao_->EmTransacao()) conexao_->Executar("BEGIN");
    ComandoSql comando(*conexao_, comandoSQL_);
    for (const TParametro& parametro : parametros_) {
      const auto indice = comando.ProcurarParametro(parametro.nome);
      // A parameter the statement does not mention is skipped without an error.
      if (!indice) continue;
      switch (parametro.tipo) {
        case TTipoParametro::Inteiro:
          comando.Vincular(*indice, Converter(parametro.valor, TipoCampo::LargeInt));
          break;
        case TTipoParametro::Texto:
          comando.Vincular(*indice, Converter(parametro.valor, TipoCampo::String));
          break;
        case TTipoParametro::DataHora:
          comando.Vincular(*indice, Converter(parametro.valor, TipoCampo::DateTime));
          break;
        case TTipoParametro::Blob:
          // The bytes of the value's text; a value without a text form goes in as it is.
          try {
            comando.VincularBlob(parametro.nome, ComoTexto(parametro.valor));
          } catch (const ErroRecordSet&) {
            comando.Vincular(*indice, parametro.valor);
          }
          break;
      }
    }
    return comando;
  } catch (const std::exception& e) {
    TratarErro(e.what());
    return std::nullopt;
  }
}

bool TBancoDados::FecharConexao(std::int64_t linhasAfetadas) {
  bool fechou = true;
  // The count is capped to fit 32 bits: 3,000,000,000 rows would be kept as 2,147,483,647.
  totalLinhasAfetadas_ = static_cast<std::int32_t>(
      std::min<std::int64_t>(linhasAfetadas, std::numeric_limits<std::int32_t>::max()));
  if (controlarTransacao_) {
    try {
      // After an error the rollback has already ended the transaction, so there is nothing to
      // commit here.
      if (conexao_ && conexao_->EmTransacao()) conexao_->Executar("COMMIT");
    } catch (const std::exception& e) {
      TratarErro(e.what());
      fechou = false;
    }
    LiberarConexao();
  }
  // The statement and its parameters are used up whatever happened.
  parametros_.clear();
  comandoSQL_.clear();
  return fechou;
}

bool TBancoDados::Executar() {
  const std::int64_t inicio = cronometro_.Milissegundos();
  bool executou = false;
  std::int64_t linhas = 0;
  // The statement lives only inside this block, so it is gone before FecharConexao commits and
  // closes its connection.
  if (std::optional<ComandoSql> comando = AbrirConexao()) {
    try {
      linhas = comando->Executar();
      executou = true;
    } catch (const std::exception& e) {
      TratarErro(e.what());
    }
  }
  // A commit that fails rolls the statement back: that is a failure too, not a success.
  const bool fechou = FecharConexao(linhas);
  // Taken after the close, so the time includes connecting, binding and the commit.
  tempoExecucao_ = static_cast<std::int32_t>(cronometro_.Milissegundos() - inicio);
  return executou && fechou;
}

RecordSet TBancoDados::GetListaDados() {
  const std::int64_t inicio = cronometro_.Milissegundos();
  RecordSet resultado;
  // A query starts no transaction of its own.
  const bool controlar = controlarTransacao_;
  controlarTransacao_ = false;
  std::optional<ComandoSql> comando = AbrirConexao();
  // Restored before FecharConexao, which reads the flag to decide whether to close; left false,
  // the connection would stay open in the default mode.
  controlarTransacao_ = controlar;
  if (comando) {
    try {
      RecordSet linhas = comando->Abrir();
      // A result without rows is not taken over, so the caller gets a set without fields too.
      if (linhas.Quantidade() > 0) resultado = std::move(linhas);
    } catch (const std::exception& e) {
      TratarErro(e.what());
    }
  }
  // The statement has to be released before FecharConexao can close the connection it was prepared
  // on.
  comando.reset();
  FecharConexao(0);
  tempoExecucao_ = static_cast<std::int32_t>(cronometro_.Milissegundos() - inicio);
  return resultado;
}

// Must not be called while a transaction is open: SQLite refuses a nested BEGIN, and TratarErro
// would then roll back the open one.
void TBancoDados::IniciarTransacao() {
  controlarTransacao_ = false;
  try {
    Conectar();
    conexao_->Executar("BEGIN");
  } catch (const std::exception& e) {
    TratarErro(e.what());
  }
}

// Does nothing without an open transaction. A failed commit is rolled back and shows only in
// GetMensagemErro; the connection stays open either way.
void TBancoDados::EncerrarTransacao() {
  try {
    if (conexao_ && conexao_->EmTransacao()) conexao_->Executar("COMMIT");
  } catch (const std::exception& e) {
    TratarErro(e.what());
  }
}

void TBancoDados::CancelarTransacao() {
  try {
    if (conexao_ && conexao_->EmTransacao()) conexao_->Executar("ROLLBACK");
  } catch (...) {
    // Closing the connection ends the transaction in any case.
  }
}

}  // namespace kelmora::store
