/*
 * Reads and writes whole files as raw bytes, reporting failure through the return value. Both
 * writers share one routine and differ only in the open mode, append or truncate.
 */
#include "platform/text_file.h"

#include <fstream>
#include <iterator>

namespace kelmora::platform {

namespace {

// Exceptions stop here: the callers are noexcept, so one that escaped would end the process.
bool Escrever(const std::filesystem::path& arquivo, std::string_view bytes,
              std::ios::openmode modo) {
  try {
    std::ofstream saida(arquivo, std::ios::binary | modo);
    if (!saida) return false;
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may show only now; the state is tested
    // afterwards.
    saida.close();
    return !saida.fail();
  } catch (...) {
    return false;
  }
}

}  // namespace

bool AnexarAoArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept {
  return Escrever(arquivo, bytes, std::ios::app);
}

bool GravarArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept {
  return Escrever(arquivo, bytes, std::ios::trunc);
}

std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) return std::nullopt;
  std::string conteudo((std::istreambuf_iterator<char>(entrada)), std::istreambuf_iterator<char>());
  if (entrada.bad()) return std::nullopt;
  return conteudo;
}

}  // namespace kelmora::platform
