#pragma once

#include <chrono>
#include <cstdint>
#include <system_error>

// Whether the bytes written to a TCP connection have reached the other end: a raw network
// printer says nothing when it takes a job, so the only sign that it has every byte is that its
// TCP stack acknowledged them all.
//
//   Linux     nothing left in the send queue (SIOCOUTQ counts bytes not yet sent and bytes sent
//             but not acknowledged) and no segment waiting for its acknowledgement (TCP_INFO);
//             the system reports each acknowledgement of a write's last byte (SO_TIMESTAMPING,
//             TX_ACK), so a wait wakes when it comes rather than at intervals
//   Windows   no byte in flight and every byte written sent (SIO_TCP_INFO), looked at every
//             millisecond or so
//
// A connection the peer reset (or that failed otherwise) is Interrompida, with the reason.
namespace kelmora::platform {

struct EntregaTcp {
  enum class Situacao { Entregue, Pendente, Interrompida };
  Situacao situacao = Situacao::Pendente;
  std::uint64_t pendentes = 0;  // bytes written and not yet acknowledged, when known
  std::error_code erro;         // why it was interrupted
};

// Asks the system to report the acknowledgements of what is written next on `socket` (its
// native handle); once per connection, before the first write. Where it cannot, the wait looks
// at intervals.
void PrepararEntregaTcp(std::uintptr_t socket);

// Waits until every byte written to `socket` since it connected (`bytesEscritos`, which the
// systems that count bytes in flight rather than queued need) is acknowledged, the connection
// fails, or `limite` passes (Pendente then).
EntregaTcp AguardarEntregaTcp(std::uintptr_t socket, std::uint64_t bytesEscritos,
                              std::chrono::steady_clock::time_point limite);

}  // namespace kelmora::platform
