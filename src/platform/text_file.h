#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and one-shot appends. An append opens, writes and closes, so the bytes are
// with the operating system when it returns, also if the process is killed right after.
namespace kelmora::platform {

// Appends `bytes` to the file, creating it when missing (its folder is not created). Returns
// false on any failure; never throws.
bool AnexarAoArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept;

// Replaces the file's content. Returns false on any failure; never throws.
bool GravarArquivo(const std::filesystem::path& arquivo, std::string_view bytes) noexcept;

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> LerArquivo(const std::filesystem::path& arquivo);

}  // namespace kelmora::platform
