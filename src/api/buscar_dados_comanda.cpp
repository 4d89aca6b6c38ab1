#include "api/buscar_dados_comanda.h"

#include "api/buscar_listas.h"

namespace kelmora::api {

namespace {

void LerItem(const JsonValue& item, int codigoComanda, int numero, store::RecordSet& produtos) {
  produtos.DefinirInteiro("CodigoComanda", codigoComanda);
  produtos.DefinirInteiro("Numero", numero);
  produtos.DefinirInteiro("CodigoComandaProduto", CapturarValorJsonI(item, "CodigoComandaProduto"));
  produtos.DefinirInteiro("CodigoProduto", CapturarValorJsonI(item, "CodigoProduto"));
  produtos.DefinirReal("Quantidade", CapturarValorJsonR(item, "Quantidade"));
  produtos.DefinirReal("ValorTotal", CapturarValorJsonR(item, "ValorTotal"));
  produtos.DefinirLogico("Baixado", CapturarValorJsonB(item, "Baixado"));
  produtos.DefinirTexto("Observacao", CapturarValorJson(item, "Observacao"));
  produtos.DefinirDataHora("DataCriacao", CapturarValorJsonD(item, "DataCriacao"));
  produtos.DefinirTexto("NomeProduto", CapturarValorJson(item, "Nome"));
  if (!MembroPresente(item, "Grupo")) return;
  const JsonValue& grupo = *item.Membro("Grupo");
  produtos.DefinirInteiro("CodigoProdutoGrupo", CapturarValorJsonI(grupo, "CodigoProdutoGrupo"));
  produtos.DefinirTexto("CodigoReferencia", CapturarValorJson(grupo, "CodigoReferencia"));
  produtos.DefinirTexto("Nome", CapturarValorJson(grupo, "Nome"));
  if (!MembroPresente(grupo, "ImpressoraGrupo")) return;
  const JsonValue& impressora = *grupo.Membro("ImpressoraGrupo");
  produtos.DefinirTexto("Caminho", AplicarRegraDoCaminho(CapturarValorJson(impressora, "Caminho")));
  produtos.DefinirTexto("Modelo", CapturarValorJson(impressora, "Modelo"));
}

// The item's row gives the add-on its comanda, number and item.
void LerAdicional(const JsonValue& sub, const store::RecordSet& item,
                  store::RecordSet& subProdutos) {
  subProdutos.DefinirInteiro("CodigoComanda", item.Inteiro("CodigoComanda"));
  subProdutos.DefinirInteiro("Numero", item.Inteiro("Numero"));
  subProdutos.DefinirInteiro("CodigoComandaProduto", item.Inteiro("CodigoComandaProduto"));
  subProdutos.DefinirInteiro("CodigoComandaSubProduto",
                             CapturarValorJsonI(sub, "CodigoComandaProduto"));
  subProdutos.DefinirReal("Quantidade", CapturarValorJsonR(sub, "Quantidade"));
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

void LerComanda(const JsonValue& comanda, store::RecordSet& rmdComanda) {
  rmdComanda.Anexar();
  rmdComanda.DefinirInteiro("CodigoComanda", CapturarValorJsonI(comanda, "CodigoComanda"));
  rmdComanda.DefinirInteiro("Numero", CapturarValorJsonI(comanda, "Numero"));
  rmdComanda.DefinirTexto("Observacao", CapturarValorJson(comanda, "Observacao"));
  rmdComanda.DefinirDataHora("Data", CapturarValorJsonD(comanda, "Data"));
  rmdComanda.DefinirLogico("Baixado", CapturarValorJsonB(comanda, "Baixado"));
  rmdComanda.DefinirInteiro("CodigoUsuario", CapturarValorJsonI(comanda, "CodigoUsuario"));
  rmdComanda.Gravar();
}

void BuscaDadosComandaProduto(const ContextoDoServico& ctx, const JsonValue& comanda,
                              int codigoComanda, int numero, store::RecordSet& produtos,
                              store::RecordSet& subProdutos) {
  LerItens(
      ctx, {"BuscaDadosComandaProduto", "ListaComandaProdutos", "ListaComandaProduto"}, comanda,
      produtos, subProdutos,
      [&](const JsonValue& item, store::RecordSet& rs) {
        LerItem(item, codigoComanda, numero, rs);
      },
      LerAdicional);
}

bool BuscarDadosComanda(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas) {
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
      .conjuntos = {&store::RecordSets::RMDComanda, &store::RecordSets::RMDComandaProduto,
                    &store::RecordSets::RMDComandaSubProdutos},
      .gravar = &EtapasDoCiclo::GravarBancoLocal,
      .imprimir = &EtapasDoCiclo::BuscarDadosImpressao,
      .registrarSemImpressora = &EtapasDoCiclo::RegistraImpressoProdutoSemGrupo,
      .reconfirmar = &EtapasDoCiclo::ReconfirmarComandaProduto,
  };
  return BuscarListas(ctx, kComandas, {"comanda/listar/integracao"}, sets, etapas,
                      [](const ContextoDoServico& c, const JsonValue& comanda, store::RecordSets& s,
                         std::string_view) {
                        LerComanda(comanda, s.RMDComanda);
                        BuscaDadosComandaProduto(c, comanda, s.RMDComanda.Inteiro("CodigoComanda"),
                                                 s.RMDComanda.Inteiro("Numero"),
                                                 s.RMDComandaProduto, s.RMDComandaSubProdutos);
                      });
}

}  // namespace kelmora::api
