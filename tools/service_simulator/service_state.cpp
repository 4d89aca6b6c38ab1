/*
 * Keeps the state of a simulated POS service in memory and builds its JSON answers. The
 * constructor loads the scenario through the same functions that add comandas and orders later, so
 * both paths give out codes alike. Listings are rebuilt on each call from stored headers and
 * items, leaving out items whose codes are in the confirmation sets; the integration calls only
 * add to those sets, and no stored item is erased. One non-recursive mutex guards the state: the
 * public methods lock it themselves, while the private AdicionarComanda and AdicionarPedido expect
 * it to be held already.
 */
#include "service_state.h"

#include <openssl/rand.h>

#include <ctime>

#include "api/capturar_valor_json.h"

namespace kelmora::simulador {

namespace {

using api::CapturarValorJson;
using api::CapturarValorJsonI;

// Body of the refusals: the status carries the outcome and "message" the text for a person.
JsonValue Mensagem(const std::string& texto) {
  JsonValue objeto = JsonValue::Objeto();
  objeto.Adicionar("message", JsonValue::Texto(texto));
  return objeto;
}

// JsonValue::Numero takes the number as text, hence the conversion.
JsonValue Numero(int valor) {
  return JsonValue::Numero(std::to_string(valor));
}

// Uses local time, so the text depends on the machine's time zone. localtime_r fills a buffer of
// the caller's, where plain localtime would share one between the server's threads. The format
// gives 19 characters for a four-digit year, well within the 32.
std::string DataHora(std::chrono::system_clock::time_point instante) {
  const std::time_t t = std::chrono::system_clock::to_time_t(instante);
  std::tm partes{};
  localtime_r(&t, &partes);
  char texto[32];
  std::strftime(texto, sizeof texto, "%d/%m/%Y %H:%M:%S", &partes);
  return texto;
}

// Sixteen random bytes become 32 lowercase hex digits, high half first: byte 0xA7 adds "a" and
// then "7".
std::string CodigoAleatorio() {
  unsigned char bytes[16];
  RAND_bytes(bytes, sizeof bytes);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string texto;
  for (const unsigned char b : bytes) {
    texto += kHex[b >> 4];
    texto += kHex[b & 15];
  }
  return texto;
}

// Lets callers loop without testing for a missing member or one of another type. The result refers
// into `objeto`, or to the shared empty list, so `objeto` must outlive it and must not be a
// temporary that is gone before the loop ends.
const JsonValue& ListaOuVazia(const JsonValue& objeto, std::string_view nome) {
  static const JsonValue vazia = JsonValue::Lista();
  const JsonValue* membro = objeto.Membro(nome);
  return (membro != nullptr && membro->ELista()) ? *membro : vazia;
}

// The objects of a body that may be one object or a list of them.
std::vector<JsonValue> Objetos(const JsonValue& corpo) {
  // The results are copies, so callers may change them freely. Items that are not objects are
  // dropped, and a body that is neither object nor list gives an empty vector, so nothing gets
  // added.
  if (corpo.EObjeto()) return {corpo};
  std::vector<JsonValue> objetos;
  if (corpo.ELista()) {
    for (const JsonValue& item : corpo.Itens()) {
      if (item.EObjeto()) objetos.push_back(item);
    }
  }
  return objetos;
}

}  // namespace

// Every part of the scenario is optional: a missing or mistyped member leaves an empty list, an
// empty object or the default validity.
EstadoDoServico::EstadoDoServico(const JsonValue& cenario)
    : empresa_(JsonValue::Objeto()), grupos_(JsonValue::Lista()), geracao_(JsonValue::Objeto()) {
  for (const JsonValue& usuario : ListaOuVazia(cenario, "usuarios").Itens()) {
    usuarios_.push_back(usuario);
  }
  // Zero or a negative number keeps the default of 60 minutes; otherwise each code would be
  // expired from the moment it is made.
  if (const int minutos = CapturarValorJsonI(cenario, "validadeCodigoMinutos"); minutos > 0) {
    validadeMinutos_ = minutos;
  }
  if (const JsonValue* empresa = cenario.Membro("empresa"); empresa && empresa->EObjeto()) {
    empresa_ = *empresa;
  }
  grupos_ = ListaOuVazia(cenario, "grupos");
  if (const JsonValue* geracao = cenario.Membro("geracao"); geracao && geracao->EObjeto()) {
    geracao_ = *geracao;
  }
  AdicionarComandas(ListaOuVazia(cenario, "comandas"));
  // Orders go in one at a time because AdicionarPedidos takes a single situation for its whole
  // list, while each scenario order may name its own.
  for (const JsonValue& pedido : ListaOuVazia(cenario, "pedidos").Itens()) {
    const std::string situacao = CapturarValorJson(pedido, "Situacao");
    JsonValue lista = JsonValue::Lista();
    lista.Adicionar(pedido);
    AdicionarPedidos(lista, situacao.empty() ? "ACEITO" : situacao);
  }
}

// The first user whose three fields all match exactly gets a new code. Codes from earlier logins
// stay in the list and remain valid until their own expiry, so several clients can be logged in at
// once.
RespostaDoServico EstadoDoServico::Autenticar(const JsonValue& corpo) {
  std::lock_guard trava(mutex_);
  for (const JsonValue& usuario : usuarios_) {
    if (CapturarValorJson(usuario, "Usuario") == CapturarValorJson(corpo, "Usuario") &&
        CapturarValorJson(usuario, "Senha") == CapturarValorJson(corpo, "Senha") &&
        CapturarValorJson(usuario, "Email") == CapturarValorJson(corpo, "Email")) {
      Codigo codigo{CodigoAleatorio(),
                    std::chrono::system_clock::now() + std::chrono::minutes(validadeMinutos_)};
      codigos_.push_back(codigo);
      JsonValue resposta = JsonValue::Objeto();
      resposta.Adicionar("CodigoComunicacao", JsonValue::Texto(codigo.texto));
      resposta.Adicionar("DataExpiracao", JsonValue::Texto(DataHora(codigo.expira)));
      resposta.Adicionar("CodigoUsuario", Numero(CapturarValorJsonI(usuario, "CodigoUsuario")));
      resposta.Adicionar("CodigoEmpresa", Numero(CapturarValorJsonI(usuario, "CodigoEmpresa")));
      return {200, std::move(resposta)};
    }
  }
  return {401, Mensagem("Não existe dados para autenticação")};
}

// Expired codes are kept in the list, which is how an expired code gets a different message from
// one that was never issued.
std::optional<RespostaDoServico> EstadoDoServico::VerificarCodigo(const std::string& codigo) {
  std::lock_guard trava(mutex_);
  for (const Codigo& c : codigos_) {
    if (c.texto != codigo) continue;
    // With `<=`, a code is refused from the very instant it expires, so ExpirarCodigos takes
    // effect even if the clock has not ticked since.
    if (c.expira <= std::chrono::system_clock::now()) {
      return RespostaDoServico{401, Mensagem("Código de comunicação expirado")};
    }
    return std::nullopt;
  }
  return RespostaDoServico{401, Mensagem("Código de comunicação inválido")};
}

void EstadoDoServico::ExpirarCodigos() {
  std::lock_guard trava(mutex_);
  for (Codigo& c : codigos_)
    c.expira = std::chrono::system_clock::now();
}

// The answer is the same whatever code is passed: the scenario's object, or an empty one.
RespostaDoServico EstadoDoServico::Empresa(const std::string&) {
  std::lock_guard trava(mutex_);
  return {200, empresa_};
}

RespostaDoServico EstadoDoServico::Grupos() {
  std::lock_guard trava(mutex_);
  JsonValue resposta = JsonValue::Objeto();
  resposta.Adicionar("Dados", grupos_);
  return {200, std::move(resposta)};
}

// Listing changes nothing: the same items come back on every call until IntegrarComandas records
// their codes.
RespostaDoServico EstadoDoServico::ListarComandas() {
  std::lock_guard trava(mutex_);
  JsonValue lista = JsonValue::Lista();
  for (const Comanda& comanda : comandas_) {
    JsonValue itens = JsonValue::Lista();
    for (const JsonValue& item : comanda.itens) {
      if (!itensComandaConfirmados_.count(CapturarValorJsonI(item, "CodigoComandaProduto"))) {
        itens.Adicionar(item);
      }
    }
    // Drops a comanda once all its items are confirmed, and also one that was added without items.
    if (itens.Itens().empty()) continue;
    // The stored header has no "ListaComandaProduto", so the filtered list added here is the only
    // member of that name.
    JsonValue objeto = comanda.cabecalho;
    objeto.Adicionar("ListaComandaProduto", std::move(itens));
    lista.Adicionar(std::move(objeto));
  }
  JsonValue resposta = JsonValue::Objeto();
  resposta.Adicionar("ListaComandas", std::move(lista));
  return {200, std::move(resposta)};
}

RespostaDoServico EstadoDoServico::ListarPedidos(const std::string& situacao) {
  std::lock_guard trava(mutex_);
  JsonValue lista = JsonValue::Lista();
  for (const Pedido& pedido : pedidos_) {
    if (pedido.situacao != situacao) continue;
    JsonValue itens = JsonValue::Lista();
    for (const JsonValue& item : pedido.itens) {
      if (!itensPedidoConfirmados_.count(CapturarValorJsonI(item, "CodigoPedidoProduto"))) {
        itens.Adicionar(item);
      }
    }
    // Unlike a comanda, an order that never had items is still listed, with an empty list. Only
    // one that had items and has none left is skipped.
    if (itens.Itens().empty() && !pedido.itens.empty()) continue;
    JsonValue objeto = pedido.cabecalho;
    objeto.Adicionar("ListaProduto", std::move(itens));
    lista.Adicionar(std::move(objeto));
  }
  JsonValue resposta = JsonValue::Objeto();
  resposta.Adicionar("ListaPedidos", std::move(lista));
  return {200, std::move(resposta)};
}

// Codes are recorded without checking that a comanda has them, and repeats change nothing because
// they go into a set. The record outlives the call: if item 7 is confirmed and a comanda is later
// added with a given item code 7, that item is not listed.
RespostaDoServico EstadoDoServico::IntegrarComandas(const JsonValue& corpo) {
  if (!corpo.ELista()) {
    JsonValue erro = Mensagem("Corpo inválido: esperada uma lista");
    erro.Adicionar("success", JsonValue::Booleano(false));
    return {400, std::move(erro)};
  }
  std::lock_guard trava(mutex_);
  for (const JsonValue& item : corpo.Itens()) {
    if (item.EObjeto())
      itensComandaConfirmados_.insert(CapturarValorJsonI(item, "CodigoComandaProduto"));
  }
  JsonValue resposta = JsonValue::Objeto();
  resposta.Adicionar("success", JsonValue::Booleano(true));
  resposta.Adicionar("message", JsonValue::Texto("Itens integrados"));
  return {200, std::move(resposta)};
}

RespostaDoServico EstadoDoServico::IntegrarPedidos(const JsonValue& corpo) {
  // Checked before locking, as it needs no state; a refused body leaves the confirmations
  // untouched.
  if (!corpo.ELista()) {
    JsonValue erro = Mensagem("Corpo inválido: esperada uma lista");
    erro.Adicionar("success", JsonValue::Booleano(false));
    return {400, std::move(erro)};
  }
  std::lock_guard trava(mutex_);
  for (const JsonValue& pedido : corpo.Itens()) {
    if (!pedido.EObjeto()) continue;
    // Item codes sit one level down, inside each order. An order without the list adds nothing and
    // the answer is still 200.
    for (const JsonValue& item : ListaOuVazia(pedido, "ListaProduto").Itens()) {
      if (item.EObjeto())
        itensPedidoConfirmados_.insert(CapturarValorJsonI(item, "CodigoProdutoPedido"));
    }
  }
  JsonValue resposta = JsonValue::Objeto();
  resposta.Adicionar("success", JsonValue::Booleano(true));
  resposta.Adicionar("message", JsonValue::Texto("Pedido integrado"));
  return {200, std::move(resposta)};
}

RespostaDoServico EstadoDoServico::AceitarPedido(const std::string& codigo) {
  std::lock_guard trava(mutex_);
  for (Pedido& pedido : pedidos_) {
    // Compares as text, so a path that is not a number needs no parsing and simply matches
    // nothing; "007" does not match order 7.
    if (std::to_string(CapturarValorJsonI(pedido.cabecalho, "CodigoPedido")) != codigo) continue;
    // Accepting twice answers success both times but records the order once. An order added as
    // "ACEITO" does not enter pedidosAceitos_ at all.
    if (pedido.situacao != "ACEITO") {
      pedido.situacao = "ACEITO";
      pedidosAceitos_.push_back(CapturarValorJsonI(pedido.cabecalho, "CodigoPedido"));
    }
    JsonValue resposta = JsonValue::Objeto();
    resposta.Adicionar("success", JsonValue::Booleano(true));
    return {200, std::move(resposta)};
  }
  return {404, Mensagem("Pedido " + codigo + " não encontrado")};
}

// Returns the codes in the order the comandas were given, so a caller learns the fresh ones. The
// lock is taken per comanda, so a listing on another thread may see only part of a batch.
JsonValue EstadoDoServico::AdicionarComandas(const JsonValue& comandas) {
  JsonValue codigos = JsonValue::Lista();
  for (JsonValue comanda : Objetos(comandas)) {
    std::lock_guard trava(mutex_);
    AdicionarComanda(std::move(comanda));
    // Still under the lock that covered the insertion, so back() is the comanda just added and not
    // one from another thread.
    codigos.Adicionar(Numero(CapturarValorJsonI(comandas_.back().cabecalho, "CodigoComanda")));
  }
  return codigos;
}

JsonValue EstadoDoServico::AdicionarPedidos(const JsonValue& pedidos, const std::string& situacao) {
  JsonValue codigos = JsonValue::Lista();
  for (JsonValue pedido : Objetos(pedidos)) {
    std::lock_guard trava(mutex_);
    AdicionarPedido(std::move(pedido), situacao);
    codigos.Adicionar(Numero(CapturarValorJsonI(pedidos_.back().cabecalho, "CodigoPedido")));
  }
  return codigos;
}

// The caller must hold mutex_, since the code counter and comandas_ both change here.
void EstadoDoServico::AdicionarComanda(JsonValue comanda) {
  // Codes given by the scenario are kept; fresh codes never collide with them.
  auto codigo = [this](JsonValue& objeto, std::string_view nome) {
    // With the counter at 100000, a missing code becomes 100001; a given 100500 is kept and lifts
    // the counter, so the next fresh one is 100501.
    int valor = CapturarValorJsonI(objeto, nome);
    if (valor <= 0) {
      valor = NovoCodigo();
      objeto.Definir(nome, Numero(valor));
    } else if (valor > ultimoCodigo_) {
      ultimoCodigo_ = valor;
    }
    return valor;
  };
  codigo(comanda, "CodigoComanda");
  if (CapturarValorJsonI(comanda, "Numero") <= 0) {
    // A short number for the comanda, from the last three digits of its code: 100042 gives 42.
    comanda.Definir("Numero", Numero(CapturarValorJsonI(comanda, "CodigoComanda") % 1000));
  }
  if (comanda.Membro("Data") == nullptr) {
    comanda.Adicionar("Data", JsonValue::Texto(DataHora(std::chrono::system_clock::now())));
  }
  // Copied only after code, number and date are set, so that the header carries them. The items
  // are then taken from `comanda` itself, as the header loses its list.
  Comanda nova{comanda, {}};
  nova.cabecalho.Remover("ListaComandaProduto");
  if (JsonValue* itens = comanda.Membro("ListaComandaProduto");
      itens != nullptr && itens->ELista()) {
    for (JsonValue& item : itens->Itens()) {
      if (!item.EObjeto()) continue;
      // Items and their add-ons draw from the same counter as the comandas, and must get their
      // codes before the item is copied into nova.itens below.
      codigo(item, "CodigoComandaProduto");
      if (JsonValue* subs = item.Membro("ListaSubProduto"); subs != nullptr && subs->ELista()) {
        for (JsonValue& sub : subs->Itens()) {
          if (sub.EObjeto()) codigo(sub, "CodigoComandaProduto");
        }
      }
      nova.itens.push_back(item);
    }
  }
  comandas_.push_back(std::move(nova));
}

// Needs mutex_ held, as AdicionarComanda does, and shares its code counter.
void EstadoDoServico::AdicionarPedido(JsonValue pedido, const std::string& situacao) {
  auto codigo = [this](JsonValue& objeto, std::string_view nome) {
    int valor = CapturarValorJsonI(objeto, nome);
    if (valor <= 0) {
      valor = NovoCodigo();
      objeto.Definir(nome, Numero(valor));
    } else if (valor > ultimoCodigo_) {
      ultimoCodigo_ = valor;
    }
    return valor;
  };
  codigo(pedido, "CodigoPedido");
  // The situation lives in Pedido::situacao, which AceitarPedido changes; a copy left in the
  // header would go stale.
  pedido.Remover("Situacao");
  if (pedido.Membro("Data") == nullptr) {
    pedido.Adicionar("Data", JsonValue::Texto(DataHora(std::chrono::system_clock::now())));
  }
  Pedido novo{situacao, pedido, {}};
  novo.cabecalho.Remover("ListaProduto");
  if (JsonValue* itens = pedido.Membro("ListaProduto"); itens != nullptr && itens->ELista()) {
    for (JsonValue& item : itens->Itens()) {
      if (!item.EObjeto()) continue;
      const int codigoItem = codigo(item, "CodigoPedidoProduto");
      if (JsonValue* subs = item.Membro("ListaSubProduto"); subs != nullptr && subs->ELista()) {
        // An add-on's own code is its "CodigoPedidoProduto"; "CodigoPedidoSubProduto" names
        // the item it belongs to.
        for (JsonValue& sub : subs->Itens()) {
          if (!sub.EObjeto()) continue;
          codigo(sub, "CodigoPedidoProduto");
          // A link given by the caller is kept; otherwise the add-on points to the item that
          // contains it, whose code was settled just above.
          if (CapturarValorJsonI(sub, "CodigoPedidoSubProduto") <= 0) {
            sub.Definir("CodigoPedidoSubProduto", Numero(codigoItem));
          }
        }
      }
      novo.itens.push_back(item);
    }
  }
  pedidos_.push_back(std::move(novo));
}

bool EstadoDoServico::GerarNovos() {
  JsonValue comandas;
  JsonValue pedidos;
  std::string situacao;
  {
    // The lock covers only the choice and copying of templates. `comandas` and `pedidos` are
    // copies, so they can be used after it is released.
    std::lock_guard trava(mutex_);
    const JsonValue& modelosComanda = ListaOuVazia(geracao_, "comandas");
    const JsonValue& modelosPedido = ListaOuVazia(geracao_, "pedidos");
    if (modelosComanda.Itens().empty() && modelosPedido.Itens().empty()) return false;
    // One counter serves both lists, each wrapping at its own length: with 2 comanda and 3 order
    // templates, a value of 3 picks comanda 1 and order 0, counting from 0.
    const int vez = proximoModelo_++;
    // Templates are copied without their codes, so every round gets fresh ones.
    auto semCodigos = [](JsonValue modelo, std::initializer_list<std::string_view> nomes,
                         std::string_view lista, std::string_view sublista) {
      for (auto nome : nomes)
        modelo.Remover(nome);
      // Without "Data", the copy is stamped with the time it is added.
      modelo.Remover("Data");
      if (JsonValue* itens = modelo.Membro(lista); itens && itens->ELista()) {
        for (JsonValue& item : itens->Itens()) {
          for (auto nome : nomes)
            item.Remover(nome);
          if (JsonValue* subs = item.Membro(sublista); subs && subs->ELista()) {
            for (JsonValue& sub : subs->Itens()) {
              for (auto nome : nomes)
                sub.Remover(nome);
            }
          }
        }
      }
      return modelo;
    };
    if (!modelosComanda.Itens().empty()) {
      const auto& modelo =
          modelosComanda.Itens()[static_cast<std::size_t>(vez) % modelosComanda.Itens().size()];
      comandas = semCodigos(modelo, {"CodigoComanda", "Numero", "CodigoComandaProduto"},
                            "ListaComandaProduto", "ListaSubProduto");
    }
    if (!modelosPedido.Itens().empty()) {
      const auto& modelo =
          modelosPedido.Itens()[static_cast<std::size_t>(vez) % modelosPedido.Itens().size()];
      // Read from the template, since the situation is passed separately; empty falls back to
      // "ACEITO" below.
      situacao = CapturarValorJson(modelo, "Situacao");
      pedidos =
          semCodigos(modelo, {"CodigoPedido", "CodigoPedidoProduto", "CodigoPedidoSubProduto"},
                     "ListaProduto", "ListaSubProduto");
    }
  }
  // Must stay outside the block above: AdicionarComandas and AdicionarPedidos lock mutex_
  // themselves, and locking a std::mutex twice on one thread can hang.
  if (comandas.EObjeto()) AdicionarComandas(comandas);
  if (pedidos.EObjeto()) AdicionarPedidos(pedidos, situacao.empty() ? "ACEITO" : situacao);
  return true;
}

// "itensComanda" and "itensPedido" hold every stored item, confirmed or not, so a test compares
// them with the confirmed lists. Add-ons are not counted. Confirmed codes come out in ascending
// order, from sets; the others in order of arrival or acceptance.
JsonValue EstadoDoServico::Resumo() {
  std::lock_guard trava(mutex_);
  auto lista = [](const auto& codigos) {
    JsonValue l = JsonValue::Lista();
    for (const int c : codigos)
      l.Adicionar(Numero(c));
    return l;
  };
  std::vector<int> itensComanda;
  for (const Comanda& c : comandas_) {
    for (const JsonValue& item : c.itens)
      itensComanda.push_back(CapturarValorJsonI(item, "CodigoComandaProduto"));
  }
  std::vector<int> itensPedido;
  JsonValue situacoes = JsonValue::Objeto();
  for (const Pedido& p : pedidos_) {
    for (const JsonValue& item : p.itens)
      itensPedido.push_back(CapturarValorJsonI(item, "CodigoPedidoProduto"));
    situacoes.Adicionar(std::to_string(CapturarValorJsonI(p.cabecalho, "CodigoPedido")),
                        JsonValue::Texto(p.situacao));
  }
  JsonValue resumo = JsonValue::Objeto();
  resumo.Adicionar("itensComanda", lista(itensComanda));
  resumo.Adicionar("itensComandaConfirmados", lista(itensComandaConfirmados_));
  resumo.Adicionar("itensPedido", lista(itensPedido));
  resumo.Adicionar("itensPedidoConfirmados", lista(itensPedidoConfirmados_));
  resumo.Adicionar("pedidosAceitos", lista(pedidosAceitos_));
  resumo.Adicionar("situacaoPedidos", std::move(situacoes));
  return resumo;
}

}  // namespace kelmora::simulador
