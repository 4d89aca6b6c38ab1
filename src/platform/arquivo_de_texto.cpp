/*
 * Reads and writes files as raw bytes and turns failures into return values. AnexarAoArquivo and
 * GravarArquivo share Escrever and differ only in the open mode, while ArquivoAnexavel keeps one
 * stream open and reopens it when the path changes or after a failure. Both LerArquivo forms end
 * in the one that reports the error.
 */
#include "platform/arquivo_de_texto.h"

#include <cerrno>
#include <fstream>
#include <iterator>

namespace kelmora::platform {

namespace {

bool Escrever(const std::filesystem::path& arquivo, std::string_view bytes,
              std::ios::openmode modo) {
  try {
    std::ofstream saida(arquivo, std::ios::binary | modo);
    if (!saida) return false;
    saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand because buffered bytes may fail only when flushed; the destructor would hide
    // that failure.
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

// Defined here so that the header needs no <fstream>; the destructor is defaulted below it because
// unique_ptr must see the complete type.
struct ArquivoAnexavel::Saida {
  std::filesystem::path arquivo;
  std::ofstream fluxo;
};

ArquivoAnexavel::ArquivoAnexavel() : saida_(std::make_unique<Saida>()) {}
ArquivoAnexavel::~ArquivoAnexavel() = default;

bool ArquivoAnexavel::Anexar(const std::filesystem::path& arquivo,
                             std::string_view bytes) noexcept {
  try {
    if (!saida_->fluxo.is_open() || saida_->arquivo != arquivo) {
      Fechar();
      saida_->fluxo.open(arquivo, std::ios::binary | std::ios::app);
      if (!saida_->fluxo) {
        Fechar();
        return false;
      }
      // Recorded only after a successful open. If this copy throws, the catch closes the stream,
      // so an open stream does not stay paired with another file's path.
      saida_->arquivo = arquivo;
    }
    saida_->fluxo.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    saida_->fluxo.flush();
    if (saida_->fluxo.fail()) {
      Fechar();
      return false;
    }
    return true;
  } catch (...) {
    Fechar();
    return false;
  }
}

void ArquivoAnexavel::Fechar() noexcept {
  try {
    if (saida_->fluxo.is_open()) saida_->fluxo.close();
    // Drops the error bits left by a failed open, write or close before the stream is used again.
    saida_->fluxo.clear();
    saida_->arquivo.clear();
  } catch (...) {
  }
}

bool GravarArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept {
  return Escrever(arquivo, bytes, std::ios::trunc);
}

std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo) {
  std::error_code ignorado;
  return LerArquivo(arquivo, ignorado);
}

std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo, std::error_code& erro) {
  erro.clear();
  // A folder opens as a stream on some systems and fails only at the first read.
  if (std::filesystem::is_directory(arquivo, erro)) {
    erro = std::make_error_code(std::errc::is_a_directory);
    return std::nullopt;
  }
  // is_directory sets `erro` for a missing file as well; the open below decides the error to
  // report.
  erro.clear();
  try {
    // Cleared so that an older failure is not taken for this one; if the open leaves it at 0,
    // io_error is reported.
    errno = 0;
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) {
      erro = errno != 0 ? std::error_code(errno, std::generic_category())
                        : std::make_error_code(std::errc::io_error);
      return std::nullopt;
    }
    std::string conteudo((std::istreambuf_iterator<char>(entrada)),
                         std::istreambuf_iterator<char>());
    if (entrada.bad()) {
      erro = std::make_error_code(std::errc::io_error);
      return std::nullopt;
    }
    return conteudo;
  } catch (const std::system_error& e) {
    // A system_error brings its own code; anything else, such as a failed allocation, becomes
    // io_error.
    erro = e.code();
  } catch (...) {
    erro = std::make_error_code(std::errc::io_error);
  }
  return std::nullopt;
}

}  // namespace kelmora::platform
