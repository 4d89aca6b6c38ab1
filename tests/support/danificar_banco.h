#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The damage a power cut on cheap hardware or a failing disk leaves in a database file, done to
// a file on purpose.
namespace kelmora::testing {

enum class Dano {
  Cabecalho,     // the first 100 bytes (the header) overwritten
  PaginaDoMeio,  // the page in the middle of the file overwritten
  Truncado,      // the file cut to half its length
};

// Damages `arquivo` in place. Throws std::runtime_error when it cannot.
void Danificar(const std::filesystem::path& arquivo, Dano dano);

// Leaves the index `indice` of the database `arquivo` behind its table: `comandos` run while
// the index is taken out of the schema (PRAGMA writable_schema) and it is put back after, so
// the rows they add are missing from it and those they delete stay in it. Every page stays
// sound: the quick check passes, SQLite's integrity check says "row ... missing from index"
// and "wrong # of entries in index", and a query that uses the index misses the new rows. No
// other connection may be open on the file. Throws when it cannot.
void DesatualizarIndice(const std::filesystem::path& arquivo, const std::string& indice,
                        const std::vector<std::string>& comandos);

const char* NomeDoDano(Dano dano);
inline void PrintTo(Dano dano, std::ostream* saida) {
  *saida << NomeDoDano(dano);
}

}  // namespace kelmora::testing
