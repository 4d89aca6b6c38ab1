/*
 * Runs a download from start to finish: each path is asked, its answer checked, its elements
 * passed to the caller's reader, and then the merge and print steps are called before the next
 * path is asked. A LeituraDaLista made for each list validates elements and codes and carries the
 * list's completeness from LerItens back to BuscarListas. Failures are contained at two levels:
 * one inside LerItens costs a single entity its remaining items, while one that reaches
 * BuscarListas ends the remaining paths.
 */
#include "api/buscar_listas.h"

#include "api/alertas.h"

namespace kelmora::api {

bool BuscarListas(const ContextoDoServico& ctx, const TipoDeDownload& tipo,
                  const std::vector<const char*>& caminhos, store::RecordSets& sets,
                  EtapasDoCiclo& etapas, const LeitorDeElemento& lerElemento) {
  const std::string passo = tipo.passo;
  if (!ctx.internet.TemConexaoInternet()) {
    ctx.LinhaDeTela(passo + " - Sem conexao de internet");
    ctx.Log(passo, tipo.logSemInternet);
    AlertarSemInternet(ctx);
    // Being offline counts as handled, so the result is true; false is kept for downloads ended by
    // an exception.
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
        AlertarErroDoServico(ctx, mensagem);
        // Goes to the catch below, which logs it and returns false, so the remaining paths are not
        // asked. The longer text with the client's failure has already gone to the screen and the
        // alert.
        throw ErroJson(semResposta);
      }
      if (tipo.registrarRetorno) {
        ctx.Log(passo, "RetornoJson : " + std::string(caminho) + EscreverJsonParaLog(*resposta));
      }
      const JsonValue* lista = resposta->Membro(tipo.membroLista);
      if (lista == nullptr) {
        // Throws when "message" is missing too, and that ends the whole download. With a message,
        // continue skips the merge and print steps for this path only.
        const std::string mensagem = LerTextoEstrito(*resposta, "message");
        ctx.LinhaDeTela(passo + " - ERRO : " + mensagem);
        ctx.Log(passo, "Retorno : " + mensagem);
        AlertarErroDoServico(ctx, mensagem);
        continue;
      }
      if (!lista->ELista()) {
        throw ErroJson("'" + std::string(tipo.membroLista) + "' is not TJSONArray");
      }
      // Done once per download: emptying again for the second list would drop the rows of the
      // first.
      if (!esvaziados) {
        for (const auto conjunto : tipo.conjuntos)
          (sets.*conjunto).Esvaziar();
        esvaziados = true;
      }
      if (!lista->Itens().empty()) ctx.console.AtualizarStatus(tipo.statusProcessando);
      LeituraDaLista leitura(ctx, caminho);
      for (std::size_t p = 0; p < lista->Itens().size(); ++p) {
        const JsonValue& valor = lista->Itens()[p];
        if (!leitura.Objeto(valor, passo, tipo.membroLista, p + 1)) continue;
        const std::optional<int> codigo =
            leitura.Codigo(valor, tipo.membroCodigo, passo, tipo.membroLista, p + 1, tipo.ignorado);
        if (codigo) lerElemento(leitura, valor, *codigo, sets);
      }
      // Called after the loop, so refused codes are alerted once per list and not once per
      // element.
      leitura.AlertarCodigosRecusados();
      // The etapas object learns whether the list was read whole before any of the four steps
      // below runs.
      etapas.ListaLida(leitura.Inteira());
      if (tipo.terminoAntesDaGravacao && i + 1 == caminhos.size()) ctx.Log(passo, tipo.logTermino);
      // Tests the accumulated set, not this list. If the first list gave 2 orders and the second
      // is empty, the set still holds 2 rows and the merge runs again. The other three steps run
      // even with no rows.
      if (!(sets.*tipo.conjuntos.front()).Vazio()) (etapas.*tipo.gravar)();
      (etapas.*tipo.imprimir)();
      (etapas.*tipo.registrarSemImpressora)();
      (etapas.*tipo.reconfirmar)();
    }
    if (!tipo.terminoAntesDaGravacao) ctx.Log(passo, tipo.logTermino);
    return true;
  } catch (const std::exception& e) {
    // Exceptions from the merge and print steps arrive here too, not only those from the request
    // or the reading.
    ctx.Log(passo, std::string("Except : ") + e.what());
    return false;
  }
}

