#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#ifdef __linux__
#include <linux/net_tstamp.h>
#include <linux/sockios.h>
#endif

#include <algorithm>
#include <cerrno>

#include "platform/entrega_tcp.h"

namespace kelmora::platform {

namespace {

using Relogio = std::chrono::steady_clock;

EntregaTcp Interrompida(int codigo) {
  EntregaTcp entrega;
  entrega.situacao = EntregaTcp::Situacao::Interrompida;
  entrega.erro = std::error_code(codigo, std::system_category());
  return entrega;
}

EntregaTcp Verificar(int descritor) {
  int erro = 0;
  socklen_t tamanho = sizeof(erro);
  if (getsockopt(descritor, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) erro = errno;
  if (erro != 0) return Interrompida(erro);
  EntregaTcp entrega;
#ifdef __linux__
  tcp_info info{};
  socklen_t tamanhoInfo = sizeof(info);
  if (getsockopt(descritor, IPPROTO_TCP, TCP_INFO, &info, &tamanhoInfo) != 0) {
    return Interrompida(errno);
  }
  // A reset whose error an earlier look already took.
  if (info.tcpi_state == TCP_CLOSE) return Interrompida(ECONNRESET);
  int naFila = 0;
  if (ioctl(descritor, SIOCOUTQ, &naFila) != 0) return Interrompida(errno);
  entrega.pendentes = naFila > 0 ? static_cast<std::uint64_t>(naFila) : 0;
  entrega.situacao = naFila == 0 && info.tcpi_unacked == 0 ? EntregaTcp::Situacao::Entregue
                                                           : EntregaTcp::Situacao::Pendente;
#else
  // No portable way to see the acknowledgements: the bytes handed to the system count.
  entrega.situacao = EntregaTcp::Situacao::Entregue;
#endif
  return entrega;
}

// Takes the acknowledgement reports waiting on the socket's error queue.
void EsvaziarFilaDeErros(int descritor) {
  for (int i = 0; i < 64; ++i) {
    char controle[512];
    msghdr mensagem{};
    mensagem.msg_control = controle;
    mensagem.msg_controllen = sizeof(controle);
    if (recvmsg(descritor, &mensagem, MSG_ERRQUEUE | MSG_DONTWAIT) < 0) return;
  }
}

}  // namespace

void PrepararEntregaTcp(std::uintptr_t socket) {
#ifdef __linux__
  const int opcoes = SOF_TIMESTAMPING_TX_ACK | SOF_TIMESTAMPING_SOFTWARE | SOF_TIMESTAMPING_OPT_ID |
                     SOF_TIMESTAMPING_OPT_TSONLY;
  // Failing, the wait looks at intervals.
  setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_TIMESTAMPING, &opcoes, sizeof(opcoes));
#else
  (void)socket;
#endif
}

namespace {

EntregaTcp Aguardar(int descritor, bool relatados, Relogio::time_point limite) {
  auto intervalo = std::chrono::microseconds(1000);
  while (true) {
    EntregaTcp entrega = Verificar(descritor);
    if (entrega.situacao != EntregaTcp::Situacao::Pendente) return entrega;
    const auto agora = Relogio::now();
    if (agora >= limite) return entrega;
    // With the reports, the wait ends at the next acknowledgement (or error); without them, at
    // intervals that grow to 5 ms.
    auto espera = std::chrono::duration_cast<std::chrono::microseconds>(limite - agora);
    if (!relatados) {
      espera = std::min(espera, intervalo);
      intervalo = std::min<std::chrono::microseconds>(intervalo * 2, std::chrono::milliseconds(5));
    }
    pollfd alvo{descritor, 0, 0};
    const int ms = static_cast<int>(std::max<std::int64_t>(1, (espera.count() + 999) / 1000));
    const int pronto = poll(&alvo, 1, ms);
    if (pronto < 0 && errno != EINTR) return Interrompida(errno);
    if (pronto > 0 && (alvo.revents & POLLERR) != 0) EsvaziarFilaDeErros(descritor);
    if (pronto > 0 && (alvo.revents & (POLLHUP | POLLNVAL)) != 0) {
      entrega = Verificar(descritor);
      // Closed both ways with bytes still unacknowledged: they will never be.
      if (entrega.situacao == EntregaTcp::Situacao::Pendente) return Interrompida(ECONNRESET);
      return entrega;
    }
  }
}

}  // namespace

EntregaTcp AguardarEntregaTcp(std::uintptr_t socket, std::uint64_t /*bytesEscritos*/,
                              Relogio::time_point limite) {
  const int descritor = static_cast<int>(socket);
#ifdef __linux__
  int relatos = 0;
  socklen_t tamanho = sizeof(relatos);
  const bool relatados =
      getsockopt(descritor, SOL_SOCKET, SO_TIMESTAMPING, &relatos, &tamanho) == 0 &&
      (relatos & SOF_TIMESTAMPING_TX_ACK) != 0;
#else
  const bool relatados = false;
#endif
  const EntregaTcp entrega = Aguardar(descritor, relatados, limite);
  // Reports left behind would keep the socket flagged for its next reader.
  if (relatados) EsvaziarFilaDeErros(descritor);
  return entrega;
}

}  // namespace kelmora::platform
