#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The system's print spooler: the installed printer queues, the default one, and raw
// documents sent to a queue. CUPS off Windows (spooler_posix.cpp), winspool on Windows
// (spooler_win32.cpp). Printing through a queue means handing it the printer's own bytes:
// every document goes in RAW, so the spooler passes it on untouched.
namespace kelmora::platform {

struct ErroSpooler {
  enum class Tipo {
    ImpressoraNaoEncontrada,  // the queue does not exist (or cannot be opened)
    Falha,                    // the spooler refused or failed the document
    FilaIndisponivel,  // the queue is stopped, paused, offline or refusing jobs: nothing was sent
  };
  Tipo tipo = Tipo::Falha;
  // For the operator: the spooler's own message, or (FilaIndisponivel) the queue and its state,
  // e.g. "a fila Cozinha está parada".
  std::string detalhe;
};

class Spooler {
 public:
  virtual ~Spooler() = default;

  // The names of the installed queues, in the spooler's order; empty when the spooler cannot
  // be reached.
  virtual std::vector<std::string> Impressoras() const = 0;
  // The queue the user prints to by default, when one is set.
  virtual std::optional<std::string> ImpressoraPadrao() const = 0;
  // Sends `bytes` to queue `impressora` as one RAW document named `documento`. Nothing when
  // the spooler took it; what went wrong otherwise. A queue that would hold the document instead
  // of printing it (stopped, paused, offline, refusing jobs) fails it as FilaIndisponivel
  // before anything is sent.
  //
  // The name says which ticket a document is: the caller gives each ticket's documents a name
  // of their own, and a retry of the same ticket the same name even when its bytes differ. The
  // spooler with deadlines relies on it (spooler_com_prazo.h): a document whose call came back
  // successful only after the caller had given up counts as printed for the next document of
  // that name on that queue, which is then not sent again.
  virtual std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                                 const std::string& documento,
                                                 std::string_view bytes) = 0;
};

// The spooler of this system, every call bounded by a deadline (spooler_com_prazo.h). CUPS
// reads CUPS_SERVER (a host or a local socket path) to find its scheduler, so a private
// scheduler can stand in for the system's.
std::unique_ptr<Spooler> CriarSpoolerDoSistema();

}  // namespace kelmora::platform
