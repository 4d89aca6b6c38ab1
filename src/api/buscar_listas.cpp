#include "api/buscar_listas.h"

namespace kelmora::api {

bool BuscarListas(const ContextoDoServico& ctx, const TipoDeDownload& tipo,
                  const std::vector<const char*>& caminhos, store::RecordSets& sets,
                  EtapasDoCiclo& etapas, const LeitorDeElemento& lerElemento) {
  const std::string passo = tipo.passo;
  if (!ctx.internet.TemConexaoInternet()) {
    ctx.LinhaDeTela(passo + " - Sem conexao de internet");
    ctx.Log(passo, tipo.logSemInternet);
    ctx.console.MostrarAlerta(kAlertaDeConexao, TextoSemConexao());
    return true;
  }
  try {
    ctx.console.AtualizarStatus(tipo.statusBuscando);
    ctx.Log(passo, tipo.logIniciando);
    const std::unique_ptr<TKelmoraRequest> cliente = ctx.NovoCliente();
    ctx.LinhaDeTela(passo);
    ctx.Log(passo, "Inicio");

    bool esvaziados = false;
    for (std::size_t i = 0; i < caminhos.size(); ++i) {
      const char* caminho = caminhos[i];
      const std::optional<JsonValue> resposta = cliente->listarDados(caminho, 0);
      if (!resposta) {
        // No answer at all (the login or the request could not reach the service): the
        // operator sees why at every tick it lasts, not only the activity log.
        const std::string semResposta = std::string("Sem resposta do serviço para ") + caminho;
        const std::string mensagem = cliente->ultimaFalha().empty()
                                         ? semResposta
                                         : semResposta + " (" + cliente->ultimaFalha() + ")";
        ctx.LinhaDeTela(passo + " - ERRO : " + mensagem);
        ctx.console.AtualizarStatus(kStatusSemServico);
        ctx.console.MostrarAlerta(kAlertaDeConexao, TextoDeErroDeConexao(mensagem));
        throw ErroJson(semResposta);
      }
      if (tipo.registrarRetorno) {
        ctx.Log(passo, "RetornoJson : " + std::string(caminho) + EscreverJsonParaLog(*resposta));
      }
      const JsonValue* lista = resposta->Membro(tipo.membroLista);
      if (lista == nullptr) {
        const std::string mensagem = LerTextoEstrito(*resposta, "message");
        ctx.LinhaDeTela(passo + " - ERRO : " + mensagem);
        ctx.Log(passo, "Retorno : " + mensagem);
        ctx.console.MostrarAlerta(kAlertaDeConexao, TextoDeErroDeConexao(mensagem));
        continue;
      }
      if (!lista->ELista()) {
        throw ErroJson("'" + std::string(tipo.membroLista) + "' is not TJSONArray");
      }
      if (!esvaziados) {
        for (const auto conjunto : tipo.conjuntos)
          (sets.*conjunto).Esvaziar();
        esvaziados = true;
      }
      if (!lista->Itens().empty()) ctx.console.AtualizarStatus(tipo.statusProcessando);
      for (const JsonValue& valor : lista->Itens()) {
        lerElemento(ctx, ObjetoObrigatorio(valor, tipo.membroLista), sets, caminho);
      }
      if (tipo.terminoAntesDaGravacao && i + 1 == caminhos.size()) ctx.Log(passo, tipo.logTermino);
      if (!(sets.*tipo.conjuntos.front()).Vazio()) (etapas.*tipo.gravar)();
      (etapas.*tipo.imprimir)();
      (etapas.*tipo.registrarSemImpressora)();
      (etapas.*tipo.reconfirmar)();
    }
    if (!tipo.terminoAntesDaGravacao) ctx.Log(passo, tipo.logTermino);
    return true;
  } catch (const std::exception& e) {
    ctx.Log(passo, std::string("Except : ") + e.what());
    return false;
  }
}

void LerItens(const ContextoDoServico& ctx, const ListaDeItens& lista, const JsonValue& objeto,
              store::RecordSet& produtos, store::RecordSet& subProdutos,
              const std::function<void(const JsonValue&, store::RecordSet&)>& lerItem,
              const std::function<void(const JsonValue&, const store::RecordSet&,
                                       store::RecordSet&)>& lerAdicional) {
  const std::string rotulo = lista.rotulo;
  ctx.Log(lista.passo, rotulo + " Inicio");
  ctx.Log(lista.passo, EscreverJsonParaLog(objeto));
  try {
    for (const JsonValue& valor : ListaObrigatoria(objeto, lista.membro).Itens()) {
      const JsonValue& item = ObjetoObrigatorio(valor, lista.membro);
      produtos.Anexar();
      lerItem(item, produtos);
      if (MembroPresente(item, "ListaSubProduto")) {
        for (const JsonValue& sub : ListaObrigatoria(item, "ListaSubProduto").Itens()) {
          subProdutos.Anexar();
          lerAdicional(ObjetoObrigatorio(sub, "ListaSubProduto"), produtos, subProdutos);
        }
        subProdutos.Gravar();
      }
      produtos.Gravar();
    }
    // Orders end their items with the comanda items' line: support scripts look for it.
    ctx.Log("BuscaDadosComandaProduto", "ListaComandaProdutos Fim");
  } catch (const std::exception& e) {
    ctx.Log(lista.passo, rotulo + " Except : " + e.what());
  }
}

}  // namespace kelmora::api
