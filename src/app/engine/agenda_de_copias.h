#pragma once

#include <chrono>
#include <memory>

#include "app/engine/estado_do_controlador.h"
#include "store/copia_de_seguranca.h"

// When the engine makes backups of the local database, and the work of each between the ticks:
// one once the start-up loading ran (or a damaged store was replaced), then one on each new day
// while polling is on. Each is a store::CopiaDeSeguranca advanced one step at a time in the
// engine's pauses, so a tick or an operator's command waits at most one step (a megabyte of
// pages) for it; its check runs on a thread of its own. The activity log (step
// "CopiaDeSeguranca") has every backup written and every failure; a failure also goes to the
// on-screen log, and one that suggests damage in the store makes the next cycle run the quick
// check.
namespace kelmora::app {

inline constexpr const char* kPassoCopiaDeSeguranca = "CopiaDeSeguranca";

class AgendaDeCopias {
 public:
  explicit AgendaDeCopias(EstadoDoControlador& estado) : estado_(estado) {}
  AgendaDeCopias(const AgendaDeCopias&) = delete;
  AgendaDeCopias& operator=(const AgendaDeCopias&) = delete;

  // Whether a backup is due or under way.
  bool TemTrabalho();
  // How long the engine may wait before the next step: nothing while pages are being copied, a
  // short while when only the check's end is awaited or another program locks the store.
  std::chrono::milliseconds Espera() const;
  // One step: starts the backup that is due, or copies the next pages, or collects the check.
  void Trabalhar();

 private:
  bool Devida();
  int Hoje() const;

  EstadoDoControlador& estado_;
  std::unique_ptr<store::CopiaDeSeguranca> copia_;
  int diaDaUltimaCopia_ = 0;  // yyyymmdd; 0 before the first
};

}  // namespace kelmora::app
