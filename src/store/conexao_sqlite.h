#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/field_value.h"
#include "store/record_set.h"

struct sqlite3;
struct sqlite3_stmt;

// The SQLite connection and prepared statement every database access of the system goes
// through. Each connection turns double-quoted text literals on explicitly (the system's SQL
// writes "" and "A" as texts, and SQLite may be built without that) and waits up to its busy
// time-out when the other connection to the file holds a lock. The file keeps SQLite's normal
// locking and rollback journal, so any release can open it.
namespace kelmora::store {

// A failed connection or statement. Its text is SQLite's message followed by where it
// happened: the file and the start of the statement. Danificado(): SQLite found the file
// damaged ("file is not a database", "database disk image is malformed"), which no retry
// mends.
class ErroBanco : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ErroBanco(const std::string& mensagem, bool danificado)
      : std::runtime_error(mensagem), danificado_(danificado) {}
  bool Danificado() const { return danificado_; }

 private:
  bool danificado_ = false;
};

// How long a statement waits for the other connection's lock before it fails with "database
// is locked". Both connections of the process live on the one engine thread, so they never
// wait on each other; what they may wait on is another process on the same file (a second
// instance, a technician's sqlite3 shell). Five seconds outlasts a whole merge of a large
// download on a slow disk, and stays far below the shortest polling interval (30 s), so a tick
// that meets a stuck lock still reports it in time.
inline constexpr std::chrono::milliseconds kEsperaOcupadoPadrao{5000};

class ConexaoSqlite {
 public:
  // SomenteLeitura opens an existing file without ever writing to it or beside it (a backup
  // being checked).
  enum class Modo { AbrirExistente, CriarSeFaltar, SomenteLeitura };

  // Opens the file; throws ErroBanco when it cannot be opened or is not a database.
  ConexaoSqlite(std::filesystem::path arquivo, Modo modo,
                std::chrono::milliseconds esperaOcupado = kEsperaOcupadoPadrao);
  ~ConexaoSqlite();
  ConexaoSqlite(const ConexaoSqlite&) = delete;
  ConexaoSqlite& operator=(const ConexaoSqlite&) = delete;

  // Runs statements that take no parameters (BEGIN, COMMIT, ...); throws ErroBanco.
  void Executar(std::string_view sql);
  bool EmTransacao() const;
  // Rows changed by every INSERT, UPDATE and DELETE since the connection opened.
  std::int64_t TotalDeAlteracoes() const;
  const std::filesystem::path& Arquivo() const { return arquivo_; }

  // SQLite's last message with the place: "<message> [Banco.sqlite: <start of sql>]".
  std::string Mensagem(std::string_view sql) const;
  // The error of SQLite's last failure on this connection, as Mensagem words it; one that says
  // the file is damaged is remembered (Dano).
  ErroBanco Erro(std::string_view sql);
  // The first failure since the connection opened that found the file damaged: the steps that
  // catch their own errors go on after one, and the engine asks this after them.
  const std::optional<std::string>& Dano() const { return dano_; }

  // SQLite's quick check of the whole file: nothing when it is sound, else its first
  // complaint. `parar` set from another thread interrupts it (ErroBanco). Reads every page: on
  // a large store it takes seconds.
  std::optional<std::string> ProblemaDeIntegridade(const std::atomic<bool>* parar = nullptr);
  // SQLite's full check (integrity_check): nothing when the file is sound, else its complaints,
  // at most `limite` of them. Besides what the quick check reads it compares every index with
  // its table, which is the only way to see an index that lost rows (the queries that use it
  // miss them): about twice the quick check's time. `parar` as above.
  std::vector<std::string> ProblemasDeIntegridade(int limite,
                                                  const std::atomic<bool>* parar = nullptr);
  // Rebuilds the named indexes from their tables (REINDEX), all in one transaction. Throws
  // ErroBanco when a name is not an index of the file, when a transaction is open on the
  // connection, or when SQLite fails (nothing changed then); `parar` interrupts it likewise.
  void ReconstruirIndices(const std::vector<std::string>& indices,
                          const std::atomic<bool>* parar = nullptr);
  // Drops the pages this connection keeps in memory, so that the next statement reads them
  // from the file again (and sees what happened to it meanwhile).
  void EsquecerPaginas();

  sqlite3* Bruto() const { return banco_; }

  // Statements already prepared on this connection, kept by their text after use (reset, no
  // values bound) so that the next ComandoSql with the same text skips the preparation: the
  // print cycles run the same few queries for every ticket. The connection finalizes them
  // when it closes.
  class Preparados;
  const std::shared_ptr<Preparados>& Guardados() const { return guardados_; }

 private:
  std::filesystem::path arquivo_;
  sqlite3* banco_ = nullptr;
  std::shared_ptr<Preparados> guardados_;
  std::optional<std::string> dano_;
};

// One prepared statement, reusable: bind, run, bind again. Parameters are named with a
// colon (":CODIGOCOMANDA") and bound by name without regard to case; a name that appears
// twice, in any case, is bound once. Running it with a parameter still unbound fails, so a
// forgotten value never reaches the file as null.
class ComandoSql {
 public:
  ComandoSql(ConexaoSqlite& conexao, std::string_view sql);
  ~ComandoSql();
  ComandoSql(ComandoSql&& outro) noexcept;
  ComandoSql& operator=(ComandoSql&&) = delete;
  ComandoSql(const ComandoSql&) = delete;
  ComandoSql& operator=(const ComandoSql&) = delete;

  // Distinct parameter names, upper case, without the colon, in order of first appearance.
  const std::vector<std::string>& Parametros() const { return nomes_; }
  std::optional<std::size_t> ProcurarParametro(std::string_view nome) const;

  // null binds NULL, a flag 1 or 0, a date-time its database text "YYYY-MM-DD HH:MM:SS".
  void Vincular(std::size_t parametro, const FieldValue& valor);
  // Throws ErroBanco when the statement has no such parameter.
  void Vincular(std::string_view nome, const FieldValue& valor);
  void VincularBlob(std::string_view nome, std::string_view bytes);
  void LimparVinculos();

  // Runs the statement to its end; the rows it changed (0 for a statement that changes none).
  std::int64_t Executar();
  // Runs a query; its rows in a record set whose fields are the columns (see the .cpp for how
  // column types are chosen).
  RecordSet Abrir();
  // The first column of the first row (a count, changes()); null when there is no row.
  FieldValue PrimeiroValor();

  const std::string& Texto() const { return sql_; }

 private:
  void ExigirVinculos() const;
  [[noreturn]] void Falhar() const;

  ConexaoSqlite* conexao_;
  // Where the statement goes back after use; gone when the connection closed first.
  std::weak_ptr<ConexaoSqlite::Preparados> guardados_;
  std::string sql_;
  sqlite3_stmt* comando_ = nullptr;
  std::vector<std::string> nomes_;
  std::vector<std::vector<int>> posicoes_;  // SQLite's parameter numbers per name
  std::vector<bool> vinculado_;
};

}  // namespace kelmora::store
