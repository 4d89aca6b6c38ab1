#pragma once

#include <filesystem>
#include <vector>

// The runtime libraries the program needs beside its executable and writes there from what it
// carries when one is missing; a library already there is left alone, whatever its version.
namespace kelmora::app {

struct BibliotecaDoPrograma {
  const char* arquivo;  // the file name beside the executable
  const char* recurso;  // the name under which the program carries it
};

// The libraries to write out: none. The Windows build links its C++ runtime and every library
// statically and speaks TLS through the system's own (Schannel), so it needs no DLL beside it;
// Linux takes its libraries from the system's packages.
std::vector<BibliotecaDoPrograma> BibliotecasDoPrograma();

// Writes each library of BibliotecasDoPrograma that is missing from `pasta`, in order; one that
// cannot be written is skipped. Never throws.
void VerificarBibliotecas(const std::filesystem::path& pasta) noexcept;

}  // namespace kelmora::app
