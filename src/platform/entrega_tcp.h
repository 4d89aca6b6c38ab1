#pragma once

#include <cstdint>
#include <system_error>

// Whether the bytes written to a TCP connection have reached the other end: a raw network
// printer says nothing when it takes a job, so the only sign that it has every byte is that its
// TCP stack acknowledged them all.
//
//   Linux     nothing left in the send queue (SIOCOUTQ counts bytes not yet sent and bytes sent
//             but not acknowledged) and no segment waiting for its acknowledgement (TCP_INFO)
//   Windows   no byte in flight and every byte written sent (SIO_TCP_INFO)
//
// A connection the peer reset (or that failed otherwise) is Interrompida, with the reason.
namespace kelmora::platform {

struct EntregaTcp {
  enum class Situacao { Entregue, Pendente, Interrompida };
  Situacao situacao = Situacao::Pendente;
  std::uint64_t pendentes = 0;  // bytes written and not yet acknowledged, when known
  std::error_code erro;         // why it was interrupted
};

// `socket` is the connection's native handle; `bytesEscritos` every byte written to it since it
// was connected (the systems that count in flight, not queued, bytes need it).
EntregaTcp VerificarEntregaTcp(std::uintptr_t socket, std::uint64_t bytesEscritos);

}  // namespace kelmora::platform