void LerItens(LeituraDaLista& leitura, const ListaDeItens& lista, const JsonValue& objeto,
              std::string_view dono, store::RecordSet& produtos, store::RecordSet& subProdutos,
              const std::function<void(const JsonValue&, int codigo, store::RecordSet&)>& lerItem,
              const std::function<void(const JsonValue&, const store::RecordSet&,
                                       store::RecordSet&)>& lerAdicional) {
  const ContextoDoServico& ctx = leitura.Contexto();
  const std::string rotulo = lista.rotulo;
  ctx.Log(lista.passo, rotulo + " Inicio");
  ctx.Log(lista.passo, EscreverJsonParaLog(objeto));
  const std::string onde = std::string(lista.membro) + " " + std::string(dono);
  try {
    const std::vector<JsonValue>& itens = ListaObrigatoria(objeto, lista.membro).Itens();
    for (std::size_t p = 0; p < itens.size(); ++p) {
      const JsonValue& item = itens[p];
      // Checked before Anexar, as is the code, so a skipped item leaves no half-filled row behind.
      if (!leitura.Objeto(item, lista.passo, onde, p + 1)) continue;
      const std::optional<int> codigo =
          leitura.Codigo(item, lista.membroCodigo, lista.passo, onde, p + 1, "item ignorado");
      if (!codigo) continue;
      produtos.Anexar();
      lerItem(item, *codigo, produtos);
      if (MembroPresente(item, "ListaSubProduto")) {
        const std::string ondeAdicional =
            "ListaSubProduto do item " + std::to_string(*codigo) + " " + std::string(dono);
        const std::vector<JsonValue>& subs = ListaObrigatoria(item, "ListaSubProduto").Itens();
        for (std::size_t q = 0; q < subs.size(); ++q) {
          if (!leitura.Objeto(subs[q], lista.passo, ondeAdicional, q + 1)) continue;
          bool codigosValidos = true;
          for (const char* membro : lista.codigosAdicional) {
            // The && stops at the first refused code, so later codes of that add-on are not read.
            // What counts is that a code came back, not its value.
            codigosValidos =
                codigosValidos && leitura.Codigo(subs[q], membro, lista.passo, ondeAdicional, q + 1,
                                                 "adicional ignorado");
          }
          if (!codigosValidos) continue;
          subProdutos.Anexar();
          // The item's row is filled but not yet posted at this point, since its Gravar comes
          // after the add-ons.
          lerAdicional(subs[q], produtos, subProdutos);
        }
        // Called once after all the add-ons, and also when none was appended, so Gravar must keep
        // accepting a call with no new row.
        subProdutos.Gravar();
      }
      produtos.Gravar();
    }
    // Orders end their items with the comanda items' line: support scripts look for it.
    ctx.Log("BuscaDadosComandaProduto", "ListaComandaProdutos Fim");
  } catch (const std::exception& e) {
    // The mark outlives this entity: BuscarListas passes Inteira() of this same reading to
    // ListaLida once the loop ends.
    leitura.MarcarIncompleta();
    ctx.Log(lista.passo, rotulo + " Except : " + e.what());
  }
}

void DefinirDataHoraOuNulo(store::RecordSet& rs, std::string_view campo,
                           const platform::LocalDateTime& valor) {
  // kDataHoraZero is the readers' only sign of failure, so it has to be caught here before it is
  // stored as a real date.
  if (valor == kDataHoraZero) {
    rs.DefinirNulo(campo);
  } else {
    rs.DefinirDataHora(campo, valor);
  }
}

}  // namespace kelmora::api
