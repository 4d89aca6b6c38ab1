/*
 * Wraps one SQLite connection and its prepared statements, turning failures into ErroBanco and
 * result rows into FieldValue and RecordSet. Opening reads the schema at once; after that, SQL
 * runs either directly through the connection or as a ComandoSql, which takes a compiled statement
 * from the connection's store or prepares one, groups its parameters by name, requires a value for
 * each, runs, resets and finally gives the statement back. The store is shared by the connection
 * and watched weakly by its commands, so a command that outlives the connection can still release
 * its statement. SQLite errors are read from the connection's last failed call, so each is
 * captured before another call can replace it.
 */
#include "store/conexao_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

#include "platform/texto_de_data_hora.h"

namespace kelmora::store {

namespace {

// Changes ASCII letters alone and ignores the locale, so the bytes of accented UTF-8 characters
// pass through as they are. SQLite's own keyword and type matching is ASCII-only too.
std::string Maiusculas(std::string_view texto) {
  std::string saida(texto);
  for (char& c : saida) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return saida;
}

// The start of a statement, on one line, to say where an error happened.
std::string Inicio(std::string_view sql) {
  std::string texto;
  for (char c : sql) {
    // The limit is tested before a character is added: 70 characters come out whole, and a 71st,
    // even a blank one, ends the text with "..." (73 in all).
    if (texto.size() >= 70) {
      texto += "...";
      break;
    }
    const bool branco = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    // A run of blanks becomes one space and leading blanks vanish: "\n select  *\n from t" gives
    // "select * from t".
    if (branco && (texto.empty() || texto.back() == ' ')) continue;
    texto += branco ? ' ' : c;
  }
  while (!texto.empty() && texto.back() == ' ')
    texto.pop_back();
  return texto;
}

// A semicolon counts as blank, so "select 1; ;" is still one statement. A comment after the
// semicolon does not, and makes the text count as more than one.
bool SoBrancos(const char* texto) {
  for (; *texto != '\0'; ++texto) {
    if (*texto != ' ' && *texto != '\r' && *texto != '\n' && *texto != '\t' && *texto != ';') {
      return false;
    }
  }
  return true;
}

// Text and blobs both come back as std::string. The length comes from SQLite, not from a
// terminator, so zero bytes inside a value survive; a zero-length blob has a null pointer and
// becomes an empty string.
FieldValue LerColuna(sqlite3_stmt* comando, int coluna) {
  switch (sqlite3_column_type(comando, coluna)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(comando, coluna));
    case SQLITE_FLOAT:
      return sqlite3_column_double(comando, coluna);
    case SQLITE_NULL:
      return FieldValue();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(comando, coluna));
      const int tamanho = sqlite3_column_bytes(comando, coluna);
      return std::string(bytes == nullptr ? "" : bytes, static_cast<std::size_t>(tamanho));
    }
  }
}

bool Contem(const std::string& texto, const char* parte) {
  return texto.find(parte) != std::string::npos;
}

// A column's field type: its declared type by SQLite's affinity rules (INT -> LargeInt,
// CHAR/CLOB/TEXT -> String, REAL/FLOA/DOUB -> Float) when every value fits it; otherwise, and
// for expressions without a declared type, the kind of its values (all integers -> LargeInt,
// all numbers -> Float, anything else -> String).
TipoCampo TipoDaColuna(const char* declarado, const std::vector<std::vector<FieldValue>>& linhas,
                       std::size_t coluna) {
  // Nulls say nothing about the type, so both flags stay true for a column without values: a
  // declared INTEGER in an empty result is still LargeInt. With the values 1 and 2.5, inteiros
  // turns false, the declared type is passed over and the column ends as Float.
  bool inteiros = true;
  bool numeros = true;
  for (const auto& linha : linhas) {
    const FieldValue& v = linha[coluna];
    if (EhNulo(v)) continue;
    inteiros = inteiros && std::holds_alternative<std::int64_t>(v);
    numeros =
        numeros && (std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v));
  }
  if (declarado != nullptr) {
    const std::string tipo = Maiusculas(declarado);
    if (Contem(tipo, "INT") && inteiros) return TipoCampo::LargeInt;
    if (Contem(tipo, "CHAR") || Contem(tipo, "CLOB") || Contem(tipo, "TEXT")) {
      return TipoCampo::String;
    }
    if ((Contem(tipo, "REAL") || Contem(tipo, "FLOA") || Contem(tipo, "DOUB")) && numeros) {
      return TipoCampo::Float;
    }
  }
  // Without this test a column holding just nulls, or no rows, would pass as all integers, since
  // nothing cleared the flags.
  bool algum = false;
  for (const auto& linha : linhas)
    algum = algum || !EhNulo(linha[coluna]);
  if (!algum) return TipoCampo::String;
  if (inteiros) return TipoCampo::LargeInt;
  if (numeros) return TipoCampo::Float;
  return TipoCampo::String;
}

