#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/local_date_time.h"
#include "platform/regional_formats.h"

// The kitchen ticket: what the kitchen or the bar has to prepare for one comanda or order on
// one printer. Every text line is printed in double width and bold ("<e><n>" ... "</n></e>"),
// add-on lines in the normal font; the ticket opens with "</zera>" and ends with a partial cut.
// The lines come back as UTF-8 without line ends; the ticket form writes them to its work file.
namespace kelmora::printing {

// One row of the ticket being printed (RMDPedido), as the print cycles gathered it.
struct LinhaImpressaoPedido {
  std::string TIPO;  // "A" an add-on line; anything else an item ("" comanda, "P" order)
  double Quantidade = 0;
  std::string NomeProduto;
  std::string Observacao;  // the item's note
};

// What the ticket is laid out from: the ticket type, the rows, and what the first row carries
// for the whole ticket.
struct DadosImpressaoPedido {
  std::string Tipo = "P";  // "C" comanda ticket, "P" order ticket
  std::vector<LinhaImpressaoPedido> Linhas;
  int Numero = 0;  // comanda number or order code; no number line when not above 0
  std::string OBSERVACAOCOMANDA;
  std::optional<platform::LocalDateTime> DataEntrega;  // empty when the order has none
  int QuantidadeLinhaFinalPedido = 0;                  // extra blank lines before the cut
};

// The lines of the kitchen ticket laid out at `agora`, with dates and decimals in `formatos`.
// The names and notes are the service's texts as they came: they print as text, never as tags
// or printer commands (TextoInerte).
std::vector<std::string> LinhasImpressaoPedido(const DadosImpressaoPedido& pedido,
                                               const platform::LocalDateTime& agora,
                                               const platform::RegionalFormats& formatos);

}  // namespace kelmora::printing
