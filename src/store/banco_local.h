#pragma once

#include <chrono>
#include <memory>
#include <string_view>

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

class BancoLocal {
 public:
  BancoLocal(platform::DataRoot raiz, platform::ActivityLog& log,
             std::chrono::milliseconds esperaOcupado = kEsperaOcupadoPadrao);

  // Opens <root>/ControleImpressaoKelmoraPDV/Banco.sqlite, reconnecting when already open.
  // When the file is missing it creates the folder with its parents, then the file and its
  // eight tables (CriarBanco). Either way it then adds the indexes that are missing. Returns
  // whether the file existed (the caller's first-configuration flag is cleared then). Throws
  // ErroBanco when the folder or the file cannot be created or the file cannot be opened as a
  // database.
  bool ConectarBanco();

  // Runs one statement that returns no rows, in a transaction of its own when none is open,
  // with its activity log lines ("Executar comando  : ", "Comando executado", "Except : ").
  // It commits, or on an error rolls back, whatever transaction is open: call it outside one.
  // Never throws.
  void Executar(std::string_view sql) noexcept;

  bool Conectado() const { return conexao_ != nullptr; }
  // Closes the connection (an open transaction is rolled back); ConectarBanco opens it again.
  void Desconectar() noexcept { conexao_.reset(); }
  // Throws ErroBanco when not connected or the statement does not prepare.
  ComandoSql Preparar(std::string_view sql);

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
  ConexaoSqlite& Conexao();

  platform::DataRoot raiz_;
  platform::ActivityLog& log_;
  std::chrono::milliseconds espera_;
  std::unique_ptr<ConexaoSqlite> conexao_;
};

}  // namespace kelmora::store
