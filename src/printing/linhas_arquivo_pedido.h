#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"
#include "platform/local_date_time.h"
#include "platform/regional_formats.h"
#include "platform/texto_de_data_hora.h"

// The delivery receipt the customer gets with an order: company header, customer and address,
// a QR code with driving directions to the address, the item table with prices, totals,
// change, payment form and footer, 47 to 48 columns wide. The lines come back as UTF-8 without
// line ends; the ticket form writes them to its receipt file.
namespace kelmora::printing {

// The company header of the receipt (RMDEmpresa).
struct EmpresaDoRecibo {
  std::string Nome;
  std::string Dados;
  std::string Telefone;  // digits only: 10 or 11 of them
  // The shop's own footer setting, not the service's: the one text of the receipt that keeps
  // its tags.
  std::string MensagemRodape;
  int PulaLinhaRodape = 0;  // empty lines before the cut
};

// The order header (RMDArquivoPedido).
struct CabecalhoDoRecibo {
  // The zero date-time when the order has none: its line then shows no date.
  platform::LocalDateTime Data = platform::kDataHoraZero;
  // The delivery date-time as the record set shows it (RegionalFormats::DataHora); empty when
  // the order has none.
  std::string DataEntrega;
  int CodigoPedido = 0;
  std::string Nome;
  bool RetirarLocal = false;  // picked up at the shop: no address, no QR code
  std::string Logradouro;
  std::string Numero;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string Telefone;
  std::string Observacao;
  double ValorTotal = 0;  // freight included
  double ValorFrete = 0;
  double ValorTroco = 0;  // what the customer pays with; no change lines when not above 0
  double Troco = 0;
  std::string FormaPagamentoNome;
};

// One row of the receipt's lines (RMDArquivoPedidoProduto), items each followed by its add-ons.
struct LinhaDoRecibo {
  std::string TIPO;  // "A" an add-on line; anything else an item
  int CodigoProduto = 0;
  std::string NomeProduto;
  double Quantidade = 0;
  std::string UnidadeMedida;
  double ValorUnitario = 0;
  double ValorTotal = 0;
  std::optional<std::string> Observacao;  // null and empty both print no note line
};

struct DadosArquivoPedido {
  EmpresaDoRecibo Empresa;
  CabecalhoDoRecibo Pedido;
  std::vector<LinhaDoRecibo> Linhas;
};

// What the receipt needs from the program around it.
struct AmbienteDoRecibo {
  // The web map host of the directions link ("www.google.com").
  std::string_view hostMapas;
  const platform::RegionalFormats& formatos;
  const platform::CodePageConverter& paginas;
};

// The lines of the delivery receipt. Every text but the footer is the service's as it came: it
// prints as text, never as tags or printer commands (TextoInerte), in the QR code's link too.
std::vector<std::string> LinhasArquivoPedido(const DadosArquivoPedido& dados,
                                             const AmbienteDoRecibo& ambiente);

// The pieces of the receipt, each on its own. The receipt hands them its texts already inert.

// "(AA)BBBB-CCCC" for a phone of exactly 10 characters, else "(AA)BBBBB-CCCC" with whatever
// characters exist.
std::string TelefoneAgrupado(std::string_view telefone);

// The map destination of a delivery in 7-bit text with "+" for blanks:
// "Rua+das+Flores+120+Centro+Sao+Paulo+SP".
std::string DestinoDaRota(const CabecalhoDoRecibo& pedido,
                          const platform::CodePageConverter& paginas);

// The HTTPS driving-directions link to `destino`. Characters of the destination that would
// end or split the query ("&", "#", "%", ...) are percent-encoded; letters, digits, "+" and
// "-._~" stay as they are.
std::string LinkDaRota(std::string_view hostMapas, std::string_view destino);

// The item table line of one row: the description, then the quantities and values ending in
// column 47 (a long description is cut so that both fill 48 columns).
std::string LinhaDoProduto(const LinhaDoRecibo& linha, char separadorDecimal);

}  // namespace kelmora::printing
