/*
 * Decides how the fields of a record set appear as grid columns: which caption each gets and in
 * what order they stand. Captions come from a table with lines for one grid and lines for all
 * grids. The order comes from a second table of leading columns, followed by the remaining fields
 * in the set's own order. Both lookups ignore the case of set and field names, and neither changes
 * the set.
 */
#include "app/engine/colunas_das_grades.h"

#include <algorithm>
#include <cctype>

namespace kelmora::app {

namespace {

struct Rotulo {
  const char* conjunto;  // "" for every grid
  const char* campo;
  const char* rotulo;
};

// A field whose name means one thing in one grid and another elsewhere has a line for that grid
// before the general one.
constexpr Rotulo kRotulos[] = {
    // The order's customer, the address number and the amount paid.
    {"RMDPedidoImpressao", "Nome", "Cliente"},
    {"RMDPedidoImpressao", "Numero", "Número"},
    {"RMDPedidoImpressao", "Valor", "Valor Pago"},
    // The product of an order item; the product group of a comanda item.
    {"RMDPedidoProdutoImpressao", "Nome", "Produto"},
    {"RMDComandaProdutoImpressao", "Nome", "Grupo"},
    // The pending items: the comanda number, or the order's.
    {"PEDIDOPRODUTO", "Numero", "Nº Pedido"},

    {"", "CodigoComanda", "Código"},
    {"", "Numero", "Nº Comanda"},
    {"", "Observacao", "Observação"},
    {"", "Baixado", "Baixado"},
    {"", "CodigoUsuario", "Usuário"},
    {"", "Data", "Data"},
    {"", "DataCriacao", "Data Criação"},
    {"", "CodigoComandaProduto", "Cód. Item"},
    {"", "CodigoProduto", "Cód. Produto"},
    {"", "NomeProduto", "Produto"},
    {"", "Quantidade", "Quantidade"},
    {"", "ValorUnitario", "Valor Unitário"},
    {"", "ValorTotal", "Total"},
    {"", "CodigoProdutoGrupo", "Cód. Grupo"},
    {"", "Nome", "Nome"},
    {"", "Caminho", "Impressora"},
    {"", "Modelo", "Modelo"},
    {"", "CodigoReferencia", "Referência"},
    // The mark column shows a picture, and no caption.
    {"", "MARCAR", " "},
    {"", "CodigoPedido", "Nº Pedido"},
    {"", "CodigoPedidoIFood", "Nº iFood"},
    {"", "RetirarLocal", "Retirar no Local"},
    {"", "ValorFrete", "Frete"},
    {"", "ValorDesconto", "Desconto"},
    {"", "ValorTroco", "Troco para"},
    {"", "Troco", "Troco"},
    {"", "CpfCnpj", "CPF/CNPJ"},
    {"", "RgIe", "RG/IE"},
    {"", "Logradouro", "Endereço"},
    {"", "Bairro", "Bairro"},
    {"", "Cidade", "Cidade"},
    {"", "Uf", "UF"},
    {"", "Cep", "CEP"},
    {"", "Telefone", "Telefone"},
    {"", "CodigoPedidoEntrega", "Cód. Entrega"},
    {"", "DataEntrega", "Entrega"},
    {"", "QrCode", "QR Code"},
    {"", "CodigoPedidoFormaPagamento", "Cód. Pagamento"},
    {"", "Valor", "Valor"},
    {"", "PrePago", "Pré-pago"},
    {"", "DescontoEntrega", "Desconto na Entrega"},
    {"", "CodigoTransacao", "Transação"},
    {"", "FormaPagamentoNome", "Forma de Pagamento"},
    {"", "CodigoPedidoProduto", "Cód. Item"},
    {"", "ValorAdicional", "Adicionais"},
    {"", "Total", "Total"},
    {"", "UnidadeMedida", "Unidade"},
    {"", "GrupoNome", "Grupo"},
    // The pending items' own columns.
    {"", "Produto", "Produto"},
    {"", "Impressora", "Impressora"},
    {"", "Desde", "Pendente desde"},
};

struct PrimeirasColunas {
  // The record set's name, compared with lista.Nome().
  const char* conjunto;
  // The fields to put first, in display order; one the set lacks is skipped.
  std::vector<const char*> campos;
};

const PrimeirasColunas kPrimeiras[] = {
    {"RMDComandaImpressao", {"Numero", "Data", "CodigoUsuario", "Observacao"}},
    {"RMDPedidoImpressao", {"CodigoPedido", "Data", "Nome", "ValorTotal", "RetirarLocal"}},
};

bool IguaisSemCaixa(std::string_view a, std::string_view b) {
  // The form of std::equal with both ends is false for different lengths, so "Valor" does not
  // match "ValorTotal".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast matters: std::tolower is undefined for a negative char other than EOF, which a byte
    // of an accented letter can be where char is signed.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

std::string RotuloDaColuna(std::string_view conjunto, std::string_view campo,
                           std::string_view rotuloDoCampo) {
  // Two passes over the table: first the lines of this grid, then the general ones, so a grid's
  // own caption wins wherever its line stands. "Numero" in RMDPedidoImpressao gives "Número" in
  // the first pass; in RMDComandaImpressao nothing matches there and the second gives "Nº
  // Comanda".
  for (const bool geral : {false, true}) {
    for (const Rotulo& r : kRotulos) {
      const std::string_view deQuem = r.conjunto;
      // Skips the lines that belong to the other pass: general ones in the first, those of a named
      // grid in the second.
      if (geral != deQuem.empty()) continue;
      if (!geral && !IguaisSemCaixa(deQuem, conjunto)) continue;
      // Within a pass the first match wins, so a second line for the same grid and field would
      // have no effect.
      if (IguaisSemCaixa(r.campo, campo)) return r.rotulo;
    }
  }
  // A field without a line shows the caption the caller passed or, when that is empty, its bare
  // name.
  return std::string(rotuloDoCampo.empty() ? campo : rotuloDoCampo);
}

std::vector<std::string> ColunasDaLista(const store::RecordSet& lista) {
  std::vector<std::string> colunas;
  // One flag per field, by its position in Campos(), so that no position is listed twice.
  std::vector<bool> usados(lista.Campos().size(), false);
  for (const PrimeirasColunas& p : kPrimeiras) {
    if (!IguaisSemCaixa(p.conjunto, lista.Nome())) continue;
    for (const char* campo : p.campos) {
      const auto indice = lista.ProcurarCampo(campo);
      // With the fields CodigoComanda, Numero, Observacao, Data in RMDComandaImpressao, the result
      // is Numero, Data, Observacao, CodigoComanda: CodigoUsuario is absent and skipped, and
      // CodigoComanda is added by the last loop.
      if (!indice || usados[*indice]) continue;
      usados[*indice] = true;
      // Takes the set's own spelling of the name, which may differ in case from the table's.
      colunas.push_back(lista.Campos()[*indice].nome);
    }
  }
  // No field is dropped: those not placed yet follow in the set's order. For a set without leading
  // columns this is the whole list, unchanged.
  for (std::size_t i = 0; i < lista.Campos().size(); ++i) {
    if (!usados[i]) colunas.push_back(lista.Campos()[i].nome);
  }
  return colunas;
}

}  // namespace kelmora::app
