#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/data_root.h"
#include "platform/local_date_time.h"
#include "store/banco_local.h"

struct sqlite3_backup;

// The backups of the local database: copies of Banco.sqlite made with SQLite's online backup
// while the controller runs, each checked (opened, quick check) before it counts, kept in
// <root>/ControleImpressaoKelmoraPDV/Backup as Banco-AAAAMMDD-HHMMSS.sqlite (owner-only), the
// newest few only. A damaged store is replaced by the newest one that still passes its check.
//
//   CopiaDeSeguranca copia(banco, PastaDeCopias(raiz), relogio.Agora(), 3);
//   while (copia.Avancar() == CopiaDeSeguranca::Situacao::Copiando) { ... between ticks ... }
namespace kelmora::store {

inline constexpr const char* kPastaDeCopias = "Backup";
inline constexpr int kCopiasMantidasPadrao = 3;

// <root>/ControleImpressaoKelmoraPDV/Backup.
std::filesystem::path PastaDeCopias(const platform::DataRoot& raiz);

struct CopiaGuardada {
  std::filesystem::path arquivo;
  platform::LocalDateTime data;  // when it was made, from its name
};

// The finished backups in `pasta`, newest first. Files of other names (a copy cut short,
// anything a technician left) are not listed.
std::vector<CopiaGuardada> CopiasGuardadas(const std::filesystem::path& pasta);

// `pasta`/`prefixo` + "AAAAMMDD-HHMMSS" + `extensao`, with "-2", "-3"... before the extension
// when a file of that name (or of that name plus one of `tambem`) exists already.
std::filesystem::path NomeLivreComDataHora(const std::filesystem::path& pasta,
                                           const std::string& prefixo,
                                           const platform::LocalDateTime& quando,
                                           const std::string& extensao,
                                           const std::vector<std::string>& tambem = {});

// Opens the file read-only and runs the quick check: nothing when it is a sound database, else
// what is wrong with it. `parar` set from another thread ends the check early (as a problem).
std::optional<std::string> ProblemaNoArquivo(const std::filesystem::path& arquivo,
                                             const std::atomic<bool>* parar = nullptr);

// Makes sure every page of the database file is on the disk, not only in the system's cache:
// nothing when it is, else what failed.
std::optional<std::string> GravarNoDisco(const std::filesystem::path& arquivo);

// Copies the database `origem` into the new file `destino` in one go with the backup API
// (restoring a backup). Throws ErroBanco naming both files.
void CopiarBanco(const std::filesystem::path& origem, const std::filesystem::path& destino);

// Makes a file or a folder its owner's alone (0600, 0700), where the system has such modes.
void SoDoDono(const std::filesystem::path& caminho, bool pasta = false) noexcept;

// One backup of the main connection's file, made in steps so that the engine can run ticks
// and commands between them: each step copies a bounded number of pages through the main
// connection (its own commits between steps go into the copy as well; a write by another
// connection makes SQLite start the copy over). The finished copy is checked on a thread of
// its own with a connection of its own (seconds on a large store), then moved to its final
// name, and the oldest backups beyond the ones to keep are deleted. A backup dropped half-way
// (the engine stops, the store is reopened) leaves no file behind.
class CopiaDeSeguranca {
 public:
  enum class Situacao { Copiando, Verificando, Gravada, Falhou };

  // Pages per step: about 1 MB, a few tens of milliseconds on a slow disk.
  static constexpr int kPaginasPorPasso = 256;

  CopiaDeSeguranca(BancoLocal& banco, std::filesystem::path pasta, platform::LocalDateTime agora,
                   int manter);
  ~CopiaDeSeguranca();
  CopiaDeSeguranca(const CopiaDeSeguranca&) = delete;
  CopiaDeSeguranca& operator=(const CopiaDeSeguranca&) = delete;

  // One step: copies the next pages, or sees whether the check has ended and then keeps or
  // drops the copy. Never throws; a failure ends in Falhou with Falha() saying what and where.
  Situacao Avancar();
  Situacao Estado() const { return situacao_; }
  // The backup's file: its final name once Gravada.
  const std::filesystem::path& Arquivo() const { return arquivo_; }
  const std::string& Falha() const { return falha_; }
  // The finished copy failed its check: the pages it copied were damaged already, so the store
  // itself should be checked.
  bool OrigemSuspeita() const { return origemSuspeita_; }
  // The last step found the store locked by another program and copied nothing.
  bool AguardandoTrava() const { return aguardandoTrava_; }
  // Pages copied so far and in all, from SQLite's backup.
  int PaginasCopiadas() const { return copiadas_; }
  int PaginasNoTotal() const { return total_; }

 private:
  void Iniciar();
  void Copiar();
  void Verificar();
  void Falhar(std::string mensagem, bool origemSuspeita = false);
  void Descartar() noexcept;
  void ApagarAntigas() noexcept;

  BancoLocal& banco_;
  std::filesystem::path pasta_;
  std::filesystem::path arquivo_;
  std::filesystem::path parcial_;
  int manter_;
  std::uint64_t geracao_ = 0;
  Situacao situacao_ = Situacao::Copiando;
  std::string falha_;
  bool origemSuspeita_ = false;
  bool aguardandoTrava_ = false;
  int copiadas_ = 0;
  int total_ = 0;

  std::unique_ptr<ConexaoSqlite> destino_;
  sqlite3_backup* copia_ = nullptr;

  std::atomic<bool> parar_{false};
  std::future<std::optional<std::string>> verificacao_;
  std::thread verificador_;
};

}  // namespace kelmora::store
