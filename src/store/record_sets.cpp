/*
 * Fixes the field lists of the working record sets and builds those sets empty. One-letter helpers
 * turn a name into a typed DefinicaoCampo, the Campos functions hold the lists that several sets
 * share, and each Criar function hands a list, a set name and the regional formats to the
 * RecordSet constructor. The RecordSets constructor calls every Criar function once. Rows pass
 * between sets by field name, so a name spelled differently here loses its column in a copy
 * without an error. Field order matters too, since AnexarLinha and Celula work by position.
 */
#include "store/record_sets.h"

namespace kelmora::store {

namespace {

using Campos = std::vector<DefinicaoCampo>;

// A String field declared without a size holds this many characters.
constexpr std::size_t kTamanhoTextoPadrao = 20;
// Texts from the service that reach a ticket or a receipt are kept whole: a note (where an
// allergy warning often ends) up to 1,000 characters, names, addresses, references, units and
// printer paths up to 250.
constexpr std::size_t kTamanhoObservacao = 1000;
constexpr std::size_t kTamanhoTexto = 250;

// The size stays 0 because only String fields have a length limit. An empty caption makes a grid
// show the field name instead.
DefinicaoCampo I(const char* nome, const char* rotulo = "") {
  return {nome, TipoCampo::Integer, 0, rotulo};
}
DefinicaoCampo F(const char* nome) {
  return {nome, TipoCampo::Float, 0, ""};
}
// A size left out means 20 characters, so S("Cep") cuts a longer text to its first 20, while
// S("QrCode", 150) keeps 150. Passing 0 would not mean an empty field: it lifts the limit.
DefinicaoCampo S(const char* nome, std::size_t tamanho = kTamanhoTextoPadrao) {
  return {nome, TipoCampo::String, tamanho, ""};
}
DefinicaoCampo D(const char* nome, const char* rotulo = "") {
  return {nome, TipoCampo::DateTime, 0, rotulo};
}
DefinicaoCampo B(const char* nome, const char* rotulo = "") {
  return {nome, TipoCampo::Boolean, 0, rotulo};
}

// One list serves RMDPedidos, RMDArquivoPedido and RMDPedidoImpressao, so a row copied between
// them finds a field for each of its columns. A field added or renamed here changes all three.
// Numero is text here but an Integer in the comanda sets.
Campos CamposDePedidos() {
  return {I("CodigoPedido"),
          I("CodigoPedidoIFood"),
          D("Data"),
          S("Observacao", kTamanhoObservacao),
          B("RetirarLocal"),
          F("ValorTotal"),
          F("ValorFrete"),
          F("ValorDesconto"),
          F("ValorTroco"),
          F("Troco"),
          S("Nome", kTamanhoTexto),
          S("CpfCnpj"),
          S("RgIe"),
          S("Logradouro", kTamanhoTexto),
          S("Numero", kTamanhoTexto),
          S("Bairro", kTamanhoTexto),
          S("Cidade", kTamanhoTexto),
          S("Uf", kTamanhoTexto),
          S("Cep"),
          S("Telefone", kTamanhoTexto),
          I("CodigoPedidoEntrega"),
          D("DataEntrega"),
          S("QrCode", 150),
          I("CodigoPedidoFormaPagamento"),
          F("Valor"),
          B("PrePago"),
          B("DescontoEntrega"),
          S("CodigoTransacao", 50),
          S("FormaPagamentoNome", kTamanhoTexto)};
}

// Shared by RMDPedidosProdutos and RMDPedidoProdutoImpressao. The group's name has its own field,
// GrupoNome, because Nome is already taken: copying a row of RMDGrupo by name would put its Nome
// into Nome and leave GrupoNome null.
Campos CamposDePedidosProdutos() {
  return {I("CodigoPedido"),
          I("CodigoPedidoProduto"),
          F("Quantidade"),
          F("ValorUnitario"),
          F("ValorAdicional"),
          F("Valor"),
          F("Total"),
          S("Observacao", kTamanhoObservacao),
          I("CodigoProduto"),
          S("Nome", kTamanhoTexto),
          S("UnidadeMedida", kTamanhoTexto),
          I("CodigoProdutoGrupo"),
          S("GrupoNome", kTamanhoTexto),
          S("Caminho", kTamanhoTexto),
          S("Modelo", kTamanhoTexto)};
}

// The ticket lines of RMDPedido and of the receipt's item set share their first 18 fields.
Campos CamposDeLinhaDeTicket() {
  // These fields take indexes 0 to 17, and whatever a caller appends starts at 18. Observacao and
  // OBSERVACAOCOMANDA are separate notes with the full note size each. TIPO keeps a single
  // character, so "AB" would be stored as "A".
  return {I("CodigoComanda"),
          I("Numero"),
          I("CodigoComandaProduto"),
          I("CodigoProduto"),
          S("NomeProduto", kTamanhoTexto),
          F("Quantidade"),
          F("ValorUnitario"),
          F("ValorTotal"),
          B("Baixado"),
          D("DATACRIACAO"),
          S("Observacao", kTamanhoObservacao),
          I("CodigoProdutoGrupo"),
          S("Nome", kTamanhoTexto),
          S("Caminho", kTamanhoTexto),
          S("Modelo", kTamanhoTexto),
          S("CodigoReferencia", kTamanhoTexto),
          S("OBSERVACAOCOMANDA", kTamanhoObservacao),
          S("TIPO", 1)};
}

}  // namespace

RecordSet CriarRMDComanda(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDComanda",
      {I("CodigoComanda"), I("Numero", "Nº Comanda"), S("Observacao", kTamanhoObservacao),
       D("Data"), B("Baixado"), I("CodigoUsuario")},
      formatos);
}

