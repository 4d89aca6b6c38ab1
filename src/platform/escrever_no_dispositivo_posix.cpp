#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>

#include "platform/escrever_no_dispositivo.h"

namespace kelmora::platform {

namespace {

using Relogio = std::chrono::steady_clock;

std::error_code ErroDoSistema(int numero) {
  return {numero, std::generic_category()};
}

// A FIFO whose reader went away answers a write with SIGPIPE, which would end the program. The
// signal is held back on this thread while the job is written, and one raised by it is taken
// away before the mask is restored: the write just fails with EPIPE.
class SemSigpipe {
 public:
  SemSigpipe() {
    sigemptyset(&sigpipe_);
    sigaddset(&sigpipe_, SIGPIPE);
    sigset_t pendentes;
    sigemptyset(&pendentes);
    jaPendente_ = sigpending(&pendentes) == 0 && sigismember(&pendentes, SIGPIPE) == 1;
    bloqueado_ = pthread_sigmask(SIG_BLOCK, &sigpipe_, &anterior_) == 0;
  }
  ~SemSigpipe() {
    if (!bloqueado_) return;
    sigset_t pendentes;
    sigemptyset(&pendentes);
    if (!jaPendente_ && sigpending(&pendentes) == 0 && sigismember(&pendentes, SIGPIPE) == 1) {
      const timespec agora{};
      while (sigtimedwait(&sigpipe_, nullptr, &agora) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &anterior_, nullptr);
  }
  SemSigpipe(const SemSigpipe&) = delete;
  SemSigpipe& operator=(const SemSigpipe&) = delete;

 private:
  sigset_t sigpipe_;
  sigset_t anterior_;
  bool jaPendente_ = false;
  bool bloqueado_ = false;
};

// Milliseconds left until `limite`, rounded up so that a wait never ends just short of it.
int Restante(Relogio::time_point limite) {
  const auto falta = limite - Relogio::now();
  if (falta <= Relogio::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(falta).count();
  return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

std::optional<FalhaDeEscrita> Escrever(int descritor, std::string_view bytes,
                                       Relogio::time_point limite) {
  const SemSigpipe semSigpipe;
  std::size_t escritos = 0;
  // A device without readiness reports (the parallel port driver) is always "ready" to poll:
  // after a refusal it is retried at short intervals instead of in a busy loop.
  bool prontoSemAceitar = false;
  while (escritos < bytes.size()) {
    const ssize_t n = write(descritor, bytes.data() + escritos, bytes.size() - escritos);
    if (n > 0) {
      escritos += static_cast<std::size_t>(n);
      prontoSemAceitar = false;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      return FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(errno), escritos};
    }
    const int restante = Restante(limite);
    if (restante == 0) {
      return FalhaDeEscrita{FalhaDeEscrita::Tipo::TempoEsgotado,
                            std::make_error_code(std::errc::timed_out), escritos};
    }
    if (prontoSemAceitar) {
      constexpr int kIntervalo = 20;
      poll(nullptr, 0, std::min(restante, kIntervalo));
      prontoSemAceitar = false;
      continue;
    }
    pollfd espera{descritor, POLLOUT, 0};
    const int pronto = poll(&espera, 1, restante);
    if (pronto < 0 && errno != EINTR) {
      return FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(errno), escritos};
    }
    // An error or hang-up shown by poll is reported by the next write.
    prontoSemAceitar = pronto > 0;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FalhaDeEscrita> EscreverNoDispositivo(const std::string& dispositivo,
                                                    std::string_view bytes,
                                                    std::chrono::milliseconds prazo) {
  const auto limite = Relogio::now() + prazo;
  // Non-blocking, so that neither the open (a FIFO nobody reads) nor a write (an offline
  // printer) waits past the deadline; never O_CREAT: a missing device must not become a file.
  int descritor = -1;
  do {
    descritor = open(dispositivo.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (descritor < 0 && errno == EINTR);
  if (descritor < 0) {
    const int numero = errno;
    return FalhaDeEscrita{
        numero == ENOENT ? FalhaDeEscrita::Tipo::NaoEncontrado : FalhaDeEscrita::Tipo::NaoAbriu,
        ErroDoSistema(numero), 0};
  }
  std::optional<FalhaDeEscrita> falha = Escrever(descritor, bytes, limite);
  if (close(descritor) != 0 && !falha && errno != EINTR) {
    falha =
        FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(errno), bytes.size()};
  }
  return falha;
}

}  // namespace kelmora::platform
