#pragma once

#include <string_view>

#include "platform/data_root.h"

// A restored backup holds as pending every item that was pending when it was made, also those
// that printed and were confirmed to the service since: without more, they would print again.
// The service's lists say which are still pending (it lists an item until its report arrives),
// so after a restore each kind's first download that arrives whole settles it: a stored item
// pending in the copy that the service no longer lists is marked without printing.
//
// Which kinds still wait for that is kept in a file beside the store,
// <root>/ControleImpressaoKelmoraPDV/ConferirAposRestauracao.txt (one line per kind: "comandas",
// "pedidos"), so that a restore made by a subcommand, or a stop before the next cycle, still
// has it done by the next controller that polls.
namespace kelmora::store {

inline constexpr const char* kArquivoConferenciaAposRestauracao = "ConferirAposRestauracao.txt";
inline constexpr std::string_view kConferirComandas = "comandas";
inline constexpr std::string_view kConferirPedidos = "pedidos";

// A backup was just restored: both kinds wait for their conference. Throws ErroBanco when the
// file cannot be written (the restore's caller says so).
void AnotarConferenciaAposRestauracao(const platform::DataRoot& raiz);
// Whether `lista` (kConferirComandas, kConferirPedidos) still waits for its conference.
bool ConferenciaPendente(const platform::DataRoot& raiz, std::string_view lista);
// `lista` was conferred; the file goes once none waits.
void ConferenciaFeita(const platform::DataRoot& raiz, std::string_view lista);

}  // namespace kelmora::store
