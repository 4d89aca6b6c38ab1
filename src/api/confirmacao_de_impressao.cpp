/*
 * Tells the service which printed rows went out, or that one order is accepted, and turns each
 * answer into a bool plus a log line and a screen line. The two item reports walk the record set,
 * build a JSON list of row codes, send it through a new client and share one reader for the
 * answer. Exceptions leave the item reports, while the acceptance turns a std::exception into an
 * alert and false.
 */
#include "api/confirmacao_de_impressao.h"

#include "api/alertas.h"
#include "api/capturar_valor_json.h"

namespace kelmora::api {

namespace {

// Walks the set from its first row in batch mode.
template <typename Funcao>
void ParaCadaLinha(store::RecordSet& rs, Funcao funcao) {
  rs.IniciarLote();
  try {
    // Rewinds first, so the walk covers the whole set wherever the cursor stood; with an empty set
    // funcao is not called.
    for (rs.Primeiro(); !rs.Fim(); rs.Proximo())
      funcao();
  } catch (...) {
    // Batch mode must end on this way out too, or the set would stay in it after funcao throws.
    rs.EncerrarLote();
    throw;
  }
  rs.EncerrarLote();
}

// The flag is compared as text, so {"success":true} and {"success":"true"} both count as accepted,
// while 1 or "True" is a refusal. No object, or one without "success", throws instead of returning
// false.
bool RelatarResposta(const ContextoDoServico& ctx, const char* passo,
                     const std::optional<JsonValue>& resposta) {
  if (!resposta) throw ErroJson(std::string(passo) + ": o serviço não respondeu com um objeto");
  const std::string sucesso = LerTextoEstrito(*resposta, "success");
  if (sucesso != "true") {
    // Read only on a refusal, and required there: without "message" this throws before either line
    // is written.
    const std::string mensagem = LerTextoEstrito(*resposta, "message");
    ctx.Log(passo, "Falha : " + mensagem);
    ctx.LinhaDeTela(std::string(passo) + " : " + mensagem);
    return false;
  }
  ctx.Log(passo, "Sucesso : " + sucesso);
  ctx.LinhaDeTela(std::string(passo) + " : " + sucesso);
  return true;
}

}  // namespace

bool AtualizarComandaProduto(const ContextoDoServico& ctx, store::RecordSet& rmdPedido) {
  constexpr const char* kPasso = "AtualizarComandaProduto";
  ctx.Log(kPasso, "Atualizando comanda/integrar Inicio");
  const auto cliente = ctx.NovoCliente();
  JsonValue lista = JsonValue::Lista();
  ParaCadaLinha(rmdPedido, [&] {
    // Codes travel as JSON text, not numbers: rows 41 and 42 give
    // [{"CodigoComandaProduto":"41"},{"CodigoComandaProduto":"42"}]. An empty set still sends an
    // empty list.
    const std::string codigo = std::to_string(rmdPedido.Inteiro("CodigoComandaProduto"));
    JsonValue item = JsonValue::Objeto();
    item.Adicionar("CodigoComandaProduto", JsonValue::Texto(codigo));
    lista.Adicionar(std::move(item));
    ctx.Log(kPasso, "CodigoComandaProduto : " + codigo);
  });
  const bool aceito =
      RelatarResposta(ctx, kPasso, cliente->updateComanda("comanda/integrar", lista));
  ctx.Log(kPasso, "Atualizando comanda/integrar Fim");
  return aceito;
}

bool AtualizarPedidoProduto(const ContextoDoServico& ctx, store::RecordSet& rmdPedido) {
  constexpr const char* kPasso = "AtualizarPedidoProduto";
  ctx.Log(kPasso, "Atualizando Pedido/integrar Inicio");
  // The order number comes from the first row and stands for the whole set, so the rows must all
  // belong to one order.
  rmdPedido.Primeiro();
  const auto cliente = ctx.NovoCliente();
  // An empty set sends the empty text as the order code.
  const std::string codigoPedido =
      rmdPedido.Fim() ? std::string() : std::to_string(rmdPedido.Inteiro("Numero"));
  JsonValue pedido = JsonValue::Objeto();
  pedido.Adicionar("CodigoPedido", JsonValue::Texto(codigoPedido));
  JsonValue itens = JsonValue::Lista();
  ParaCadaLinha(rmdPedido, [&] {
    // The row's CodigoComandaProduto goes out under another name, CodigoProdutoPedido. Order 7
    // with row 41 becomes [{"CodigoPedido":"7","ListaProduto":[{"CodigoProdutoPedido":"41"}]}].
    const std::string codigo = std::to_string(rmdPedido.Inteiro("CodigoComandaProduto"));
    JsonValue item = JsonValue::Objeto();
    item.Adicionar("CodigoProdutoPedido", JsonValue::Texto(codigo));
    itens.Adicionar(std::move(item));
    ctx.Log(kPasso, "CodigoPedidoProduto : " + codigo);
  });
  // The list is moved into the order, so this has to follow the walk that fills it.
  pedido.Adicionar("ListaProduto", std::move(itens));
  JsonValue lista = JsonValue::Lista();
  lista.Adicionar(std::move(pedido));
  const bool aceito =
      RelatarResposta(ctx, kPasso, cliente->updateComanda("pedido/integrar", lista));
  ctx.Log(kPasso, "Atualizando pedido/integrar Fim");
  return aceito;
}

bool AtualizarPedidoSituacao(const ContextoDoServico& ctx, int codigoPedido) {
  ctx.Log("AtualizarPedidoSituacao", "Atualizando api/pedido/aceitar/:CodigoPedido Inicio");
  const std::string codigo = std::to_string(codigoPedido);
  // Stays false when the request throws, which makes the return below right on that path as well.
  bool aceito = false;
  try {
    // The order is named in the path alone (7 gives pedido/aceitar/7); the list that goes with it
    // is empty.
    aceito = ctx.NovoCliente()->gravarVinculo("pedido/aceitar/" + codigo, JsonValue::Lista());
    if (aceito) {
      ctx.Log("AtualizarPedidoProduto", "Aceito");
      ctx.LinhaDeTela("AtualizarPedidoProduto : Aceito");
    } else {
      ctx.Log("AtualizarPedidoProduto", "Falha ao aceitar codigopedido " + codigo);
      ctx.LinhaDeTela("AtualizarPedidoProduto : Falha ao aceitar codigopedido " + codigo);
    }
  } catch (const std::exception& e) {
    // A refused or lost acceptance stops nothing else: the order stays listed as waiting and is
    // accepted again at the next cycle.
    const std::string mensagem =
        "Falha ao aceitar codigopedido " + codigo + " : " + std::string(e.what());
    ctx.Log("AtualizarPedidoProduto", "Except : " + mensagem);
    ctx.LinhaDeTela("AtualizarPedidoProduto : " + mensagem);
    // Raised for exceptions only; a plain false from gravarVinculo is logged above without an
    // alert.
    AlertarErroDoServico(ctx, mensagem);
  }
  ctx.Log("AtualizarPedidoProduto", "Atualizando pedido/integrar Fim");
  return aceito;
}

}  // namespace kelmora::api
