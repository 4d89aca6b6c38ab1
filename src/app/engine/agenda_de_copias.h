#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/engine/estado_do_controlador.h"
#include "store/copia_de_seguranca.h"

// When the engine makes backups of the local database, and the work of each between the ticks:
// one once the start-up loading ran (or a damaged store was replaced), then one on each new day
// while polling is on, and after a failed one another a minute later (two, four... up to an
// hour while they keep failing, as on a full disk). Each is a store::CopiaDeSeguranca advanced
// one step at a time in the engine's pauses, so a tick or an operator's command waits at most
// one step (a megabyte of pages) for it; its check runs on a thread of its own. The activity
// log (step "CopiaDeSeguranca") has every backup written and every failure; a failure also goes
// to the on-screen log, and one that suggests damage in the store makes the next cycle run the
// quick check. When the copy had to have indexes rebuilt to pass its check, the store's own
// are rebuilt the same way on the main connection, and the log says what the check found.
namespace kelmora::app {

inline constexpr const char* kPassoCopiaDeSeguranca = "CopiaDeSeguranca";

class AgendaDeCopias {
 public:
  // The pause after a failed backup, doubled after each further failure in a row up to the
  // longest: soon enough that a passing fault costs minutes of backups, not a day, and rare
  // enough that a lasting one (a full disk) is not copied at again and again.
  static constexpr std::chrono::minutes kPausaAposFalha{1};
  static constexpr std::chrono::minutes kPausaMaximaAposFalha{60};

  explicit AgendaDeCopias(EstadoDoControlador& estado) : estado_(estado) {}
  AgendaDeCopias(const AgendaDeCopias&) = delete;
  AgendaDeCopias& operator=(const AgendaDeCopias&) = delete;

  // Whether a backup is due or under way, or a failed one waits for its next try.
  bool TemTrabalho() const;
  // How long the engine may wait before the next step: nothing while pages are being copied, a
  // short while when only the check's end is awaited or another program locks the store, the
  // rest of the pause when a failed backup waits for its next try.
  std::chrono::milliseconds Espera() const;
  // One step: starts the backup that is due, or copies the next pages, or collects the check.
  void Trabalhar();

 private:
  bool Devida() const;
  bool TentativaDevida() const;
  int Hoje() const;
  void Falhou();
  void AgendarNovaTentativa();
  bool ReconstruirIndicesDoBanco();

  EstadoDoControlador& estado_;
  std::unique_ptr<store::CopiaDeSeguranca> copia_;
  int diaDaUltimaCopia_ = 0;  // yyyymmdd; 0 before the first
  // After a failure, by the machine's clock in milliseconds: when it failed and when the next
  // try is due. A clock set back meanwhile makes the try due at once.
  std::optional<std::int64_t> proximaTentativa_;
  std::int64_t falhouEm_ = 0;
  int falhasSeguidas_ = 0;
};

}  // namespace kelmora::app
