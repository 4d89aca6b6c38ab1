#pragma once

#include <string>
#include <utility>
#include <vector>

#include "api/alertas.h"
#include "platform/local_date_time.h"

// The print failures of a polling cycle, gathered per printer and fault: the operator gets one
// alert for each (in the window, one pop-up that the next cycles update), saying how many of
// that printer's tickets wait and when it was last tried, instead of one alert per ticket. The
// activity log still has a line per ticket (RelatarImpressao).
namespace kelmora::dispatch {

struct ContextoDeImpressao;

class AlertasDeImpressao {
 public:
  // A ticket or receipt of `ticket.impressora` that did not print: tried at `quando`
  // (`tentado`), or not tried because its printer had failed before in the cycle.
  void Anotar(const api::TicketDaImpressora& ticket, bool tentado,
              const platform::LocalDateTime& quando);
  // Raises one alert per printer and fault noted, in the order they were first noted, and
  // forgets them.
  void Publicar(const api::ContextoDoServico& ctx);
  bool Vazio() const { return falhas_.empty(); }

 private:
  struct Falha {
    api::TicketDaImpressora primeiro;
    int aguardando = 0;
    platform::LocalDateTime ultimaTentativa;
  };
  std::vector<std::pair<std::string, Falha>> falhas_;
};

// A polling cycle begins: what the dispatch remembers per cycle starts afresh, and the print
// alerts wait for the cycle's end.
void IniciarCicloDeImpressao(const ContextoDeImpressao& ctx);
// The polling cycle ended: its print alerts are raised.
void EncerrarCicloDeImpressao(const ContextoDeImpressao& ctx);
// A batch of prints ended. Outside a polling cycle (a reprint, a subcommand) it is a cycle of
// its own: its alerts are raised and its printers may be tried again.
void FimDoLote(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
