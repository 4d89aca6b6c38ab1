#pragma once

#include "dispatch/contexto_de_impressao.h"

// "Limpar Tabelas": empties the stored comandas and orders in one transaction, so a store
// that grew stale or holds a mistaken download starts afresh. The settings, the stored login
// and the comanda add-ons (matched again by code when the same items come back) are kept.
// Whatever the service still lists comes back at the next download unmarked and is printed
// again: the front end asks the operator first.
namespace kelmora::dispatch {

// The question the front end asks before it calls LimparTabelas (No is the default answer).
inline constexpr const char* kPerguntaLimparTabelas =
    "Deseja excluir os registros de pedidos? Pode acarretar reimpressões.";

// True when the five tables were emptied; on an error nothing is deleted, and the error goes
// to the activity log and the on-screen log.
bool LimparTabelas(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
