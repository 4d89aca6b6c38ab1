#pragma once

#include <chrono>
#include <memory>

#include "platform/spooler.h"

// A spooler whose every call ends within a deadline. The system's spooler can stall (a queue
// shared by another computer that went away, a scheduler that hangs), and the engine's thread
// must not wait for it without end: each call runs on a thread of its own and, when the deadline
// passes, the caller gets the spooler's "no answer" (no queues, no default, a failed document)
// while the call goes on alone. At most one call is out at a time: while one has not come back,
// the next fails at once rather than piling up threads on a stalled spooler (and a document that
// may still come out is not sent again behind it).
namespace kelmora::platform {

struct PrazosDoSpooler {
  std::chrono::milliseconds consulta{5000};    // the queue list and the default queue
  std::chrono::milliseconds documento{15000};  // handing one document over
};

std::unique_ptr<Spooler> CriarSpoolerComPrazo(std::unique_ptr<Spooler> spooler,
                                              PrazosDoSpooler prazos = {});

// The system's spooler itself, calls without deadline (spooler_posix.cpp, spooler_win32.cpp);
// CriarSpoolerDoSistema gives it with the deadlines above.
std::unique_ptr<Spooler> CriarSpoolerNativo();

}  // namespace kelmora::platform
