#pragma once

#include <filesystem>
#include <optional>
#include <string>

// A rename is a change to the folder, not to the file: until the folder itself reaches the
// disk, a power cut may bring back the names as they were before. The store's restore renames
// the damaged file aside and the restored copy into its place, and syncs the folder after.
namespace kelmora::platform {

// Makes sure the entries of `pasta` (names created, renamed, removed) are on the disk. Nothing
// when they are (or the system keeps them so by itself), else what failed. Never throws.
std::optional<std::string> SincronizarPasta(const std::filesystem::path& pasta) noexcept;

}  // namespace kelmora::platform
