#include "platform/sincronizar_pasta.h"

namespace kelmora::platform {

// NTFS journals its metadata: a rename that returned is in the journal, and a power cut replays
// it. There is no call to sync a folder on Windows.
std::optional<std::string> SincronizarPasta(const std::filesystem::path&) noexcept {
  return std::nullopt;
}

}  // namespace kelmora::platform
