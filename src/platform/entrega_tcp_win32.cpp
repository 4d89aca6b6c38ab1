/*
 * Judges whether the bytes written to a TCP socket have been acknowledged by the peer, using the
 * system's own counters for the connection. AguardarEntregaTcp repeats Verificar until the state
 * is no longer Pendente or the deadline passes.
 */
#include <winsock2.h>
// winsock2.h first: the TCP query's header needs its types.
#include <mstcpip.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "platform/entrega_tcp.h"

namespace kelmora::platform {

namespace {

EntregaTcp Verificar(SOCKET s, std::uint64_t bytesEscritos) {
  EntregaTcp entrega;
  int erro = 0;
  int tamanho = sizeof(erro);
  // SO_ERROR hands over the pending error and clears it, so a second read would not find it again.
  // When the query itself fails, its own code takes that place.
  if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&erro), &tamanho) != 0) {
    erro = WSAGetLastError();
  }
  if (erro != 0) {
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::error_code(erro, std::system_category());
    return entrega;
  }
  DWORD versao = 0;
  TCP_INFO_v0 info{};
  DWORD devolvidos = 0;
  if (WSAIoctl(s, SIO_TCP_INFO, &versao, sizeof(versao), &info, sizeof(info), &devolvidos, nullptr,
               nullptr) != 0) {
    // Windows before 10 (1703) has no such query: the bytes handed to the system count.
    entrega.situacao = EntregaTcp::Situacao::Entregue;
    return entrega;
  }
  if (info.State == TCPSTATE_CLOSED) {
    entrega.situacao = EntregaTcp::Situacao::Interrompida;
    entrega.erro = std::error_code(WSAECONNRESET, std::system_category());
    return entrega;
  }
  // BytesOut counts retransmissions too; what went out once is BytesOut - BytesRetrans.
  const std::uint64_t enviados = info.BytesOut - info.BytesRetrans;
  // For 1000 bytes written, BytesOut 900 and BytesRetrans 100, 800 went out and 200 did not; with
  // 300 in flight, `pendentes` is 500. The comparison keeps the unsigned subtraction from
  // wrapping.
  const std::uint64_t naoEnviados = bytesEscritos > enviados ? bytesEscritos - enviados : 0;
  entrega.pendentes = naoEnviados + info.BytesInFlight;
  entrega.situacao =
      entrega.pendentes == 0 ? EntregaTcp::Situacao::Entregue : EntregaTcp::Situacao::Pendente;
  return entrega;
}

}  // namespace

void PrepararEntregaTcp(std::uintptr_t) {}

EntregaTcp AguardarEntregaTcp(std::uintptr_t socket, std::uint64_t bytesEscritos,
                              std::chrono::steady_clock::time_point limite) {
  const SOCKET s = static_cast<SOCKET>(socket);
  while (true) {
    const EntregaTcp entrega = Verificar(s, bytesEscritos);
    if (entrega.situacao != EntregaTcp::Situacao::Pendente) return entrega;
    const auto agora = std::chrono::steady_clock::now();
    // One check is made even with `limite` already past, and the Pendente result carries the count
    // still outstanding.
    if (agora >= limite) return entrega;
    Sleep(1);
  }
}

}  // namespace kelmora::platform
