#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/engine/copia_do_historico.h"
#include "dispatch/listar_pendentes.h"
#include "dispatch/tipo_de_ticket.h"
#include "platform/regional_formats.h"

// The pending comanda or order items as a pending view's grid shows them: plain rows of text
// for a front end on another thread.
namespace kelmora::app {

// One row per item, in the order given: the comanda number (order code), the product, the
// quantity, the printer (TextoDaImpressora) and since when it waits; the captions those of the
// item table of `tipo` (RotuloDaColuna).
CopiaDaGrade CopiarPendentes(const dispatch::TipoDeTicket& tipo,
                             const std::vector<dispatch::ItemPendente>& itens,
                             const platform::RegionalFormats& formatos);

// An item's printer as the operator reads it: "path (model)", "path (sem modelo)", or "Sem
// impressora" when it has no path.
std::string TextoDaImpressora(std::string_view caminho, std::string_view modelo);

}  // namespace kelmora::app
