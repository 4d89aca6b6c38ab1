#pragma once

#include <functional>
#include <string>

#include "dispatch/contexto_de_impressao.h"
#include "dispatch/filas_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"

// The print cycle of comandas and of orders, one code path for both: one kitchen ticket per
// comanda (order) and per printer, or per product group and its printer, for the stored items
// not printed yet, marked and confirmed once it went out; items without any printer are
// marked and confirmed without a ticket; items marked here that the service still lists are
// reported again. The order cycle prints the new orders' delivery receipts first.
//
// The tickets go out on one lane per printer (FilasDeImpressao): each printer's tickets in
// their usual order, the printers side by side; each ticket is marked and confirmed here, on the
// engine thread, as it ends.
//
// Nothing a cycle prints is printed twice because of a failure after it went out: a report
// the service refused or never got is sent again at a later cycle (the service keeps listing
// the item), and a ticket whose marking the local database refused is remembered by the
// running engine, never printed again, and marked and reported once the database takes writes
// again; printing stops for the rest of that cycle.
namespace kelmora::dispatch {

class CicloDeImpressao {
 public:
  CicloDeImpressao(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo)
      : ctx_(ctx), tipo_(tipo) {}

  // The tickets of every entity with unprinted items that have a printer, on their printers'
  // lanes, marked and confirmed as each ends.
  void ImprimirTicketsPendentes();
  // The same tickets queued on `filas`, marked and confirmed as each ends in its Concluir.
  void EnfileirarTicketsPendentes(FilasDeImpressao& filas);
  // Marks and confirms the unprinted items that have no printer at all.
  void RegistrarItensSemImpressora();
  // Reports again the items the last download lists that are marked printed here and were not
  // reported in this polling cycle (a report refused or lost, a stop between marking and
  // reporting, a discard whose report failed).
  void ReconfirmarImpressos();
  // Marks the rows of `itens` as printed and tells the service they went out, without a
  // ticket. Returns how many reports the service refused or did not get.
  int MarcarEConfirmarSemTicket(store::RecordSet& itens);
  // After a restore: the stored items the restored copy holds as pending that the service no
  // longer lists in `baixados` (the kind's item rows of a download read whole) printed and were
  // confirmed since the copy was made, or are gone: they are marked without a ticket and
  // without a report, each logged. Returns how many; -1 when the database refused the marking.
  int MarcarNaoListados(const store::RecordSet& baixados);
  // Marks every item line of RMDPedido as printed, in one transaction (add-on lines have no
  // mark). False when the database refused it: the error is logged, shown on the screen log
  // and rolled back.
  bool MarcarImpressos();

 private:
  // One report of the lines of `linhas` (the kind's confirmation call); false when the service
  // refused it or it got no answer (logged). Its item codes count as reported in this cycle.
  bool Confirmar(store::RecordSet& linhas);
  // The rows of `itens` as reports of items settled without a ticket: one for all, or one per
  // item. Returns how many failed.
  int ConfirmarSemTicket(store::RecordSet& itens);
  // Marks and reports the kind's tickets that went out unmarked; false (printing stops for the
  // cycle) while the database still refuses.
  bool MarcarTicketsNaoMarcados();
  // `itens` without the items of tickets that went out unmarked.
  store::RecordSet SemOsJaImpressos(store::RecordSet itens) const;
  // The print alert for each entity and product group whose unprinted items have a printer
  // path or a model but not both: they wait, and the operator is told at every cycle.
  void AvisarItensSemRota();

  // What follows a ticket that ended: its report, and its marking and confirmation when it
  // went out.
  void TicketTerminado(FilasDeImpressao& filas, const api::TicketDaImpressora& ticket,
                       const store::RecordSet& linhas, const ResultadoDoTrabalho& resultado);

  const ContextoDeImpressao& ctx_;
  const TipoDeTicket& tipo_;
  std::string erroDaMarcacao_;
  int ticketsNoLote_ = 0;
  int ticketsTerminados_ = 0;
};

// The comanda print cycle of every tick, after the comanda download.
void BuscarDadosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoProdutoSemGrupo(const ContextoDeImpressao& ctx);

// The order print cycle of every tick, after each order download list: the receipts of the
// new orders in the configured copies, the acceptance of waiting orders when the shop accepts
// automatically, then the kitchen tickets.
void BuscarDadosPedidosImpressao(const ContextoDeImpressao& ctx);
void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx);

// The local database refused to mark something that went out: the operator is told (once per
// cycle) and printing stops for the rest of the cycle.
void SuspenderImpressao(const ContextoDeImpressao& ctx, const std::string& erro);

// Queues a batch on `filas` (`enfileirar`), then waits for its tickets, running what follows
// each as it ends; a failure while queueing stops the queueing, not the tickets queued.
void ConcluirLote(const ContextoDeImpressao& ctx, FilasDeImpressao& filas,
                  const std::function<void()>& enfileirar);

}  // namespace kelmora::dispatch
