#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/alertas.h"
#include "dispatch/contexto_de_impressao.h"
#include "dispatch/filas_de_impressao.h"
#include "printing/pos_printer_types.h"

// The door to the printers: every kitchen ticket and delivery receipt, of the print cycles and
// of the reprints, is prepared here (laid out into its work file from the working record sets,
// on the engine thread), printed by a job that owns copies of what it needs (so a printer lane
// can run it), and reported here: its activity log and screen line, and, when it did not print,
// the print alert, gathered per printer and fault.
namespace kelmora::dispatch {

// A ticket or receipt ready for its printer.
struct TicketPreparado {
  // How the log and the alerts name it.
  api::TicketDaImpressora ticket;
  // The port text of the printer it goes to.
  std::string porta;
  // The command set it prints with; none when no printer of the program speaks its model
  // (nothing to print).
  std::optional<printing::TPosPrinterModelo> modelo;
  // Its work file's lines.
  std::vector<std::string> linhas;
  // The spooler's name for its documents, the same at every try of the ticket; empty: each
  // print takes a name of its own (a reprint is not a retry).
  std::string documento;
  // There was nothing to prepare (an order that is not stored): nothing to report either.
  bool nenhum = false;

  // A job that prints it (on the printer's lane or here), under the spooler name `documento`.
  FilasDeImpressao::Trabalho Trabalho(const printing::AmbienteDoFormulario& ambiente,
                                      std::string nomeDoDocumento) const;
};

// The kitchen ticket whose lines are the rows of RMDPedido (in their sort order), for the
// printer `caminho` of model `modelo` ("Epson", "Bematech", "Daruma", "Elgin"), as a comanda
// ticket (`tipo` "C") or an order ticket ("P"). Any other model raises the print alert naming
// the ticket's groups and the unknown model, and gives nothing to print. A `reimpressao` is
// not a retry of the ticket: its documents do not take the ticket's spooler name.
TicketPreparado PrepararTicket(const ContextoDeImpressao& ctx, std::string_view modelo,
                               std::string_view caminho, std::string_view tipo,
                               bool reimpressao = false);

// The outcome of a ticket or receipt: its log and screen line, and, when it did not print for
// a reason the printer gave, its part of the print alert of its printer and fault.
void RelatarImpressao(const ContextoDeImpressao& ctx, api::TicketDaImpressora ticket,
                      const ResultadoDoTrabalho& resultado);

// Prints the ticket of PrepararTicket now, on this thread (the reprints), and reports it.
// True when it went out.
bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo);

// Runs a prepared ticket on this thread and reports it. True when it went out.
bool ImprimirAgora(const ContextoDeImpressao& ctx, const TicketPreparado& preparado);

}  // namespace kelmora::dispatch
