/*
 * Lays out the delivery receipt as text lines carrying the driver's tags, for paper 48 columns
 * wide. LinhasArquivoPedido first makes a copy of the data with the service's texts inert and
 * builds everything from that copy, the route link in the QR code included. It then adds heading,
 * customer, address, products, totals and footer, and the cut comes last. The lines are still
 * UTF-8; conversion to the ANSI code page happens when the file is written.
 */
#include "printing/linhas_arquivo_pedido.h"

#include <cmath>

#include "platform/activity_log.h"
#include "printing/texto_do_layout.h"
#include "printing/texto_inerte.h"

namespace kelmora::printing {

namespace {

constexpr int kLargura = 47;
const std::string kLinhaTracos(48, '-');

// Callers pad or centre the text first and wrap it afterwards, so that the tags are not counted as
// columns.
std::string Negrito(std::string_view texto) {
  std::string linha = "<n>";
  linha += texto;
  linha += "</n>";
  return linha;
}

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// Delphi-style Copy: `quantidade` characters from the 1-based position `inicio`.
std::string Copia(std::string_view texto, std::size_t inicio, std::size_t quantidade) {
  // `inicio` must be at least 1: zero would wrap around to a huge unsigned offset.
  return std::string(Trecho(texto, inicio - 1, quantidade));
}

// A 15-character label and the amount, ending in column 46.
std::string LinhaDeValor(std::string_view rotulo, double valor, char separadorDecimal) {
  const std::string moeda = FormatarMoeda(valor, separadorDecimal);
  return std::string(rotulo) + AlinharDireita(moeda, 32 - static_cast<int>(Comprimento(moeda)));
}

// The characters that go into the link unescaped. '+' is among them because DestinoDaRota uses it
// in place of spaces.
bool Preservado(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '-' || c == '.' || c == '_' || c == '~';
}

// The receipt with every text of the service made inert, done here once for all of them. The
// footer is the shop's own setting and keeps its tags.
DadosArquivoPedido Inertes(const DadosArquivoPedido& doServico) {
  // Works on a copy, so the caller's data keeps its original texts.
  DadosArquivoPedido dados = doServico;
  EmpresaDoRecibo& empresa = dados.Empresa;
  for (std::string* texto : {&empresa.Nome, &empresa.Dados, &empresa.Telefone}) {
    *texto = TextoInerte(*texto);
  }
  CabecalhoDoRecibo& p = dados.Pedido;
  for (std::string* texto : {&p.DataEntrega, &p.Nome, &p.Logradouro, &p.Numero, &p.Bairro,
                             &p.Cidade, &p.UF, &p.Telefone, &p.Observacao, &p.FormaPagamentoNome}) {
    *texto = TextoInerte(*texto);
  }
  // TIPO is left as it came: it is only compared with "A" and never printed.
  for (LinhaDoRecibo& linha : dados.Linhas) {
    linha.NomeProduto = TextoInerte(linha.NomeProduto);
    linha.UnidadeMedida = TextoInerte(linha.UnidadeMedida);
    if (linha.Observacao) linha.Observacao = TextoInerte(*linha.Observacao);
  }
  return dados;
}

}  // namespace

// Ten characters are split 4-4 and any other length 5-4: "1122223333" gives "(11)2222-3333" and
// "11222223333" gives "(11)22222-3333". Characters past the eleventh are dropped.
std::string TelefoneAgrupado(std::string_view telefone) {
  if (Comprimento(telefone) == 10) {
    return "(" + Copia(telefone, 1, 2) + ")" + Copia(telefone, 3, 4) + "-" + Copia(telefone, 7, 4);
  }
  return "(" + Copia(telefone, 1, 2) + ")" + Copia(telefone, 3, 5) + "-" + Copia(telefone, 8, 4);
}

// Joins the address with '+': street "Rua A", number "10", district "Centro", city "Campo Belo"
// and state "MG" give "Rua+A+10+Centro+Campo+Belo+MG". Commas are replaced only in the street and
// number; elsewhere LinkDaRota escapes them.
std::string DestinoDaRota(const CabecalhoDoRecibo& pedido,
                          const platform::CodePageConverter& paginas) {
  const std::string rua =
      TrocarCaractere(TrocarCaractere(pedido.Logradouro + "," + pedido.Numero, ' ', '+'), ',', '+');
  return ParaAscii(rua + "+" + TrocarCaractere(pedido.Bairro, ' ', '+') + "+" +
                       TrocarCaractere(pedido.Cidade, ' ', '+') + "+" + pedido.UF,
                   paginas);
}

std::string LinkDaRota(std::string_view hostMapas, std::string_view destino) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string link = "https://";
  link += hostMapas;
  link += "/maps/dir/?api=1&destination=";
  for (const char c : destino) {
    if (Preservado(c)) {
      link += c;
    } else {
      // Without the unsigned cast, a byte above 127 could be negative and index outside kHex. As
      // an example, '<' is 0x3C and becomes "%3C", so the destination cannot open a tag.
      const auto b = static_cast<unsigned char>(c);
      link += '%';
      link += kHex[b >> 4];
      link += kHex[b & 0x0F];
    }
  }
  link += "&dir_action=navigate&travelmode=driving&hl=pt-br";
  return link;
}

