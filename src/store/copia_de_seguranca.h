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
// while the controller runs, each checked (opened, integrity check) before it counts, kept in
// <root>/ControleImpressaoKelmoraPDV/Backup (owner-only), the newest few only. A damaged store
// is replaced by the newest one that still passes its check.
//
// A backup's name is Banco-NNNNNNNN-AAAAMMDD-HHMMSS.sqlite: NNNNNNNN, its number, one more than
// the highest number in the folder (eight digits at least), then the machine's date and time
// when it was made. The number says which is newer: a clock once set years ahead (a dead CMOS
// battery) names a copy in the future, and its date would otherwise make it the newest for
// good. The date is for people (the restore's alert shows it). Names from before the numbers,
// Banco-AAAAMMDD-HHMMSS.sqlite and Banco-AAAAMMDD-HHMMSS-N.sqlite, still count, as older than
// any numbered one, ordered among themselves by their date and N.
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
  platform::LocalDateTime data;  // when it was made by the machine's clock, from its name
  std::int64_t numero = 0;       // its number; 0 for a name from before the numbers
};

// The finished backups in `pasta`, newest first: by number, then the unnumbered ones by date.
// Files of other names (a copy cut short, anything a technician left) are not listed.
std::vector<CopiaGuardada> CopiasGuardadas(const std::filesystem::path& pasta);

// The name of the next backup in `pasta`: the number after the highest there, and `agora`.
std::filesystem::path NomeDaProximaCopia(const std::filesystem::path& pasta,
                                         const platform::LocalDateTime& agora);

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

// The indexes to rebuild when every complaint of the integrity check is about the entries of
// an index, and REINDEX mends it from the table: "row R missing from index I", "wrong # of
// entries in index I" and "non-unique entry in index I" (the last is mended only when the
// table's rows are unique, which REINDEX itself finds out). The names in order, once each;
// nothing when any complaint is about anything else (pages, the file's structure, a table's
// values), which no REINDEX mends. No complaint: no index.
std::optional<std::vector<std::string>> IndicesAReconstruir(
    const std::vector<std::string>& problemas);

// What the check of a finished copy found.
struct VerificacaoDaCopia {
  // The copy is refused: why.
  std::optional<std::string> problema;
  // The indexes the copy had to have rebuilt (REINDEX) to pass, and what the integrity check
  // had said of them. The store the copy came from holds the same damage.
  std::vector<std::string> indicesReconstruidos;
  std::vector<std::string> queixas;
};

// The whole check of a finished copy, done where nobody else uses the file: its pages written
// to the disk, SQLite's integrity check, and damage that lies in indexes only mended on the
// copy with REINDEX and checked again (rounds until it passes: the check names a bounded
// number of complaints, so an index whose damage it did not reach shows in the next round).
// `parar` set from another thread ends it early (as a problem).
VerificacaoDaCopia VerificarCopia(const std::filesystem::path& arquivo,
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
// its own with a connection of its own (VerificarCopia: seconds on a large store), then moved
// to its final name, and the oldest backups beyond the ones to keep are deleted. A backup
// dropped half-way (the engine stops, the store is reopened) leaves no file behind; what a
// stop or a power cut left of earlier ones (*.parcial, *.parcial-journal) goes when the next
// begins.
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
  // Once Gravada: the indexes the copy had rebuilt to pass its check. The store's own are
  // damaged the same way (its queries that use them miss rows) and want the same REINDEX on
  // the main connection (ConexaoSqlite::ReconstruirIndices), by the engine between ticks.
  const std::vector<std::string>& IndicesAReconstruirNoBanco() const {
    return indicesReconstruidos_;
  }
  // What the integrity check said of those indexes.
  const std::vector<std::string>& QueixasDosIndices() const { return queixas_; }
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
  void ApagarRestosDeCopias();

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
  std::vector<std::string> indicesReconstruidos_;
  std::vector<std::string> queixas_;

  std::unique_ptr<ConexaoSqlite> destino_;
  sqlite3_backup* copia_ = nullptr;

  std::atomic<bool> parar_{false};
  std::future<VerificacaoDaCopia> verificacao_;
  std::thread verificador_;
};

}  // namespace kelmora::store
