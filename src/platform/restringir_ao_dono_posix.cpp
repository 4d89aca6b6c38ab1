#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/restringir_ao_dono.h"

namespace kelmora::platform {

namespace {

// The program's own folders are four deep (Log/<program>/yyyymm/ddmm.txt); the limit only
// bounds the open folders and the stack on a root that holds something else.
constexpr int kProfundidadeMaxima = 32;

// Owner's bits kept, group's and others' dropped: a data file 0644 becomes 0600, a folder 0755
// 0700, and nothing gains a permission it did not have.
mode_t SoDoDono(mode_t modo) {
  return modo & 0700;
}

// Refused rather than followed when the entry turned into a link since it was examined.
void RestringirArquivo(int pasta, const char* nome, const struct stat& estado) {
  const mode_t modo = SoDoDono(estado.st_mode);
  if (fchmodat(pasta, nome, modo, AT_SYMLINK_NOFOLLOW) == 0) return;
  if (errno != EOPNOTSUPP && errno != ENOTSUP) return;
  // The system cannot change a mode without following a link (glibc does it through /proc on
  // Linux before 6.6, and /proc may be missing): through a descriptor of the same file then,
  // opened without following one.
  const int arquivo =
      openat(pasta, nome, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (arquivo < 0) return;
  struct stat aberto {};
  if (fstat(arquivo, &aberto) == 0 && S_ISREG(aberto.st_mode) && aberto.st_ino == estado.st_ino &&
      aberto.st_dev == estado.st_dev) {
    fchmod(arquivo, modo);
  }
  close(arquivo);
}

// `pasta` is open (and was checked to be a folder of this user); it is tightened, then every
// entry in it. Entries are reached relative to the open folder and never through a link.
void Restringir(int pasta, int profundidade) {
  struct stat estado {};
  if (fstat(pasta, &estado) != 0) {
    close(pasta);
    return;
  }
  if ((estado.st_mode & 077) != 0) fchmod(pasta, SoDoDono(estado.st_mode));
  DIR* listagem = profundidade < kProfundidadeMaxima ? fdopendir(pasta) : nullptr;
  if (listagem == nullptr) {
    close(pasta);
    return;
  }
  while (const dirent* entrada = readdir(listagem)) {
    const char* nome = entrada->d_name;
    if (nome[0] == '.' && (nome[1] == '\0' || (nome[1] == '.' && nome[2] == '\0'))) continue;
    struct stat dela {};
    if (fstatat(pasta, nome, &dela, AT_SYMLINK_NOFOLLOW) != 0 || dela.st_uid != geteuid()) {
      continue;
    }
    if (S_ISDIR(dela.st_mode)) {
      const int sub = openat(pasta, nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) Restringir(sub, profundidade + 1);
    } else if (S_ISREG(dela.st_mode) && (dela.st_mode & 077) != 0) {
      RestringirArquivo(pasta, nome, dela);
    }
  }
  closedir(listagem);  // closes `pasta` as well
}

}  // namespace

void RestringirAoDono(const std::filesystem::path& raiz) {
  umask(077);
  // The root itself may be a link (a --data-dir the technician made): it is the root given.
  const int pasta = open(raiz.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (pasta < 0) return;
  struct stat estado {};
  if (fstat(pasta, &estado) != 0 || estado.st_uid != geteuid()) {
    close(pasta);
    return;
  }
  Restringir(pasta, 0);
}

}  // namespace kelmora::platform
