#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "api/contexto_do_servico.h"
#include "store/record_set.h"
#include "store/record_sets.h"

// What tells comandas and orders apart in the print dispatch. The print cycle, the marking,
// the items without a printer, the discarding of pending items, the printed history and the
// reprints are each written once and driven by one of the two descriptions below: their exact
// query texts, the columns they bind, the step names and texts of their log lines, their
// working record sets and the confirmation call to the service.
//
// A ticket line (a row of RMDPedido) reads the same for both: NUMERO is the comanda number or
// the order code, CODIGOCOMANDAPRODUTO the item's (or add-on's) code, TIPO empty (comanda
// item), "P" (order item) or "A" (add-on).
namespace kelmora::dispatch {

struct TipoDeTicket {
  // The ticket type handed to the printer: "C" comanda, "P" order.
  const char* letra;

  // The print cycle: the entities (comandas by code and number, orders by code) that have
  // unprinted items with a printer, their printers (by printer, or by product group and its
  // printer) and the items of one entity on one printer; `chaves` are the entity list's
  // columns, bound by name into the two queries after it.
  const char* passoCiclo;
  const char* statusInicio;
  const char* statusNenhum;
  const char* statusImprimindo;
  std::string consultaPendentes;
  std::vector<const char*> chaves;
  std::string consultaImpressoras;
  std::string consultaImpressorasPorGrupo;
  std::string consultaItens;
  std::string filtroGrupo;
  // The add-ons of one ticket line, bound from the line's NUMERO and CODIGOCOMANDAPRODUTO.
  std::string consultaAdicionais;
  const char* parametroNumero;
  const char* parametroItem;

  // Items without any printer, settled without a ticket.
  const char* passoSemImpressora;
  std::string consultaSemImpressora;
  // The unprinted items that have a printer path or a model but not both: no printer can take
  // them, and the operator hears of it at every cycle. One row per entity (its NUMERO, the
  // comanda number or the order code) and product group (CODIGOPRODUTOGRUPO, NOME), with the
  // group's CAMINHO and MODELO.
  std::string consultaSemRota;
  // How the alerts name an entity: "Comanda", "Pedido".
  const char* entidade;

  // The printed mark of the item lines of a ticket: `comandoMarcar` names the item by its whole
  // identity, each parameter bound from the ticket line's field paired with it. Add-on lines
  // have no mark of their own.
  const char* passoMarcacao;
  const char* telaMarcacao;
  std::string comandoMarcar;
  std::vector<std::pair<const char*, const char*>> vinculosMarcar;
  // The stored items and the query of all unprinted ones, printer or not ("Ignorar
  // Pendentes").
  const char* tabelaItens;
  std::string consultaTodosPendentes;
  // The same unprinted items as the operator's pending list reads them, in the order the cycle
  // takes their entities: NUMERO (the comanda number or the order code), ITEM, PRODUTO,
  // QUANTIDADE, CAMINHO, MODELO and DESDE (the item's creation time, else its comanda's or
  // order's time, as stored).
  std::string consultaListaPendentes;

  // Tells the service that the lines of RMDPedido went out (logged under `passoConfirmacao`).
  // Items settled without a ticket (no printer, discarded, or reported again) go in one report
  // for all of them, or, when `relatoPorItem`, one report per item.
  bool (*confirmar)(const api::ContextoDoServico&, store::RecordSet&);
  const char* passoConfirmacao;
  bool relatoPorItem;

  // The items the last download lists (the service lists an item until its report arrived):
  // one of them marked printed here is reported again. `consultaImpressoBaixado` gives its
  // ticket line when it is marked, bound from the downloaded row's `chavesDoBaixado`.
  store::RecordSet store::RecordSets::*baixados;
  std::vector<const char*> chavesDoBaixado;
  std::string consultaImpressoBaixado;

  // The printed history: every stored entity, highest code first, and the items with a
  // printer of the selected one (loaded marked), bound from the list's `chavesHistorico`.
  const char* passoHistorico;
  std::string consultaHistorico;
  store::RecordSet store::RecordSets::*historico;
  std::string consultaItensHistorico;
  std::vector<const char*> chavesHistorico;
  store::RecordSet store::RecordSets::*itensHistorico;

  // The reprint of the marked history items: one ticket per item, or one ticket with them all.
  // A comanda item's ticket line is its history row; an order item's comes from
  // `consultaItemReimpressao`, bound from the history row's `parametrosItemReimpressao`.
  bool umTicketPorItem;
  std::string consultaItemReimpressao;
  std::vector<const char*> parametrosItemReimpressao;
  std::string consultaAdicionaisReimpressao;
};

extern const TipoDeTicket kTicketComanda;
extern const TipoDeTicket kTicketPedido;

}  // namespace kelmora::dispatch
