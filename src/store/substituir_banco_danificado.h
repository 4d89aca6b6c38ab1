#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_root.h"
#include "platform/local_date_time.h"
#include "store/copia_de_seguranca.h"

// What is done with a local database that SQLite reports as damaged: it is never deleted. The
// file and its journal files (-journal, -wal, -shm) are renamed in their folder to
// Banco-danificado-AAAAMMDD-HHMMSS.sqlite (and the same name with the journal's ending), for
// support, owner-only; then the newest backup that still passes its check takes its place as
// Banco.sqlite. With none, no Banco.sqlite is left and the next connection makes a new, empty
// one.
//
// The backup is first copied beside the store under a passing name (Banco.sqlite.restaurando),
// then the damaged file renamed aside and the copy renamed into its place, and the folder
// synced: a stop at any moment leaves either the damaged store in place (the restore starts
// over) or the copy under its passing name with no store, which the next connection takes up
// (RetomarRestauracao). A restore that the machine keeps from finishing (the disk full, a write
// that fails) changes nothing: the damaged file stays where it is, every backup is kept, and the
// caller tries again later.
namespace kelmora::store {

struct SubstituicaoDoBanco {
  std::string motivo;  // what SQLite reported about the damaged file
  // The damaged file and its journal files under their new names; the first is the database.
  std::vector<std::filesystem::path> guardados;
  // The backup now in place as Banco.sqlite; none when no backup passed its check.
  std::optional<CopiaGuardada> restaurada;
  // Backups that failed their check, newest first, each with what was wrong.
  std::vector<std::string> recusadas;
  std::filesystem::path pastaDeCopias;
  // Another program (a subcommand, a second controller) replaced the file while this one
  // waited for it, or before this one came to it: nothing was done here.
  bool feitaPorOutro = false;
};

// How long a recovery waits for another program that is recovering the same file: more than
// a quick check and a copy of a store of a few hundred megabytes take.
inline constexpr int kSegundosDeEsperaDaRecuperacao = 120;

// The name a backup is copied to beside the store before it takes the store's place.
std::filesystem::path PassagemDaRestauracao(const platform::DataRoot& raiz);

// Sets the damaged <root>/ControleImpressaoKelmoraPDV/Banco.sqlite aside and restores the
// newest good backup in its place. No connection of this process may be open on the file.
// Only one program at a time does it (a lock file beside the database); one that had to wait
// for another, or finds the file replaced since it saw the damage, does nothing and says so.
// Throws ErroBanco, naming the file and changing nothing, when the damaged file cannot be moved
// aside, there is no room for the copy ("disco cheio", with the room it needs), a write fails,
// or the other program's recovery outlasts the wait.
SubstituicaoDoBanco SubstituirBancoDanificado(const platform::DataRoot& raiz,
                                              const platform::LocalDateTime& agora,
                                              std::string motivo);

// Damage that lies in indexes only (an index behind its table: entries missing, or left for rows
// gone, which makes a query through it say "malformed") is mended in place with REINDEX, and
// nothing need be restored. The indexes rebuilt, when there were some and the file then passes
// SQLite's integrity check; nothing otherwise (the store is to be replaced). No connection of
// this process may be open on the file. Never throws.
std::optional<std::vector<std::string>> ReconstruirIndicesDanificados(
    const std::filesystem::path& banco);

// Whether the data root has a store: Banco.sqlite, or the restored copy a restore cut short
// left in its place (the next connection puts it there).
bool ExisteBanco(const platform::DataRoot& raiz);

// A restore cut short between its renames: no Banco.sqlite, and the copy under its passing
// name. The copy, when it passes its check, is put in place and the folder synced; one that does
// not is removed. Whether a copy was put in place. A copy beside a store that exists (the stop
// came before the damaged file was moved) is left for the restore to make again. Never throws.
bool RetomarRestauracao(const platform::DataRoot& raiz);

}  // namespace kelmora::store
