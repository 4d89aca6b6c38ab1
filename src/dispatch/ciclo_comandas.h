#pragma once

#include "dispatch/contexto_impressao.h"

// The comanda print cycle: one kitchen ticket per comanda and per printer (or per product
// group and its printer) for the stored items not printed yet, marked and confirmed once it
// went out; items without any printer are settled without a ticket.
namespace kelmora::dispatch {

void BuscarDadosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoProdutoSemGrupo(const ContextoDeImpressao& ctx);
// Marks every line of RMDPedido as printed (COMANDAPRODUTO.IMPRESSO = 1).
void AtualizaBancoLocal(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
