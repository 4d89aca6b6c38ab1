#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "store/conexao_sqlite.h"
#include "store/field_value.h"
#include "store/record_set.h"

// TBancoDados: runs one parameterised statement at a time on a connection of its own and
// turns every failure into a false result or an empty record set plus a kept error text;
// nothing it does throws. By default each statement is its own transaction and the connection
// is opened for the statement and closed right after it, so an instance can live long without
// holding the file. After IniciarTransacao the caller manages the transaction for the rest of
// the instance's life and the connection stays open until it ends.
//
//   TBancoDados banco(arquivo, relogio, cronometro);
//   banco.SetSQL("SELECT USUARIO FROM APIINTEGRACAO WHERE CODIGOAPIINTEGRACAO = :CODIGO");
//   banco.AddParametro(TTipoParametro::Inteiro, "CODIGO", FieldValue(std::int64_t{1}));
//   RecordSet linhas = banco.GetListaDados();   // no fields and no rows when nothing came
//
// SetSQL turns every double quote of the text into a single quote, so statements written with
// "" text literals reach SQLite as '' literals; values always go in as parameters. The
// connection only opens an existing file: creating the file and its tables is the main
// connection's job, and a wrapper that created an empty file would hide that a first start is
// due.
namespace kelmora::store {

// The parameter kinds the system binds. A Blob parameter takes the bytes of the value's text.
enum class TTipoParametro { Inteiro, Texto, DataHora, Blob };

struct TParametro {
  TTipoParametro tipo;
  std::string nome;
  FieldValue valor;
};
using TListaParametros = std::vector<TParametro>;

// A monotonic millisecond count for timing statements; tests pass one they drive.
class Cronometro {
 public:
  virtual ~Cronometro() = default;
  virtual std::int64_t Milissegundos() const = 0;
};

class CronometroDoSistema final : public Cronometro {
 public:
  std::int64_t Milissegundos() const override;
};

class TBancoDados {
 public:
  TBancoDados(std::filesystem::path arquivo, const platform::Clock& relogio,
              const Cronometro& cronometro,
              std::chrono::milliseconds esperaOcupado = kEsperaOcupadoPadrao);
  virtual ~TBancoDados();
  TBancoDados(const TBancoDados&) = delete;
  TBancoDados& operator=(const TBancoDados&) = delete;

  void SetSQL(std::string_view sql);
  void SetParametros(TListaParametros listaParametros);
  void AddParametro(TTipoParametro tipo, std::string nome, FieldValue valor);

  // Runs the statement (it returns no rows); true when it ran and, in the default mode, its
  // transaction committed. On false the statement's effects are rolled back.
  bool Executar();
  // The query's rows, positioned on the first; a set without fields or rows when it failed
  // or found nothing.
  RecordSet GetListaDados();

  const std::string& GetMensagemErro() const { return mensagemErro_; }
  // Seconds the last statement took.
  double GetTempoExecucao() const { return tempoExecucao_ / 1000.0; }
  std::int32_t GetTotalLinhasAfetadas() const { return totalLinhasAfetadas_; }

  void IniciarTransacao();
  void EncerrarTransacao();
  void CancelarTransacao();

  // "ConexaoLocal" and the creation time as DDMMYYhhmmss; for diagnostics only.
  const std::string& NomeConexao() const { return nomeConexao_; }

 private:
  void Conectar();
  void LiberarConexao() noexcept;
  std::optional<ComandoSql> AbrirConexao();
  bool FecharConexao(std::int64_t linhasAfetadas);
  void TratarErro(std::string_view mensagem);
  std::string GerarCarimbo() const;

  std::filesystem::path arquivo_;
  const platform::Clock& relogio_;
  const Cronometro& cronometro_;
  std::chrono::milliseconds espera_;
  std::string nomeConexao_;
  std::unique_ptr<ConexaoSqlite> conexao_;

  std::string comandoSQL_;
  TListaParametros parametros_;
  bool controlarTransacao_ = true;
  std::string mensagemErro_;
  std::int32_t tempoExecucao_ = 0;
  std::int32_t totalLinhasAfetadas_ = 0;
};

}  // namespace kelmora::store