// While it lives, `parar` set from another thread interrupts the connection's statements.
class Interrupcao {
 public:
  // SQLite calls the handler about every 1000 steps of its virtual machine, and a nonzero answer
  // ends the running statement with SQLITE_INTERRUPT. The flag must outlive this object. A
  // connection has one handler, so two of these on the same connection would replace each other.
  Interrupcao(sqlite3* banco, const std::atomic<bool>* parar) : banco_(banco) {
    if (parar == nullptr) return;
    sqlite3_progress_handler(
        banco_, 1000,
        [](void* sinal) -> int {
          return static_cast<const std::atomic<bool>*>(sinal)->load() ? 1 : 0;
        },
        const_cast<std::atomic<bool>*>(parar));
  }
  ~Interrupcao() { sqlite3_progress_handler(banco_, 0, nullptr, nullptr); }
  Interrupcao(const Interrupcao&) = delete;
  Interrupcao& operator=(const Interrupcao&) = delete;

 private:
  sqlite3* banco_;
};

// "name" as an identifier of the main database, whatever characters it holds.
std::string IdentificadorNoMain(const std::string& nome) {
  std::string texto = "main.\"";
  for (char c : nome) {
    // A quote inside a quoted identifier is written twice: a"b becomes main."a""b".
    if (c == '"') texto += '"';
    texto += c;
  }
  return texto + '"';
}

}  // namespace

// Keeps compiled statements by their exact SQL text and owns them while they are here. A statement
// in use is out of the map, so two commands with the same text cannot share one: the second finds
// nothing and compiles its own.
class ConexaoSqlite::Preparados {
 public:
  // Enough for every fixed statement of the system; texts built with values in them (lists
  // of codes) are not worth keeping once this is full.
  static constexpr std::size_t kLimite = 64;

  ~Preparados() { FinalizarTodos(); }

  sqlite3_stmt* Retirar(const std::string& sql) {
    const auto it = comandos_.find(sql);
    if (it == comandos_.end()) return nullptr;
    sqlite3_stmt* comando = it->second;
    comandos_.erase(it);
    return comando;
  }

  // Takes the statement back, or finalizes it when one with its text is kept already or the
  // store is full.
  void Devolver(const std::string& sql, sqlite3_stmt* comando) {
    // Resetting ends the run and its locks but keeps the bound values, so those are cleared
    // separately; otherwise the next user of this text would inherit them.
    sqlite3_reset(comando);
    sqlite3_clear_bindings(comando);
    if (comandos_.size() >= kLimite || !comandos_.emplace(sql, comando).second) {
      sqlite3_finalize(comando);
    }
  }

  void FinalizarTodos() noexcept {
    for (auto& [sql, comando] : comandos_)
      sqlite3_finalize(comando);
    comandos_.clear();
  }

 private:
  std::unordered_map<std::string, sqlite3_stmt*> comandos_;
};