std::string LinhaDoProduto(const LinhaDoRecibo& linha, char separadorDecimal) {
  std::string descricao;
  std::string valores;
  // An addition shows only its name and total, without code, quantity or unit price.
  if (linha.TIPO == "A") {
    descricao = "     + Acrescimo " + Aparado(linha.NomeProduto);
    valores = FormatarDecimal(linha.ValorTotal, separadorDecimal);
  } else {
    descricao = CompletarTexto('E', std::to_string(linha.CodigoProduto), 4) + " " +
                Aparado(linha.NomeProduto);
    // Only exactly one half is written as a fraction; 1.5 goes through FormatarQuantidade.
    valores = linha.Quantidade == 0.5 ? " 1/2 " + Aparado(linha.UnidadeMedida)
                                      : FormatarQuantidade(linha.Quantidade, separadorDecimal) +
                                            " " + Aparado(linha.UnidadeMedida);
    valores += " X " + FormatarDecimal(linha.ValorUnitario, separadorDecimal) + "  " +
               FormatarDecimal(linha.ValorTotal, separadorDecimal);
  }
  // The values are never cut; the description gives way. Values 20 columns wide leave it at most
  // 48 - 20 = 28 characters, with 46 - 20 = 26 as the width to fill. Values of 48 columns or more
  // leave it none, and the test keeps a negative number from turning into a huge size.
  const int colunas = static_cast<int>(Comprimento(valores));
  const auto cabe = static_cast<std::size_t>(colunas < 48 ? 48 - colunas : 0);
  return CompletarTexto('D', Trecho(descricao, 0, cabe), 46 - colunas) + valores;
}

