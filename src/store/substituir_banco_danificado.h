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
// support, owner-only; then the newest backup that still passes its check is copied in as
// Banco.sqlite. With none, no Banco.sqlite is left and the next connection makes a new, empty
// one.
namespace kelmora::store {

struct SubstituicaoDoBanco {
  std::string motivo;  // what SQLite reported about the damaged file
  // The damaged file and its journal files under their new names; the first is the database.
  std::vector<std::filesystem::path> guardados;
  // The backup now in place as Banco.sqlite; none when no backup passed its check.
  std::optional<CopiaGuardada> restaurada;
  // Backups that failed their check (or the copy), newest first, each with what was wrong.
  std::vector<std::string> recusadas;
  std::filesystem::path pastaDeCopias;
  // Another program (a subcommand, a second controller) replaced the file while this one
  // waited for it: nothing was done here.
  bool feitaPorOutro = false;
};

// How long a recovery waits for another program that is recovering the same file: more than
// a quick check and a copy of a store of a few hundred megabytes take.
inline constexpr int kSegundosDeEsperaDaRecuperacao = 120;

// Sets the damaged <root>/ControleImpressaoKelmoraPDV/Banco.sqlite aside and restores the
// newest good backup in its place. No connection of this process may be open on the file.
// Only one program at a time does it (a lock file beside the database); one that had to wait
// for another does nothing and says so. Throws ErroBanco, naming the file, when the damaged
// file cannot be moved aside or the other program's recovery outlasts the wait.
SubstituicaoDoBanco SubstituirBancoDanificado(const platform::DataRoot& raiz,
                                              const platform::LocalDateTime& agora,
                                              std::string motivo);

}  // namespace kelmora::store
