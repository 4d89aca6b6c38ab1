#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"
#include "platform/local_date_time.h"

// The pending comanda (order) items as the operator reads them: every stored item not printed
// yet, printer or not, the very ones "Ignorar Pendentes" would settle (one condition for both,
// in TipoDeTicket). Add-ons have no mark of their own and are not listed. It only reads;
// database errors reach the caller.
namespace kelmora::dispatch {

struct ItemPendente {
  std::int64_t numero = 0;  // the comanda number or the order code
  std::int64_t item = 0;    // the item's code
  std::string produto;
  double quantidade = 0;
  // The item's printer: its path and model as the service gave them (either may be blank).
  std::string caminho;
  std::string modelo;
  // Since when it waits: the item's creation time, else its comanda's or order's time; none
  // when the service gave none (or one that cannot be read).
  std::optional<platform::LocalDateTime> desde;

  bool operator==(const ItemPendente&) const = default;
};

// The pending items of `tipo`, by comanda (order) as the cycle takes them, then by item code.
std::vector<ItemPendente> ListarPendentes(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo);

}  // namespace kelmora::dispatch