// All 16 of these names also exist in the ticket line list, so a row copied into RMDPedido loses
// no column; there OBSERVACAOCOMANDA, TIPO and DataEntrega stay null until they are set.
RecordSet CriarRMDComandaProduto(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDComandaProduto",
      {I("CodigoComanda"), I("Numero", "Nº Comanda"), I("CodigoComandaProduto"),
       S("NomeProduto", kTamanhoTexto), I("CodigoProduto"), F("Quantidade"), F("ValorUnitario"),
       F("ValorTotal"), B("Baixado"), S("Observacao", kTamanhoObservacao), D("DataCriacao"),
       I("CodigoProdutoGrupo"), S("Nome", kTamanhoTexto), S("Caminho", kTamanhoTexto),
       S("Modelo", kTamanhoTexto), S("CodigoReferencia", kTamanhoTexto)},
      formatos);
}

// CodigoComanda and CodigoComandaProduto carry the same names as in RMDComandaProduto, which lets
// a sub-item be matched to its item. There is no Caminho or Modelo here, and reading either from
// this set throws ErroRecordSet.
RecordSet CriarRMDComandaSubProdutos(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDComandaSubProdutos",
      {I("CodigoComanda"), I("Numero"), I("CodigoComandaProduto"), I("CodigoComandaSubProduto"),
       F("Quantidade"), F("ValorUnitario"), F("ValorAdicional"), F("Valor"), F("Total"),
       S("Observacao", kTamanhoObservacao), I("CodigoProduto"), S("Nome", kTamanhoTexto),
       S("UnidadeMedida", kTamanhoTexto)},
      formatos);
}

RecordSet CriarRMDPedido(const platform::RegionalFormats& formatos) {
  Campos campos = CamposDeLinhaDeTicket();
  // Goes in at index 18, after the shared fields, so their positions stay the same as in
  // RMDArquivoPedidoProduto. It has to be added before the list is moved into the set.
  campos.push_back(D("DataEntrega"));
  return RecordSet("RMDPedido", std::move(campos), formatos);
}

RecordSet CriarRMDPedidos(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDPedidos", CamposDePedidos(), formatos);
}

RecordSet CriarRMDPedidosProdutos(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDPedidosProdutos", CamposDePedidosProdutos(), formatos);
}

// Close to RMDComandaSubProdutos, but keyed by the CodigoPedido names and without Numero. A copy
// by name between the two would drop the key columns and leave the keys null.
RecordSet CriarRMDPedidosSubProdutos(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDPedidosSubProdutos",
                   {I("CodigoPedido"), I("CodigoPedidoProduto"), I("CodigoPedidoSubProduto"),
                    F("Quantidade"), F("ValorUnitario"), F("ValorAdicional"), F("Valor"),
                    F("Total"), S("Observacao", kTamanhoObservacao), I("CodigoProduto"),
                    S("Nome", kTamanhoTexto), S("UnidadeMedida", kTamanhoTexto)},
                   formatos);
}

// Via and PulaLinhaRodape are Integers that read as 0 while null, so a reader cannot tell a
// missing value from a real 0 without asking Nulo().
RecordSet CriarRMDEmpresa(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDEmpresa",
      {S("Nome", kTamanhoTexto), S("RazaoSocial", kTamanhoTexto), S("Dados", kTamanhoTexto),
       S("Endereco", kTamanhoTexto), S("Bairro", kTamanhoTexto), S("Cidade", kTamanhoTexto),
       S("Telefone", kTamanhoTexto), I("Via"), S("MensagemRodape", 150), I("PulaLinhaRodape")},
      formatos);
}

