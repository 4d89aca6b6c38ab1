#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/spooler.h"

// A spooler whose every call ends within a deadline. The system's spooler can stall (a queue
// shared by another computer that went away, a scheduler that hangs), and the engine's thread
// must not wait for it without end: each call runs on a thread of its own and, when the deadline
// passes, the caller gets the spooler's "no answer" (no queues, no default, a failed document)
// while the call goes on alone.
//
// One call at a time per queue: while a document for a queue has not come back, the next
// document for that queue fails at once rather than piling up threads on a stalled queue (and a
// document that may still come out is not sent behind it); documents for other queues go on.
// The queue list and the default queue share one slot of their own.
//
// A document whose call succeeds after its caller gave up was taken by the spooler, though the
// caller counts it as failed and will send that ticket again. So it is remembered by queue and
// document name (spooler.h: the name says which ticket it is): the next document of that name for
// that queue succeeds at once without being sent, and the memory of it goes. A late failure is
// forgotten. At most `lembrados` such names are kept (kDocumentosAtrasadosLembrados unless the
// caller says otherwise), the oldest dropped first.
namespace kelmora::platform {

inline constexpr std::size_t kDocumentosAtrasadosLembrados = 256;

struct PrazosDoSpooler {
  std::chrono::milliseconds consulta{5000};    // the queue list and the default queue
  std::chrono::milliseconds documento{15000};  // handing one document over
};

std::unique_ptr<Spooler> CriarSpoolerComPrazo(
    std::unique_ptr<Spooler> spooler, PrazosDoSpooler prazos = {},
    std::size_t lembrados = kDocumentosAtrasadosLembrados);

// The system's spooler itself, calls without deadline (spooler_posix.cpp, spooler_win32.cpp);
// CriarSpoolerDoSistema gives it with the deadlines above.
std::unique_ptr<Spooler> CriarSpoolerNativo();

}  // namespace kelmora::platform
