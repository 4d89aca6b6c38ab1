#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Whole-file reads and one-shot appends. An append opens, writes and closes, so the bytes are
// with the operating system when it returns, also if the process is killed right after.
namespace kelmora::platform {

// Appends `bytes` to the file, creating it when missing (its folder is not created). Returns
// false on any failure; never throws.
bool AnexarAoArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept;

// An append handle kept open between appends to the same file, for logs that write many short
// entries in a row. Each append is flushed before it returns, so the bytes are with the
// operating system as with AnexarAoArquivo; a failed append closes the handle and the next one
// opens the file again (creating it when it went missing meanwhile).
class ArquivoAnexavel {
 public:
  ArquivoAnexavel();
  ~ArquivoAnexavel();
  ArquivoAnexavel(const ArquivoAnexavel&) = delete;
  ArquivoAnexavel& operator=(const ArquivoAnexavel&) = delete;

  // Appends to `arquivo`, opening it first unless it is the one already open. Never throws.
  bool Anexar(const std::filesystem::path& arquivo, std::string_view bytes) noexcept;
  void Fechar() noexcept;

 private:
  struct Saida;
  std::unique_ptr<Saida> saida_;
};

// Replaces the file's content. Returns false on any failure; never throws.
bool GravarArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept;

// The file's bytes, or nothing when it cannot be read. Never throws.
std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo);

// The same, with why the file could not be read in `erro` (a folder gives
// std::errc::is_a_directory, a missing file no_such_file_or_directory). Never throws.
std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo, std::error_code& erro);

}  // namespace kelmora::platform
