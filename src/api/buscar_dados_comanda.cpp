#include "api/comanda_download.h"

#include "api/json_lists.h"
#include "api/json_readers.h"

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

void LerAdicional(const JsonValue& sub, int codigoComanda, int numero, int codigoItem,
                  store::RecordSet& subProdutos) {
  subProdutos.DefinirInteiro("CodigoComanda", codigoComanda);
  subProdutos.DefinirInteiro("Numero", numero);
  subProdutos.DefinirInteiro("CodigoComandaProduto", codigoItem);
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
  constexpr const char* kPasso = "BuscaDadosComandaProduto";
  ctx.Log(kPasso, "ListaComandaProdutos Inicio");
  ctx.Log(kPasso, EscreverJsonParaLog(comanda));
  try {
    for (const JsonValue& valor : ListaObrigatoria(comanda, "ListaComandaProduto").Itens()) {
      const JsonValue& item = ObjetoObrigatorio(valor, "ListaComandaProduto");
      produtos.Anexar();
      LerItem(item, codigoComanda, numero, produtos);
      if (MembroPresente(item, "ListaSubProduto")) {
        const int codigoItem = produtos.Inteiro("CodigoComandaProduto");
        for (const JsonValue& sub : ListaObrigatoria(item, "ListaSubProduto").Itens()) {
          subProdutos.Anexar();
          LerAdicional(ObjetoObrigatorio(sub, "ListaSubProduto"), codigoComanda, numero, codigoItem,
                       subProdutos);
        }
        subProdutos.Gravar();
      }
      produtos.Gravar();
    }
    ctx.Log(kPasso, "ListaComandaProdutos Fim");
  } catch (const std::exception& e) {
    ctx.Log(kPasso, std::string("ListaComandaProdutos Except : ") + e.what());
  }
}

bool BuscarDadosComanda(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas) {
  constexpr const char* kPasso = "BuscarDadosComanda";
  if (!ctx.internet.TemConexaoInternet()) {
    ctx.LinhaDeTela("BuscarDadosComanda - Sem conexao de internet");
    ctx.Log(kPasso, "Sem conexao de internet");
    ctx.console.MostrarAlerta(kAlertaDeConexao, TextoSemConexao());
    return true;
  }
  try {
    ctx.console.AtualizarStatus("Buscando Comandas...");
    ctx.Log(kPasso, "Iniciando busca de comandas...");
    const std::unique_ptr<TKelmoraRequest> cliente = ctx.NovoCliente();
    ctx.LinhaDeTela(kPasso);
    ctx.Log(kPasso, "Inicio");

    const std::optional<JsonValue> resposta = cliente->listarDados("comanda/listar/integracao", 0);
    if (!resposta) throw ErroJson("Sem resposta do serviço para comanda/listar/integracao");
    const JsonValue* lista = resposta->Membro("ListaComandas");
    if (lista == nullptr) {
      const std::string mensagem = LerTextoEstrito(*resposta, "message");
      ctx.LinhaDeTela("BuscarDadosComanda - ERRO : " + mensagem);
      ctx.Log(kPasso, "Retorno : " + mensagem);
      ctx.console.MostrarAlerta(kAlertaDeConexao, TextoDeErroDeConexao(mensagem));
      return true;
    }
    if (!lista->ELista()) throw ErroJson("'ListaComandas' is not TJSONArray");

    sets.RMDComanda.Esvaziar();
    sets.RMDComandaProduto.Esvaziar();
    sets.RMDComandaSubProdutos.Esvaziar();
    if (!lista->Itens().empty()) ctx.console.AtualizarStatus("Processando Comandas...");
    for (const JsonValue& valor : lista->Itens()) {
      const JsonValue& comanda = ObjetoObrigatorio(valor, "ListaComandas");
      LerComanda(comanda, sets.RMDComanda);
      BuscaDadosComandaProduto(ctx, comanda, sets.RMDComanda.Inteiro("CodigoComanda"),
                               sets.RMDComanda.Inteiro("Numero"), sets.RMDComandaProduto,
                               sets.RMDComandaSubProdutos);
    }
    ctx.Log(kPasso, "Termino busca de comandas");
    if (!sets.RMDComanda.Vazio()) etapas.GravarBancoLocal();
    etapas.BuscarDadosImpressao();
    etapas.RegistraImpressoProdutoSemGrupo();
    return true;
  } catch (const std::exception& e) {
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    return false;
  }
}

}  // namespace kelmora::api