std::vector<std::string> LinhasArquivoPedido(const DadosArquivoPedido& doServico,
                                             const AmbienteDoRecibo& ambiente) {
  // The QR code's link below is built from the inert address too, so no address can end the
  // QR block.
  const DadosArquivoPedido dados = Inertes(doServico);
  const EmpresaDoRecibo& empresa = dados.Empresa;
  const CabecalhoDoRecibo& pedido = dados.Pedido;
  const char separador = ambiente.formatos.separadorDecimal;
  std::vector<std::string> linhas;
  auto linha = [&linhas](std::string texto) { linhas.push_back(std::move(texto)); };

  linha("");
  linha("");
  linha(Centralizar("ENTREGA DELIVERY", kLargura));
  linha(kLinhaTracos);
  linha(Centralizar(empresa.Nome, kLargura));
  linha(Centralizar(empresa.Dados, kLargura));
  linha(Centralizar("TELEFONE: " + TelefoneAgrupado(empresa.Telefone), kLargura));
  linha(kLinhaTracos);
  // A zero date leaves the label with nothing after it.
  linha("Data/Hora do Pedido : " + (pedido.Data == platform::kDataHoraZero
                                        ? std::string()
                                        : ambiente.formatos.DataHora(pedido.Data)));
  if (!pedido.DataEntrega.empty()) linha("Entrega em : " + pedido.DataEntrega);
  linha("CODIGO DO PEDIDO : " + std::to_string(pedido.CodigoPedido));
  linha(Negrito("Nome : " + pedido.Nome));
  if (pedido.RetirarLocal) {
    linha("");
    linha(Negrito(Centralizar("**RETIRADA NO LOCAL**", kLargura)));
    linha("");
  } else {
    linha(Negrito("End : " + pedido.Logradouro + ", " + pedido.Numero));
    linha(Negrito("Bairro : " + pedido.Bairro));
    linha("Cidade : " + pedido.Cidade + "-" + pedido.UF);
  }
  linha("Tel : " + pedido.Telefone);
  linha("Obs : " + pedido.Observacao);
  // Goes with the address branch above: an order collected at the shop has no route to show.
  if (!pedido.RetirarLocal) {
    linha("");
    linha("</ce>QRCode do Endereço");
    linha("</ce><qrcode>" +
          LinkDaRota(ambiente.hostMapas, DestinoDaRota(pedido, ambiente.paginas)) +
          "</qrcode></zera>");
  }
  linha(kLinhaTracos);
  linha(" Item| Descrição| QTD| UN| VL UN R$| VL ITEM R$ ");
  linha(kLinhaTracos);

  // The running sum is rounded after each product, so their order can matter: 1 then 0.5 makes 1.5
  // and counts 2, while the reverse counts 1.
  double itens = 0;
  for (const LinhaDoRecibo& produto : dados.Linhas) {
    linha(LinhaDoProduto(produto, separador));
    // Additions belong to the product above them and are not counted as items.
    if (produto.TIPO != "A") {
      // Half to the even neighbour, as the count always has been: 0.5 then 1 counts 1.
      itens = std::nearbyint(itens + produto.Quantidade);
    }
    // Blanks alone count as no observation. The test also applies to additions.
    if (produto.Observacao && !platform::AparaBrancos(*produto.Observacao).empty()) {
      linha("Obs: " + *produto.Observacao);
    }
  }

  linha(kLinhaTracos);
  linha("Item(ns) : " + FormatarQuantidade(itens, separador));
  // Derived, not read: a total of 50 with a delivery fee of 8 shows 42. Whatever else ValorTotal
  // includes therefore appears in this line.
  linha(LinhaDeValor("TOTAL Produtos ", pedido.ValorTotal - pedido.ValorFrete, separador));
  linha(LinhaDeValor("Valor Entrega  ", pedido.ValorFrete, separador));
  linha(std::string(34, ' ') + std::string(14, '-'));
  linha(Negrito(LinhaDeValor("TOTAL A PAGAR  ", pedido.ValorTotal, separador)));
  // Both change lines depend on the amount to be changed; the change itself is printed as
  // received, not calculated here.
  if (pedido.ValorTroco > 0) {
    linha(LinhaDeValor("Troco Para     ", pedido.ValorTroco, separador));
    linha(LinhaDeValor("Valor do Troco ", pedido.Troco, separador));
  }
  if (!pedido.FormaPagamentoNome.empty()) {
    // Upper case is applied before the bold tags are added, so the tags keep their lower-case
    // letters.
    linha("Forma de Pagamento : " + Negrito(Maiusculas(Aparado(pedido.FormaPagamentoNome))));
  }
  linha(kLinhaTracos);
  linha(CompletarTexto('E', "Sistema KelmoraPDV", kLargura));
  linha("");
  linha(Centralizar(Aparado(empresa.MensagemRodape), kLargura));
  // Feeds paper before the cut; zero or a negative setting adds nothing.
  for (int i = 0; i < empresa.PulaLinhaRodape; ++i)
    linha("");
  // Must stay the last line, because whatever follows it is printed after the cut.
  linha("</corte_parcial>");
  return linhas;
}

}  // namespace kelmora::printing
