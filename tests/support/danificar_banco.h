#pragma once

#include <filesystem>
#include <ostream>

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

const char* NomeDoDano(Dano dano);
inline void PrintTo(Dano dano, std::ostream* saida) {
  *saida << NomeDoDano(dano);
}

}  // namespace kelmora::testing