ConexaoSqlite::ConexaoSqlite(std::filesystem::path arquivo, Modo modo,
                             std::chrono::milliseconds esperaOcupado)
    : arquivo_(std::move(arquivo)), guardados_(std::make_shared<Preparados>()) {
  // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database. NOMUTEX
  // leaves out SQLite's lock per connection, so two threads must not use the same connection at
  // the same time.
  const int flags = SQLITE_OPEN_NOMUTEX |
                    (modo == Modo::SomenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) |
                    (modo == Modo::CriarSeFaltar ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(arquivo_.string().c_str(), &banco_, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It carries the message, so it is
    // read first, and it must still be closed; it is null when there was no memory for it.
    const std::string mensagem = banco_ != nullptr ? sqlite3_errmsg(banco_) : sqlite3_errstr(rc);
    sqlite3_close_v2(banco_);
    banco_ = nullptr;
    throw ErroBanco(mensagem + " [" + arquivo_.string() + "]");
  }
  sqlite3_extended_result_codes(banco_, 1);
  // Lets a double-quoted word that matches no column be read as a string literal, in queries and
  // in schema statements alike.
  sqlite3_db_config(banco_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
  sqlite3_db_config(banco_, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
  sqlite3_busy_timeout(banco_, static_cast<int>(esperaOcupado.count()));
  // SQLite opens lazily: read the schema now, so a file that is no database (or is damaged
  // at its start) fails here and not in the middle of a later step.
  try {
    Executar("SELECT count(*) FROM sqlite_master");
  } catch (...) {
    // A constructor that throws gets no destructor call, so the handle has to be closed here.
    sqlite3_close_v2(banco_);
    banco_ = nullptr;
    throw;
  }
}

// Kept statements are finalized before the close. If a ComandoSql is still alive, sqlite3_close_v2
// defers the real close until that command finalizes its statement.
ConexaoSqlite::~ConexaoSqlite() {
  if (banco_ == nullptr) return;
  guardados_->FinalizarTodos();
  // A transaction left open by a failed step must not survive as a lock on the file.
  if (sqlite3_get_autocommit(banco_) == 0)
    sqlite3_exec(banco_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(banco_);
}

void ConexaoSqlite::Executar(std::string_view sql) {
  const std::string texto(sql);
  if (sqlite3_exec(banco_, texto.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw Erro(sql);
  }
}

// Call it right after the failed call, as SQLite remembers just the latest error. The mask reduces
// an extended code to its primary one: SQLITE_CORRUPT_INDEX, 779, gives 11, SQLITE_CORRUPT. The
// first damage message stays in dano_ for the life of the connection.
ErroBanco ConexaoSqlite::Erro(std::string_view sql) {
  const int codigo = sqlite3_errcode(banco_) & 0xff;
  const bool danificado = codigo == SQLITE_CORRUPT || codigo == SQLITE_NOTADB;
  ErroBanco erro(Mensagem(sql), danificado);
  if (danificado && !dano_) dano_ = erro.what();
  return erro;
}

// Returns nothing for a sound file and the complaint otherwise. Damage that stops the check itself
// counts as an answer, while a busy file or an interruption is thrown, so a check that did not
// finish is not mistaken for either result.
std::optional<std::string> ConexaoSqlite::ProblemaDeIntegridade(const std::atomic<bool>* parar) {
  const Interrupcao interrupcao(banco_, parar);
  try {
    // Its first complaint is enough to refuse the file; the rest is for a technician's shell.
    const std::string resposta =
        ComoTexto(ComandoSql(*this, "PRAGMA quick_check(1)").PrimeiroValor());
    if (resposta != "ok") return resposta.empty() ? "sem resposta" : resposta;
  } catch (const ErroBanco& e) {
    if (!e.Danificado()) throw;
    return std::string(e.what());
  }
  return std::nullopt;
}

// Steps the statement itself because it wants every row, and keeps the rows already read when
// damage ends the check midway. An empty list means the single row "ok" came back; a limit of 0 or
// less is raised to 1.
std::vector<std::string> ConexaoSqlite::ProblemasDeIntegridade(int limite,
                                                               const std::atomic<bool>* parar) {
  const Interrupcao interrupcao(banco_, parar);
  const std::string sql = "PRAGMA integrity_check(" + std::to_string(std::max(limite, 1)) + ")";
  std::vector<std::string> problemas;
  sqlite3_stmt* comando = nullptr;
  if (sqlite3_prepare_v2(banco_, sql.c_str(), -1, &comando, nullptr) != SQLITE_OK) {
    const ErroBanco erro = Erro(sql);
    if (!erro.Danificado()) throw erro;
    return {erro.what()};
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(comando)) == SQLITE_ROW) {
    const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(comando, 0));
    problemas.emplace_back(texto == nullptr ? "sem resposta" : texto);
  }
  if (rc != SQLITE_DONE) {
    // The error is built before finalizing, which could change what the connection reports, and
    // the statement is finalized before anything is thrown so it does not leak.
    ErroBanco erro = Erro(sql);
    sqlite3_finalize(comando);
    if (!erro.Danificado()) throw erro;
    problemas.emplace_back(erro.what());
    return problemas;
  }
  sqlite3_finalize(comando);
  if (problemas.size() == 1 && problemas[0] == "ok") problemas.clear();
  return problemas;
}

void ConexaoSqlite::ReconstruirIndices(const std::vector<std::string>& indices,
                                       const std::atomic<bool>* parar) {
  if (EmTransacao()) {
    throw ErroBanco("os índices não podem ser reconstruídos no meio de uma transação [" +
                    arquivo_.filename().string() + "]");
  }
  // A name that is not an index would make REINDEX rebuild whatever else bears it (a table's
  // indexes, a collation's), or nothing.
  ComandoSql existe(*this, "select count(*) from sqlite_master where type='index' and name=:N");
  // All names are checked before the write lock is taken, so one unknown name leaves every index
  // untouched. The comparison is case-sensitive. The same statement serves each name because
  // PrimeiroValor resets it.
  for (const std::string& indice : indices) {
    existe.Vincular("N", FieldValue(indice));
    if (ComoInteiro(existe.PrimeiroValor()) != 1) {
      throw ErroBanco("não há índice " + indice + " em " + arquivo_.filename().string());
    }
  }
  const Interrupcao interrupcao(banco_, parar);
  // Stands outside the try: if the lock cannot be had, there is no transaction to roll back. From
  // here the indexes are rebuilt all together or not at all.
  Executar("BEGIN IMMEDIATE");
  try {
    for (const std::string& indice : indices)
      Executar("REINDEX " + IdentificadorNoMain(indice));
    Executar("COMMIT");
  } catch (...) {
    // The result is ignored on purpose: SQLite may have rolled back by itself already, and the
    // error worth reporting is the first one.
    sqlite3_exec(banco_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void ConexaoSqlite::EsquecerPaginas() {
  sqlite3_db_release_memory(banco_);
}

// Asks SQLite instead of keeping a flag, so a rollback that SQLite made on its own after an error
// is seen too.
bool ConexaoSqlite::EmTransacao() const {
  return sqlite3_get_autocommit(banco_) == 0;
}

std::int64_t ConexaoSqlite::TotalDeAlteracoes() const {
  return sqlite3_total_changes64(banco_);
}

// Gives, for example, "no such table: X [Banco.sqlite: select * from X]"; with empty SQL the
// brackets hold the file name alone.
std::string ConexaoSqlite::Mensagem(std::string_view sql) const {
  std::string texto = sqlite3_errmsg(banco_);
  texto += " [" + arquivo_.filename().string();
  if (!sql.empty()) texto += ": " + Inicio(sql);
  return texto + "]";
}

ComandoSql::ComandoSql(ConexaoSqlite& conexao, std::string_view sql)
    : conexao_(&conexao), guardados_(conexao.Guardados()), sql_(sql) {
  // A kept statement skips the preparation and leaves resto null, so the check for a second
  // statement is skipped as well: its text passed that check when it was first compiled.
  comando_ = conexao.Guardados()->Retirar(sql_);
  const char* resto = nullptr;
  if (comando_ == nullptr &&
      sqlite3_prepare_v3(conexao.Bruto(), sql_.c_str(), static_cast<int>(sql_.size()),
                         SQLITE_PREPARE_PERSISTENT, &comando_, &resto) != SQLITE_OK) {
    throw conexao.Erro(sql_);
  }
  // SQLite prepares blank or comment-only text without an error but returns no statement.
  if (comando_ == nullptr)
    throw ErroBanco("comando SQL vazio [" + conexao.Arquivo().filename().string() + "]");
  if (resto != nullptr && !SoBrancos(resto)) {
    sqlite3_finalize(comando_);
    throw ErroBanco("mais de um comando num só texto [" + conexao.Arquivo().filename().string() +
                    ": " + Inicio(sql_) + "]");
  }
  // SQLite tells :Codigo and :CODIGO apart and numbers them 1 and 2; here both fall under CODIGO
  // with positions {1, 2}, so one Vincular fills both. The first character of a name, its prefix,
  // is dropped, and a bare "?" in position 2 is called "?2".
  const int total = sqlite3_bind_parameter_count(comando_);
  for (int i = 1; i <= total; ++i) {
    const char* nome = sqlite3_bind_parameter_name(comando_, i);
    const std::string chave = nome == nullptr ? "?" + std::to_string(i) : Maiusculas(nome + 1);
    const auto existente = ProcurarParametro(chave);
    if (existente) {
      posicoes_[*existente].push_back(i);
    } else {
      nomes_.push_back(chave);
      posicoes_.push_back({i});
    }
  }
  vinculado_.assign(nomes_.size(), false);
}

// The weak pointer tells whether the connection still exists. conexao_ is a plain pointer, so once
// the connection is gone a command may be destroyed but not run.
ComandoSql::~ComandoSql() {
  if (comando_ == nullptr) return;
  if (const auto guardados = guardados_.lock()) {
    guardados->Devolver(sql_, comando_);
  } else {
    sqlite3_finalize(comando_);
  }
}

ComandoSql::ComandoSql(ComandoSql&& outro) noexcept
    : conexao_(outro.conexao_),
      guardados_(std::move(outro.guardados_)),
      sql_(std::move(outro.sql_)),
      comando_(outro.comando_),
      nomes_(std::move(outro.nomes_)),
      posicoes_(std::move(outro.posicoes_)),
      vinculado_(std::move(outro.vinculado_)) {
  // Otherwise both objects would give back or finalize the same statement.
  outro.comando_ = nullptr;
}

std::optional<std::size_t> ComandoSql::ProcurarParametro(std::string_view nome) const {
  if (!nome.empty() && nome.front() == ':') nome.remove_prefix(1);
  const std::string chave = Maiusculas(nome);
  for (std::size_t i = 0; i < nomes_.size(); ++i) {
    if (nomes_[i] == chave) return i;
  }
  return std::nullopt;
}

// The error is taken before the reset, and the reset leaves the statement ready to be bound and
// run again, holding no lock.
void ComandoSql::Falhar() const {
  ErroBanco erro = conexao_->Erro(sql_);
  sqlite3_reset(comando_);
  throw erro;
}

void ComandoSql::Vincular(std::size_t parametro, const FieldValue& valor) {
  for (int posicao : posicoes_.at(parametro)) {
    int rc = SQLITE_OK;
    // The case numbers follow the order of the alternatives in FieldValue: null, integer, double,
    // text, date and time, bool. Reordering them there requires the same change here.
    switch (valor.index()) {
      case 0:
        rc = sqlite3_bind_null(comando_, posicao);
        break;
      case 1:
        rc = sqlite3_bind_int64(comando_, posicao, std::get<std::int64_t>(valor));
        break;
      case 2:
        rc = sqlite3_bind_double(comando_, posicao, std::get<double>(valor));
        break;
      case 3: {
        const std::string& texto = std::get<std::string>(valor);
        rc = sqlite3_bind_text64(comando_, posicao, texto.data(), texto.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
      }
      case 4: {
        const std::string texto = platform::TextoDoBanco(std::get<platform::LocalDateTime>(valor));
        // SQLITE_TRANSIENT makes SQLite copy the text at once; this local string is gone before
        // the statement runs.
        rc = sqlite3_bind_text64(comando_, posicao, texto.data(), texto.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
      }
      default:
        rc = sqlite3_bind_int(comando_, posicao, std::get<bool>(valor) ? 1 : 0);
        break;
    }
    if (rc != SQLITE_OK) Falhar();
  }
  vinculado_[parametro] = true;
}

void ComandoSql::Vincular(std::string_view nome, const FieldValue& valor) {
  const auto parametro = ProcurarParametro(nome);
  if (!parametro) {
    throw ErroBanco("parâmetro '" + std::string(nome) + "' não existe no comando [" + Inicio(sql_) +
                    "]");
  }
  Vincular(*parametro, valor);
}

// Stores the bytes as a BLOB, which SQLite does not consider equal to a TEXT of the same bytes. A
// view with a null data pointer binds NULL, not an empty blob.
void ComandoSql::VincularBlob(std::string_view nome, std::string_view bytes) {
  const auto parametro = ProcurarParametro(nome);
  if (!parametro) {
    throw ErroBanco("parâmetro '" + std::string(nome) + "' não existe no comando [" + Inicio(sql_) +
                    "]");
  }
  for (int posicao : posicoes_[*parametro]) {
    if (sqlite3_bind_blob64(comando_, posicao, bytes.data(), bytes.size(), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
      Falhar();
    }
  }
  vinculado_[*parametro] = true;
}

// Values otherwise stay bound from one run to the next; after this, each parameter needs a value
// again.
void ComandoSql::LimparVinculos() {
  sqlite3_clear_bindings(comando_);
  vinculado_.assign(nomes_.size(), false);
}

// SQLite would treat a forgotten parameter as NULL, and a comparison with it would quietly match
// no row. A null bound explicitly counts as a value.
void ComandoSql::ExigirVinculos() const {
  for (std::size_t i = 0; i < nomes_.size(); ++i) {
    if (!vinculado_[i]) {
      throw ErroBanco("parâmetro :" + nomes_[i] + " sem valor [" +
                      conexao_->Arquivo().filename().string() + ": " + Inicio(sql_) + "]");
    }
  }
}

// Runs to the end and discards any rows. The result is the difference of two running totals, so 10
// before and 13 after gives 3, rows changed by triggers included.
std::int64_t ComandoSql::Executar() {
  ExigirVinculos();
  const std::int64_t antes = conexao_->TotalDeAlteracoes();
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW)
    rc = sqlite3_step(comando_);
  if (rc != SQLITE_DONE) Falhar();
  sqlite3_reset(comando_);
  return conexao_->TotalDeAlteracoes() - antes;
}

// Reads all rows into memory first, since a column's type depends on its values. The statement is
// reset once names and declared types are read, so the result holds no lock on the file.
RecordSet ComandoSql::Abrir() {
  ExigirVinculos();
  const int colunas = sqlite3_column_count(comando_);
  std::vector<std::vector<FieldValue>> linhas;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(comando_)) == SQLITE_ROW) {
    std::vector<FieldValue>& linha = linhas.emplace_back();
    linha.reserve(static_cast<std::size_t>(colunas));
    for (int c = 0; c < colunas; ++c)
      linha.push_back(LerColuna(comando_, c));
  }
  if (rc != SQLITE_DONE) Falhar();
  std::vector<DefinicaoCampo> campos;
  for (int c = 0; c < colunas; ++c) {
    campos.emplace_back(
        sqlite3_column_name(comando_, c),
        TipoDaColuna(sqlite3_column_decltype(comando_, c), linhas, static_cast<std::size_t>(c)));
  }
  sqlite3_reset(comando_);
  RecordSet resultado("", std::move(campos));
  for (auto& linha : linhas)
    resultado.AnexarLinha(std::move(linha));
  resultado.Primeiro();
  return resultado;
}

// Steps once and drops the remaining rows. No row and a null in the first column both give a null
// value. The value is copied before the reset, which invalidates SQLite's pointers to it.
FieldValue ComandoSql::PrimeiroValor() {
  ExigirVinculos();
  const int rc = sqlite3_step(comando_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Falhar();
  FieldValue valor = rc == SQLITE_ROW && sqlite3_column_count(comando_) > 0 ? LerColuna(comando_, 0)
                                                                            : FieldValue();
  sqlite3_reset(comando_);
  return valor;
}

}  // namespace kelmora::store
