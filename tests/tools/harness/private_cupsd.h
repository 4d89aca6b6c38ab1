#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "harness/child_process.h"

namespace kelmora::testing {

// A CUPS scheduler of the test's own: configuration, spool and logs under `pasta`, listening
// only on a local socket there. Starting it points this process's CUPS client (CUPS_SERVER)
// at it, so the spooler seam talks to this scheduler and never to the machine's. Works as
// root (CI) and as an ordinary user. Raises std::runtime_error when it does not come up.
class CupsdPrivado {
 public:
  explicit CupsdPrivado(const std::filesystem::path& pasta);
  ~CupsdPrivado();

  const std::string& Socket() const { return socket_; }
  // A raw queue (no driver, bytes pass untouched) delivering to `uri`, e.g.
  // socket://127.0.0.1:9100.
  void CriarFilaRaw(const std::string& nome, const std::string& uri);
  void DefinirPadrao(const std::string& nome);
  // Stops the queue (cupsdisable): it still takes jobs but holds them. `motivo` becomes its
  // printer-state-message.
  void PararFila(const std::string& nome, const std::string& motivo);
  void RetomarFila(const std::string& nome);
  // Makes the queue refuse new jobs (cupsreject), with `motivo` as its printer-state-message.
  void RecusarTrabalhos(const std::string& nome, const std::string& motivo);
  void AceitarTrabalhos(const std::string& nome);
  // Every job the queue was ever given, held, printed or not.
  int Trabalhos(const std::string& nome);

 private:
  // Runs the CUPS command `programa` against this scheduler.
  void Comando(const char* programa, const std::vector<std::string>& argumentos);

  std::filesystem::path pasta_;
  std::string socket_;
  std::unique_ptr<ProcessoFilho> cupsd_;
};

}  // namespace kelmora::testing
