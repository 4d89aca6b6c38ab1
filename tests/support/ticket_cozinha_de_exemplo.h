#pragma once

#include <string>

namespace kelmora::testing {

// The project's example kitchen ticket, examples/ImpressaoPedido.txt: comanda 7 with 2
// Coca-Cola and half a pizza with an add-on, printed 14/12/2026 16:03:18, as the layout writes
// it (ANSI, CR LF). Read from the source tree, so the tests and the README's example are the
// same bytes. Throws when the file cannot be read.
const std::string& TicketCozinhaDeExemplo();

}  // namespace kelmora::testing
