/*
 * Lays a ticket out in one downward pass: title, time, number, ticket note and delivery time, then
 * the rows, the blank lines and the cut. The service's texts are made inert in a copy before the
 * first line is built, so the tags added around them afterwards keep their effect while those
 * inside the texts print as text. A part that does not apply adds no line.
 */
#include "printing/linhas_impressao_pedido.h"

#include <string_view>

#include "platform/activity_log.h"
#include "printing/texto_do_layout.h"
#include "printing/texto_inerte.h"

namespace kelmora::printing {

namespace {

// Counted in double-width characters. kLinhaTracos is written out to the same length, so the two
// change together.
constexpr int kLargura = 24;
constexpr std::string_view kLinhaTracos = "------------------------";

// Double width and bold for the whole line.
std::string Destacado(std::string_view texto) {
  std::string linha = "<e><n>";
  linha += texto;
  linha += "</n></e>";
  return linha;
}

// The ticket with every text of the service made inert, done here once for all of them.
DadosImpressaoPedido Inertes(const DadosImpressaoPedido& doServico) {
  // The copy leaves the caller's data untouched. Tipo and TIPO stay as they came, since they are
  // compared and not printed.
  DadosImpressaoPedido pedido = doServico;
  pedido.OBSERVACAOCOMANDA = TextoInerte(pedido.OBSERVACAOCOMANDA);
  for (LinhaImpressaoPedido& linha : pedido.Linhas) {
    linha.NomeProduto = TextoInerte(linha.NomeProduto);
    linha.Observacao = TextoInerte(linha.Observacao);
  }
  return pedido;
}

// An unknown type gives an empty title, but the caller still emits the title line with its
// "</zera>".
std::string Titulo(std::string_view tipo) {
  if (tipo == "C") return "--COMANDA--";
  if (tipo == "P") return "**PEDIDO/DELIVERY**";
  return "";
}

}  // namespace

std::vector<std::string> LinhasImpressaoPedido(const DadosImpressaoPedido& doServico,
                                               const platform::LocalDateTime& agora,
                                               const platform::RegionalFormats& formatos) {
  const DadosImpressaoPedido pedido = Inertes(doServico);
  // Only exactly "P" counts as an order: any other type, even an unknown one, gets the "Comanda :
  // " label and no delivery line.
  const bool ehPedido = pedido.Tipo == "P";
  std::vector<std::string> linhas;
  linhas.push_back("</zera>" + Destacado(Centralizar(Titulo(pedido.Tipo), kLargura)));
  linhas.push_back(Destacado(kLinhaTracos));
  linhas.push_back(Destacado(Centralizar(formatos.DataHora(agora), kLargura)));
  if (pedido.Numero > 0) {
    const std::string rotulo = ehPedido ? "Pedido : " : "Comanda : ";
    linhas.push_back(
        Destacado(Centralizar(rotulo + platform::TresDigitos(pedido.Numero), kLargura)));
  }
  const std::string_view observacaoComanda = platform::AparaBrancos(pedido.OBSERVACAOCOMANDA);
  if (!observacaoComanda.empty()) {
    linhas.push_back(Destacado("Obs : " + std::string(observacaoComanda)));
  }
  linhas.emplace_back();
  if (ehPedido && pedido.DataEntrega) {
    linhas.push_back(Destacado("Entrega em : " + formatos.DataHora(*pedido.DataEntrega)));
    linhas.emplace_back();
  }
  linhas.push_back(Destacado("Qtde Descrição"));
  linhas.push_back(Destacado(kLinhaTracos));

  for (const LinhaImpressaoPedido& linha : pedido.Linhas) {
    // An add-on prints its name alone; its quantity and note are dropped.
    if (linha.TIPO == "A") {
      linhas.push_back("        + Acrescimo " + linha.NomeProduto);
      continue;
    }
    // 0.5 is exact in binary, so plain equality finds a half; 1.5 or 0.25 go through
    // FormatarQuantidade.
    if (linha.Quantidade == 0.5) {
      linhas.push_back(Destacado(" 1/2 " + linha.NomeProduto));
    } else {
      linhas.push_back(Destacado(" " +
                                 FormatarQuantidade(linha.Quantidade, formatos.separadorDecimal) +
                                 " " + linha.NomeProduto));
    }
    const std::string_view observacao = platform::AparaBrancos(linha.Observacao);
    if (!observacao.empty()) linhas.push_back(Destacado("Obs: " + std::string(observacao)));
  }

  linhas.emplace_back();
  // These come on top of the blank line above: 2 gives three in all, while zero or a negative
  // count adds none.
  for (int i = 0; i < pedido.QuantidadeLinhaFinalPedido; ++i)
    linhas.emplace_back();
  linhas.push_back("</corte_parcial>");
  return linhas;
}

}  // namespace kelmora::printing
