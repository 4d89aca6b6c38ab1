#pragma once

#include <cstddef>

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"

// The history of what the controller stored: every comanda header or every order, highest code
// first (RMDComandaImpressao, RMDPedidoImpressao), and the items with a printer of the selected
// one (RMDComandaProdutoImpressao, RMDPedidoProdutoImpressao), each loaded marked (MARCAR) so a
// reprint takes them all unless the operator unmarks some. Database errors reach the caller.
namespace kelmora::dispatch {

class HistoricoDeImpressao {
 public:
  HistoricoDeImpressao(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo)
      : ctx_(ctx), tipo_(tipo) {}

  // Refills the history and selects its first row (loading that row's items).
  void Buscar();
  // Reloads the items of the current history row, every mark on; an empty history empties
  // them.
  void CarregarItens();
  // Makes row `linha` of the history current and reloads its items. False when there is no
  // such row (nothing changes then).
  bool Selecionar(std::size_t linha);
  // Flips the mark of item row `linha` and leaves it current. False when there is no such row.
  bool AlternarMarca(std::size_t linha);

 private:
  const ContextoDeImpressao& ctx_;
  const TipoDeTicket& tipo_;
};

}  // namespace kelmora::dispatch
