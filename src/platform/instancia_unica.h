#pragma once

#include <filesystem>
#include <memory>

// One controller per data folder: a lock on a file of the data root, held while the process
// lives and released by the system when it ends, however it ends.
namespace kelmora::platform {

class InstanciaUnica {
 public:
  virtual ~InstanciaUnica() = default;
};

// The lock, or nothing when another process holds it.
std::unique_ptr<InstanciaUnica> TentarInstanciaUnica(const std::filesystem::path& arquivo);

}  // namespace kelmora::platform