RecordSet CriarRMDGrupo(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDGrupo",
                   {I("CodigoProdutoGrupo"), S("Nome", kTamanhoTexto), S("Caminho", kTamanhoTexto),
                    S("Modelo", kTamanhoTexto)},
                   formatos);
}

RecordSet CriarRMDArquivoPedido(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDArquivoPedido", CamposDePedidos(), formatos);
}

RecordSet CriarRMDArquivoPedidoProduto(const platform::RegionalFormats& formatos) {
  Campos campos = CamposDeLinhaDeTicket();
  // Index 18 holds UnidadeMedida here but DataEntrega in RMDPedido. A copy by name between the two
  // drops that one column and leaves the other null.
  campos.push_back(S("UnidadeMedida", kTamanhoTexto));
  return RecordSet("RMDArquivoPedidoProduto", std::move(campos), formatos);
}

// Same six names as RMDComanda, apart from letter case, but in another order: the date is at index
// 5 here and at 3 there. CopiarDados matches by name and is unaffected, whereas a row laid out for
// one set does not fit the other in AnexarLinha.
RecordSet CriarRMDComandaImpressao(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDComandaImpressao",
      {I("CodigoComanda"), I("Numero", "Nº Comanda"), S("Observacao", kTamanhoObservacao),
       B("Baixado"), I("CodigoUsuario"), D("DATA", "Data")},
      formatos);
}

// Holds the 16 fields of RMDComandaProduto, in a different order, plus MARCAR. The caption of
// MARCAR is a space and not empty, since an empty one would show the field name. Rows copied from
// a set without MARCAR have it null, which reads as false.
RecordSet CriarRMDComandaProdutoImpressao(const platform::RegionalFormats& formatos) {
  return RecordSet(
      "RMDComandaProdutoImpressao",
      {I("CodigoComanda"), I("Numero"), I("CodigoComandaProduto"), I("CodigoProduto"),
       S("NomeProduto", kTamanhoTexto), F("Quantidade"), F("ValorUnitario"), F("ValorTotal"),
       B("Baixado"), S("Observacao", kTamanhoObservacao), I("CodigoProdutoGrupo"),
       S("Nome", kTamanhoTexto), S("Caminho", kTamanhoTexto), S("Modelo", kTamanhoTexto),
       S("CodigoReferencia", kTamanhoTexto), B("MARCAR", " "), D("DATACRIACAO", "Data Criação")},
      formatos);
}

RecordSet CriarRMDPedidoImpressao(const platform::RegionalFormats& formatos) {
  return RecordSet("RMDPedidoImpressao", CamposDePedidos(), formatos);
}

RecordSet CriarRMDPedidoProdutoImpressao(const platform::RegionalFormats& formatos) {
  Campos campos = CamposDePedidosProdutos();
  // Added last, at index 15, so that the shared fields keep the positions they have in
  // RMDPedidosProdutos.
  campos.push_back(B("MARCAR", " "));
  return RecordSet("RMDPedidoProdutoImpressao", std::move(campos), formatos);
}

// Members are initialized in the order the struct declares them, whatever the order written here,
// so a new set belongs at the same place in both. PedidosAguardando is not listed and starts
// empty.
RecordSets::RecordSets(const platform::RegionalFormats& formatos)
    : RMDComanda(CriarRMDComanda(formatos)),
      RMDComandaProduto(CriarRMDComandaProduto(formatos)),
      RMDComandaSubProdutos(CriarRMDComandaSubProdutos(formatos)),
      RMDPedido(CriarRMDPedido(formatos)),
      RMDPedidos(CriarRMDPedidos(formatos)),
      RMDPedidosProdutos(CriarRMDPedidosProdutos(formatos)),
      RMDPedidosSubProdutos(CriarRMDPedidosSubProdutos(formatos)),
      RMDEmpresa(CriarRMDEmpresa(formatos)),
      RMDGrupo(CriarRMDGrupo(formatos)),
      RMDArquivoPedido(CriarRMDArquivoPedido(formatos)),
      RMDArquivoPedidoProduto(CriarRMDArquivoPedidoProduto(formatos)),
      RMDComandaImpressao(CriarRMDComandaImpressao(formatos)),
      RMDComandaProdutoImpressao(CriarRMDComandaProdutoImpressao(formatos)),
      RMDPedidoImpressao(CriarRMDPedidoImpressao(formatos)),
      RMDPedidoProdutoImpressao(CriarRMDPedidoProdutoImpressao(formatos)) {}

}  // namespace kelmora::store
