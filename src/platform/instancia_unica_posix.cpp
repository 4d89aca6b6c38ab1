/*
 * Takes an exclusive flock on the given file and returns it as an object whose destructor closes
 * the descriptor, which releases the lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/instancia_unica.h"

namespace kelmora::platform {

namespace {

class TravaPosix final : public InstanciaUnica {
 public:
  explicit TravaPosix(int descritor) : descritor_(descritor) {}
  ~TravaPosix() override { close(descritor_); }

 private:
  int descritor_;
};

}  // namespace

std::unique_ptr<InstanciaUnica> TentarInstanciaUnica(const std::filesystem::path& arquivo) {
  std::error_code erro;
  std::filesystem::create_directories(arquivo.parent_path(), erro);
  // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and holding the
  // lock after this process ends.
  const int descritor = open(arquivo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descritor < 0) return nullptr;
  if (flock(descritor, LOCK_EX | LOCK_NB) != 0) {
    close(descritor);
    return nullptr;
  }
  return std::make_unique<TravaPosix>(descritor);
}

}  // namespace kelmora::platform
