#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#ifdef __linux__
#include <linux/sockios.h>
#endif

#include <cerrno>

#include "platform/entrega_tcp.h"

namespace kelmora::platform {

EntregaTcp VerificarEntregaTcp(std::uintptr_t socket, std::uint64_t /*bytesEscritos*/) {
  const int descritor = static_cast<int>(socket);
  EntregaTcp entrega;
  int erro = 0;
  socklen_t tamanho = sizeof(erro);
  if (getsockopt(descritor, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0) erro = errno;
  if (erro != 0) {
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::error_code(erro, std::system_category());
    return entrega;
  }
#ifdef __linux__
  tcp_info info{};
  socklen_t tamanhoInfo = sizeof(info);
  if (getsockopt(descritor, IPPROTO_TCP, TCP_INFO, &info, &tamanhoInfo) != 0) {
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::error_code(errno, std::system_category());
    return entrega;
  }
  if (info.tcpi_state == TCP_CLOSE) {
    // A reset whose error an earlier look already took.
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::make_error_code(std::errc::connection_reset);
    return entrega;
  }
  int naFila = 0;
  if (ioctl(descritor, SIOCOUTQ, &naFila) != 0) {
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::error_code(errno, std::system_category());
    return entrega;
  }
  entrega.pendentes = naFila > 0 ? static_cast<std::uint64_t>(naFila) : 0;
  entrega.situacao = naFila == 0 && info.tcpi_unacked == 0 ? EntregaTcp::Situacao::Entregue
                                                           : EntregaTcp::Situacao::Pendente;
#else
  // No portable way to see the acknowledgements: the bytes handed to the system count.
  entrega.situacao = EntregaTcp::Situacao::Entregue;
#endif
  return entrega;
}

}  // namespace kelmora::platform
