#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dispatch/alertas_de_impressao.h"
#include "dispatch/filas_de_impressao.h"
#include "store/record_set.h"

// What the print dispatch remembers from one step to the next while the engine runs:
//
// - the reports and order acceptances sent in the current polling cycle, so that none is sent
//   twice in one cycle (an order download of two lists sees its orders twice);
// - the tickets that went out but could not be marked printed because the local database
//   refused the write: this run never prints them again, and marks and reports them as soon as
//   the database takes writes again;
// - whether printing is stopped for the rest of the cycle, after a marking failed: every
//   further ticket would be one more that a restart prints twice;
// - the printers that failed their connection in the cycle, and the print failures to alert.
namespace kelmora::dispatch {

struct MemoriaDaImpressao {
  // A ticket that went out unmarked: its kind's letter and its lines (RMDPedido's rows).
  struct TicketNaoMarcado {
    std::string letra;
    store::RecordSet linhas;
  };

  // Starts a polling cycle: nothing reported or accepted in it yet, printing allowed, every
  // printer to be tried.
  void NovoCiclo() {
    relatados.clear();
    aceitos.clear();
    impressaoSuspensa = false;
    relatoFalhouNoCiclo = false;
    impressorasSemConexao.clear();
  }

  // Item codes reported in this cycle, by kind letter ("C", "P").
  std::set<std::pair<std::string, std::int64_t>> relatados;
  // Orders whose acceptance was sent in this cycle.
  std::set<std::int64_t> aceitos;
  bool impressaoSuspensa = false;
  // A report failed in this cycle (the operator was told once).
  bool relatoFalhouNoCiclo = false;
  std::vector<TicketNaoMarcado> naoMarcados;
  // Orders whose acceptance the service refused or did not answer: sent again every cycle
  // until it takes (the service may stop listing an order once its items are printed).
  std::set<std::int64_t> aceitesPendentes;
  // Orders whose receipt went out but could not be marked.
  std::set<std::int64_t> recibosNaoMarcados;
  // The printers whose connection failed in this cycle: not tried again until the next one.
  FilasDeImpressao::SemConexao impressorasSemConexao;
  // The print failures of this cycle, raised as one alert per printer and fault at its end.
  AlertasDeImpressao alertas;
  // A polling cycle is under way (its alerts wait for its end).
  bool cicloAberto = false;
};

}  // namespace kelmora::dispatch
