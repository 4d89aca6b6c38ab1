#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/activity_log.h"
#include "platform/data_root.h"
#include "store/conexao_sqlite.h"
#include "store/record_set.h"

// The main connection to the local database, dbBanco: the one connection every statement of
// the engine runs on (settings, merges, print cycles, history, console), open from the first
// activation to the end of the run. The credential records use a connection of their own
// (TBancoDados).
//
//   BancoLocal banco(raiz, log);
//   bool existia = banco.ConectarBanco();      // creates folder, file and tables when missing
//   ComandoSql q = banco.Preparar("select ... where CODIGOPEDIDO=:CODIGOPEDIDO");
//   q.Vincular("CodigoPedido", FieldValue(std::int64_t{101}));
//   rmdPedido.CopiarDados(q.Abrir());
//
// Statements prepared here belong to the connection open at the time: prepare them again
// after a new ConectarBanco.
namespace kelmora::store {

// The form name of the main window's activity log lines.
inline constexpr std::string_view kFormularioPrincipal = "FPrincipalCI";

// How much of an existing file ConectarBanco checks before it is used. Abertura: SQLite reads
// its header and schema, which a file whose start was overwritten or that lost its end fails.
// Integridade: SQLite's quick check of every page as well (seconds on a large store), for the
// start of the controller and for `configurar`.
enum class Verificacao { Abertura, Integridade };

class BancoLocal {
 public:
  BancoLocal(platform::DataRoot raiz, platform::ActivityLog& log,
             std::chrono::milliseconds esperaOcupado = kEsperaOcupadoPadrao);

  // Opens <root>/ControleImpressaoKelmoraPDV/Banco.sqlite, reconnecting when already open.
  // When the file is missing it creates the folder with its parents, then the file and its
  // eight tables (CriarBanco). Either way it then adds the indexes that are missing. Returns
  // whether the file existed (the caller's first-configuration flag is cleared then). Throws
  // ErroBanco when the folder or the file cannot be created or the file cannot be opened as a
  // database; ErroBanco::Danificado() when the file fails the `verificacao` (or holds no table
  // at all: nothing in it to keep), and then nothing stays connected.
  bool ConectarBanco(Verificacao verificacao = Verificacao::Abertura);

  // Reads the file's header and schema again from the disk, the connection's kept pages
  // dropped first, and with Integridade the quick check as well: a file damaged since the last
  // statement fails here (ErroBanco::Danificado()) before a step works on it.
  void ConferirArquivo(Verificacao verificacao = Verificacao::Abertura);
  // Whether the file this connection opened was renamed or removed since (another program put
  // another file in its place): its writes fail from then on, and the connection must be opened
  // again on the file that stands there now.
  bool ArquivoMovido() noexcept;
  // What a statement on this connection reported when it found the file damaged, since the
  // connection opened; nothing when none did.
  std::optional<std::string> Dano() const {
    return conexao_ ? conexao_->Dano() : std::optional<std::string>();
  }

  // Runs one statement that returns no rows, in a transaction of its own when none is open,
  // with its activity log lines ("Executar comando  : ", "Comando executado", "Except : ").
  // It commits, or on an error rolls back, whatever transaction is open: call it outside one.
  // Never throws.
  void Executar(std::string_view sql) noexcept;

  bool Conectado() const { return conexao_ != nullptr; }
  // Closes the connection (an open transaction is rolled back); ConectarBanco opens it again.
  void Desconectar() noexcept {
    conexao_.reset();
    ++geracao_;
  }
  // The open connection (null when none), and a count that changes whenever it is closed or
  // replaced: a backup copying from it in steps stops when the count moved.
  ConexaoSqlite* ConexaoAberta() { return conexao_.get(); }
  std::uint64_t Geracao() const { return geracao_; }
  // Throws ErroBanco when not connected or the statement does not prepare.
  ComandoSql Preparar(std::string_view sql);
  // A value that changes whenever another connection (another program, or a wrapper of this
  // one with its own connection) committed a change to the file, or this connection was
  // replaced; what this connection writes does not move it. Nothing when not connected or the
  // file cannot tell.
  std::optional<std::pair<std::uint64_t, std::int64_t>> VersaoDosDados() noexcept;

  // BEGIN IMMEDIATE: the write lock is taken at once, so a busy file fails here, before any
  // row was touched.
  void IniciarTransacao();
  void Confirmar();
  // Rolls back when a transaction is open; never throws.
  void Desfazer() noexcept;
  bool EmTransacao() const;

  const platform::DataRoot& Raiz() const { return raiz_; }

 private:
  void CriarBanco();
  void CriarIndices() noexcept;
  void DefinirDurabilidade();
  void Verificar(Verificacao verificacao);
  ConexaoSqlite& Conexao();

  platform::DataRoot raiz_;
  platform::ActivityLog& log_;
  std::chrono::milliseconds espera_;
  std::unique_ptr<ConexaoSqlite> conexao_;
  std::uint64_t geracao_ = 0;
};

}  // namespace kelmora::store
