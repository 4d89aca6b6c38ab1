/*
 * Turns the service's comanda JSON into rows of three record sets and describes this download to
 * BuscarListas, which is given the texts, member names and cycle steps to use. For each comanda
 * the callback writes the header row first and then has LerItens go through the items, with one
 * function to fill an item row and one to fill an add-on row. Codes travel downwards: the
 * comanda's code and number are written into each item row, and the add-on copies them from there.
 * The two fill functions only set fields, so a row must already be open when they are called.
 */
#include "api/buscar_dados_comanda.h"

#include "api/buscar_listas.h"

namespace kelmora::api {

namespace {

void LerItem(const JsonValue& item, int codigoComanda, int numero, int codigo,
             store::RecordSet& produtos) {
  produtos.DefinirInteiro("CodigoComanda", codigoComanda);
  produtos.DefinirInteiro("Numero", numero);
  produtos.DefinirInteiro("CodigoComandaProduto", codigo);
  produtos.DefinirInteiro("CodigoProduto", CapturarValorJsonI(item, "CodigoProduto"));
  produtos.DefinirReal("Quantidade", CapturarValorJsonR(item, "Quantidade"));
  produtos.DefinirReal("ValorTotal", CapturarValorJsonR(item, "ValorTotal"));
  produtos.DefinirLogico("Baixado", CapturarValorJsonB(item, "Baixado"));
  produtos.DefinirTexto("Observacao", CapturarValorJson(item, "Observacao"));
  DefinirDataHoraOuNulo(produtos, "DataCriacao", CapturarValorJsonD(item, "DataCriacao"));
  // The item's "Nome" is stored as NomeProduto because the field Nome in this row holds the
  // group's name, set below.
  produtos.DefinirTexto("NomeProduto", CapturarValorJson(item, "Nome"));
  // An item without a group is kept, with its group and printer fields left unset, rather than
  // dropped. The check also has to come before the pointer from Membro is dereferenced; the same
  // holds for ImpressoraGrupo below.
  if (!MembroPresente(item, "Grupo")) return;
  const JsonValue& grupo = *item.Membro("Grupo");
  produtos.DefinirInteiro("CodigoProdutoGrupo", CapturarValorJsonI(grupo, "CodigoProdutoGrupo"));
  produtos.DefinirTexto("CodigoReferencia", CapturarValorJson(grupo, "CodigoReferencia"));
  produtos.DefinirTexto("Nome", CapturarValorJson(grupo, "Nome"));
  if (!MembroPresente(grupo, "ImpressoraGrupo")) return;
  const JsonValue& impressora = *grupo.Membro("ImpressoraGrupo");
  // The path is stored as AplicarRegraDoCaminho returns it, the model just as the service sent it.
  produtos.DefinirTexto("Caminho", AplicarRegraDoCaminho(CapturarValorJson(impressora, "Caminho")));
  produtos.DefinirTexto("Modelo", CapturarValorJson(impressora, "Modelo"));
}

// The item's row gives the add-on its comanda, number and item.
void LerAdicional(const JsonValue& sub, const store::RecordSet& item,
                  store::RecordSet& subProdutos) {
  // These values are read from the current row of the item set, so that set must still stand on
  // the add-on's own item.
  subProdutos.DefinirInteiro("CodigoComanda", item.Inteiro("CodigoComanda"));
  subProdutos.DefinirInteiro("Numero", item.Inteiro("Numero"));
  subProdutos.DefinirInteiro("CodigoComandaProduto", item.Inteiro("CodigoComandaProduto"));
  // The service names the add-on's own code "CodigoComandaProduto", just like an item's. It goes
  // into a field of its own so that the link to the item survives: add-on 75 of item 70 is stored
  // as CodigoComandaProduto 70 and CodigoComandaSubProduto 75.
  subProdutos.DefinirInteiro("CodigoComandaSubProduto",
                             CapturarValorJsonI(sub, "CodigoComandaProduto"));
  subProdutos.DefinirReal("Quantidade", CapturarValorJsonR(sub, "Quantidade"));
  // One price fills three fields, while Total is taken from the service and not calculated: with
  // Quantidade 2, ValorUnitario 3.5 and ValorTotal 7, the three fields get 3.5 and Total gets 7.
  const double unitario = CapturarValorJsonR(sub, "ValorUnitario");
  subProdutos.DefinirReal("ValorUnitario", unitario);
  subProdutos.DefinirReal("ValorAdicional", unitario);
  subProdutos.DefinirReal("Valor", unitario);
  subProdutos.DefinirReal("Total", CapturarValorJsonR(sub, "ValorTotal"));
  subProdutos.DefinirTexto("Observacao", CapturarValorJson(sub, "Observacao"));
  subProdutos.DefinirInteiro("CodigoProduto", CapturarValorJsonI(sub, "CodigoProduto"));
  subProdutos.DefinirTexto("Nome", CapturarValorJson(sub, "Nome"));
  subProdutos.DefinirTexto("UnidadeMedida", CapturarValorJson(sub, "Medida"));
}

}  // namespace

void LerComanda(const JsonValue& comanda, int codigo, store::RecordSet& rmdComanda) {
  rmdComanda.Anexar();
  rmdComanda.DefinirInteiro("CodigoComanda", codigo);
  rmdComanda.DefinirInteiro("Numero", CapturarValorJsonI(comanda, "Numero"));
  rmdComanda.DefinirTexto("Observacao", CapturarValorJson(comanda, "Observacao"));
  DefinirDataHoraOuNulo(rmdComanda, "Data", CapturarValorJsonD(comanda, "Data"));
  rmdComanda.DefinirLogico("Baixado", CapturarValorJsonB(comanda, "Baixado"));
  rmdComanda.DefinirInteiro("CodigoUsuario", CapturarValorJsonI(comanda, "CodigoUsuario"));
  // BuscarDadosComanda reads Numero back from this set after the row is posted, so the row has to
  // remain the current one.
  rmdComanda.Gravar();
}

void BuscaDadosComandaProduto(LeituraDaLista& leitura, const JsonValue& comanda, int codigoComanda,
                              int numero, store::RecordSet& produtos,
                              store::RecordSet& subProdutos) {
  // The two list names differ only in the final "s" and are not interchangeable. The lambda
  // carries the comanda's code and number to LerItem; LerAdicional needs no capture, as it finds
  // both in the item's row.
  LerItens(
      leitura,
      {"BuscaDadosComandaProduto",
       "ListaComandaProdutos",
       "ListaComandaProduto",
       "CodigoComandaProduto",
       {"CodigoComandaProduto"}},
      comanda, "da comanda " + std::to_string(codigoComanda), produtos, subProdutos,
      [&](const JsonValue& item, int codigo, store::RecordSet& rs) {
        LerItem(item, codigoComanda, numero, codigo, rs);
      },
      LerAdicional);
}

bool BuscarDadosComanda(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas) {
  // Built once, on the first call. It holds pointers to members, not to objects, so the same
  // description works with whichever sets and steps each call passes in.
  static const TipoDeDownload kComandas{
      .passo = "BuscarDadosComanda",
      .logSemInternet = "Sem conexao de internet",
      .statusBuscando = "Buscando Comandas...",
      .logIniciando = "Iniciando busca de comandas...",
      .statusProcessando = "Processando Comandas...",
      .logTermino = "Termino busca de comandas",
      .registrarRetorno = false,
      .terminoAntesDaGravacao = true,
      .membroLista = "ListaComandas",
      .membroCodigo = "CodigoComanda",
      .ignorado = "comanda ignorada",
      .conjuntos = {&store::RecordSets::RMDComanda, &store::RecordSets::RMDComandaProduto,
                    &store::RecordSets::RMDComandaSubProdutos},
      .gravar = &EtapasDoCiclo::GravarBancoLocal,
      .imprimir = &EtapasDoCiclo::BuscarDadosImpressao,
      .registrarSemImpressora = &EtapasDoCiclo::RegistraImpressoProdutoSemGrupo,
      .reconfirmar = &EtapasDoCiclo::ReconfirmarComandaProduto,
  };
  return BuscarListas(
      ctx, kComandas, {"comanda/listar/integracao"}, sets, etapas,
      [](LeituraDaLista& leitura, const JsonValue& comanda, int codigo, store::RecordSets& s) {
        // The header must come first: the next call takes the comanda's number from the row
        // written here, so items and add-ons carry the same number as their header.
        LerComanda(comanda, codigo, s.RMDComanda);
        BuscaDadosComandaProduto(leitura, comanda, codigo, s.RMDComanda.Inteiro("Numero"),
                                 s.RMDComandaProduto, s.RMDComandaSubProdutos);
      });
}

}  // namespace kelmora::api
