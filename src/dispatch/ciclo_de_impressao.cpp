/*
 * Prints the pending kitchen tickets of one kind and settles the items behind them, with the
 * queries, key names and confirmation call of a TipoDeTicket steering one path for comandas and
 * orders. Queueing loads the shared RMDPedido, prepares a ticket and hands it to a printer's lane
 * with a copy of its lines; ConcluirLote then waits, and TicketTerminado marks and reports what
 * went out. Marking and reporting both work on RMDPedido, so it must be loaded just before them.
 * What has to outlive one CicloDeImpressao, such as unmarked tickets, reported codes and the
 * suspension flag, sits in ctx_.memoria.
 */
#include "dispatch/ciclo_de_impressao.h"

#include <exception>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "dispatch/alertas_de_impressao.h"
#include "dispatch/anexar_adicionais.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "dispatch/local_impressao.h"
#include "platform/activity_log.h"

namespace kelmora::dispatch {

namespace {

using store::FieldValue;

void Anunciar(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo) {
  ctx.Status(tipo.statusInicio);
  ctx.LinhaDeTela(tipo.passoCiclo);
  ctx.Log(tipo.passoCiclo, "Inicio");
}

// An item line, not an add-on line, of a ticket.
bool LinhaDeItem(const store::RecordSet& linhas, std::size_t linha) {
  return store::ComoTexto(linhas.Celula(linha, linhas.IndiceDoCampo("TIPO"))) != "A";
}

// What names an item among the ticket lines of its kind: the comanda's code and number (1 and
// the order code for orders) and the item's code.
using IdentidadeDoItem = std::tuple<std::int64_t, std::int64_t, std::int64_t>;

IdentidadeDoItem Identidade(const store::RecordSet& linhas, std::size_t linha) {
  auto valor = [&](const char* campo) {
    return store::ComoInteiro(linhas.Celula(linha, linhas.IndiceDoCampo(campo)));
  };
  return {valor("CodigoComanda"), valor("Numero"), valor("CodigoComandaProduto")};
}

}  // namespace

void CicloDeImpressao::ImprimirTicketsPendentes() {
  FilasDeImpressao filas(ctx_.parada, ctx_.memoria.impressorasSemConexao);
  ConcluirLote(ctx_, filas, [&] { EnfileirarTicketsPendentes(filas); });
}

void CicloDeImpressao::EnfileirarTicketsPendentes(FilasDeImpressao& filas) {
  AvisarItensSemRota();
  // Leftovers are settled before the query for pending entities, because the database lists their
  // items until they are marked. The flag is tested as well, since an earlier batch may have set
  // it.
  if (!MarcarTicketsNaoMarcados() || ctx_.memoria.impressaoSuspensa) return;
  store::RecordSet entidades = ctx_.banco.Preparar(tipo_.consultaPendentes).Abrir();
  if (entidades.Vazio()) {
    ctx_.Status(tipo_.statusNenhum);
    return;
  }
  const bool porGrupo = ctx_.configuracao.AgruparPorGrupo;
  // The group filter is appended as plain text, so consultaItens has to end where one more
  // condition can follow.
  const std::string consultaItens =
      porGrupo ? tipo_.consultaItens + std::string(tipo_.filtroGrupo) : tipo_.consultaItens;
  for (entidades.Primeiro(); !entidades.Fim(); entidades.Proximo()) {
    if (ctx_.Parando()) return;
    // The entity's key columns, bound by name into the printer and item queries.
    const auto vincularChaves = [&](store::ComandoSql& comando) {
      for (const char* chave : tipo_.chaves)
        comando.Vincular(chave, FieldValue(entidades.Inteiro64(chave)));
    };

    store::ComandoSql listaImpressoras = ctx_.banco.Preparar(
        porGrupo ? tipo_.consultaImpressorasPorGrupo : tipo_.consultaImpressoras);
    vincularChaves(listaImpressoras);
    store::RecordSet impressoras = listaImpressoras.Abrir();

    for (impressoras.Primeiro(); !impressoras.Fim(); impressoras.Proximo()) {
      store::ComandoSql consulta = ctx_.banco.Preparar(consultaItens);
      vincularChaves(consulta);
      consulta.Vincular("caminho", FieldValue(impressoras.Texto("caminho")));
      consulta.Vincular("modelo", FieldValue(impressoras.Texto("modelo")));
      if (porGrupo)
        consulta.Vincular("CodigoProdutoGrupo", impressoras.ValorDe("CodigoProdutoGrupo"));
      // Items of a ticket that went out but could not be marked still read as pending in the
      // database; only ctx_.memoria.naoMarcados tells them apart.
      store::RecordSet itens = SemOsJaImpressos(consulta.Abrir());
      if (itens.Vazio()) continue;

      store::RecordSet& pedido = ctx_.sets.RMDPedido;
      // The sort order is lifted while rows are loaded and set again once items and add-ons are
      // both in, so it applies to the complete ticket.
      pedido.DefinirOrdem("");
      pedido.Esvaziar();
      pedido.CopiarDados(itens);
      AnexarAdicionais(ctx_.banco, pedido, itens, tipo_.consultaAdicionais, tipo_.parametroNumero,
                       tipo_.parametroItem);
      pedido.DefinirOrdem(kOrdemDoTicket);
      itens.Primeiro();
      TicketPreparado preparado =
          PrepararTicket(ctx_, itens.Texto("MODELO"), itens.Texto("CAMINHO"), tipo_.letra);
      // Without a model nothing is queued or marked: the outcome is registered, the ticket stays
      // out of the batch total, and its items remain pending for a later cycle.
      if (!preparado.modelo) {
        api::RegistrarImpressao(ctx_.servico, preparado.ticket);
        continue;
      }
      ++ticketsNoLote_;
      // The callback takes its own copy of the lines because the next ticket refills RMDPedido.
      // `this` and `filas` are not copied, so both must stay alive until Concluir returns.
      filas.Enfileirar(
          preparado.porta, preparado.Trabalho(ctx_.formulario, preparado.documento),
          [this, &filas, ticket = preparado.ticket, linhas = store::RecordSet(pedido)](
              const ResultadoDoTrabalho& r) { TicketTerminado(filas, ticket, linhas, r); });
    }
  }
}

// A ticket that failed is reported too, but its items stay pending and a later cycle selects them
// again. Marking precedes confirmation: an item marked but not reported can still be found by
// ReconfirmarImpressos, while one reported but unmarked would be picked for printing again.
void CicloDeImpressao::TicketTerminado(FilasDeImpressao& filas,
                                       const api::TicketDaImpressora& ticket,
                                       const store::RecordSet& linhas,
                                       const ResultadoDoTrabalho& resultado) {
  RelatarImpressao(ctx_, ticket, resultado);
  // Failures count too: with 8 tickets queued and 2 already ended, the next one shows 3/8, printed
  // or not.
  ctx_.Status(tipo_.statusImprimindo + std::to_string(++ticketsTerminados_) + "/" +
              std::to_string(ticketsNoLote_));
  if (!resultado.Impresso()) return;
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  pedido = linhas;
  if (!MarcarImpressos()) {
    // The lines are remembered before the batch is cancelled, so that the next
    // MarcarTicketsNaoMarcados of this kind can mark them.
    ctx_.memoria.naoMarcados.push_back({tipo_.letra, linhas});
    SuspenderImpressao(ctx_, erroDaMarcacao_);
    filas.Cancelar();
    return;
  }
  // A stop leaves the report to the next start: the service keeps listing the items, and they
  // are reported again then.
  if (!ctx_.Parando()) Confirmar(pedido);
}

// Keeps the pending rows whose key is absent from the download. With single-column keys, a
// download of 501 and 503 against pending 501 and 502 leaves 502 to be marked. An empty download
// would leave every pending item, so `baixados` must come from a download that succeeded in full.
int CicloDeImpressao::MarcarNaoListados(const store::RecordSet& baixados) {
  // The downloaded rows' keys and the stored lines' marking keys name the same item in the
  // same order (TipoDeTicket: chavesDoBaixado, vinculosMarcar).
  std::set<std::vector<std::int64_t>> listados;
  std::vector<std::size_t> colunas;
  for (const char* chave : tipo_.chavesDoBaixado)
    colunas.push_back(baixados.IndiceDoCampo(chave));
  for (std::size_t linha = 0; linha < baixados.Quantidade(); ++linha) {
    std::vector<std::int64_t> chave;
    for (const std::size_t coluna : colunas)
      chave.push_back(store::ComoInteiro(baixados.Celula(linha, coluna)));
    listados.insert(std::move(chave));
  }
  store::RecordSet pendentes = ctx_.banco.Preparar(tipo_.consultaTodosPendentes).Abrir();
  store::RecordSet naoListados = pendentes;
  naoListados.Esvaziar();
  // The query gives item lines only (add-ons have no mark of their own).
  for (std::size_t linha = 0; linha < pendentes.Quantidade(); ++linha) {
    std::vector<std::int64_t> chave;
    for (const auto& [parametro, campo] : tipo_.vinculosMarcar)
      chave.push_back(store::ComoInteiro(pendentes.Celula(linha, pendentes.IndiceDoCampo(campo))));
    if (listados.count(chave) != 0) continue;
    // CopiarLinha takes the source's current row, so the cursor has to follow the index.
    pendentes.MoverPara(linha);
    naoListados.CopiarLinha(pendentes);
  }
  if (naoListados.Vazio()) return 0;
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  pedido.CopiarDados(naoListados);
  // Leaves before the log loop, so no item is logged as marked after a rollback.
  if (!MarcarImpressos()) return -1;
  for (naoListados.Primeiro(); !naoListados.Fim(); naoListados.Proximo()) {
    ctx_.Log(tipo_.passoMarcacao, std::string(tipo_.entidade) + " : " +
                                      naoListados.Texto("Numero") + " item " +
                                      naoListados.Texto("CodigoComandaProduto") +
                                      " marcado sem imprimir : pendente na cópia restaurada e já "
                                      "não listado pelo KelmoraPDV");
  }
  return static_cast<int>(naoListados.Quantidade());
}

void CicloDeImpressao::RegistrarItensSemImpressora() {
  ctx_.Log(tipo_.passoSemImpressora, "Verificado produtos sem grupo Inicio");
  store::RecordSet itens = ctx_.banco.Preparar(tipo_.consultaSemImpressora).Abrir();
  if (!itens.Vazio()) MarcarEConfirmarSemTicket(itens);
  ctx_.Log(tipo_.passoSemImpressora, "Verificado produtos sem grupo Fim");
}

// Looks up each downloaded item among those marked here and gathers the hits before reporting.
// Codes in memoria.relatados are passed over; Confirmar adds them even when the report fails,
// which keeps a refused report from being repeated within the same cycle.
void CicloDeImpressao::ReconfirmarImpressos() {
  store::RecordSet& baixados = ctx_.sets.*tipo_.baixados;
  store::RecordSet impressos = store::CriarRMDPedido(ctx_.servico.formatos);
  store::ComandoSql consulta = ctx_.banco.Preparar(tipo_.consultaImpressoBaixado);
  for (baixados.Primeiro(); !baixados.Fim(); baixados.Proximo()) {
    // The item's code has to be the last key of chavesDoBaixado, as it is compared with the
    // CodigoComandaProduto values that Confirmar stores.
    const char* item = tipo_.chavesDoBaixado.back();
    if (ctx_.memoria.relatados.count({tipo_.letra, baixados.Inteiro64(item)}) != 0) continue;
    consulta.LimparVinculos();
    for (const char* chave : tipo_.chavesDoBaixado)
      consulta.Vincular(chave, baixados.ValorDe(chave));
    impressos.CopiarDados(consulta.Abrir());
  }
  if (impressos.Vazio()) return;
  ctx_.Log(tipo_.passoConfirmacao, "Itens impressos ainda pendentes no KelmoraPDV : " +
                                       std::to_string(impressos.Quantidade()));
  ConfirmarSemTicket(impressos);
}

// Runs one update per item line and commits them together: if the fourth of five fails, the first
// three are undone. It does not suspend printing itself, but leaves the error text in
// erroDaMarcacao_ for callers that pass it to SuspenderImpressao.
bool CicloDeImpressao::MarcarImpressos() {
  ctx_.Log(tipo_.passoMarcacao, "Atualizacao dos produtos Impressos Inicio");
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  try {
    ctx_.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx_.banco.Preparar(tipo_.comandoMarcar);
    // An add-on's code comes from another table: it could be the code of an item of another
    // comanda or order, which would then never be printed.
    for (std::size_t linha = 0; linha < pedido.Quantidade(); ++linha) {
      if (!LinhaDeItem(pedido, linha)) continue;
      for (const auto& [parametro, campo] : tipo_.vinculosMarcar) {
        marcar.Vincular(parametro, pedido.Celula(linha, pedido.IndiceDoCampo(campo)));
      }
      marcar.Executar();
    }
    ctx_.banco.Confirmar();
    ctx_.Log(tipo_.passoMarcacao, "Atualizacao dos produtos Impressos Fim");
    return true;
  } catch (const std::exception& e) {
    ctx_.banco.Desfazer();
    erroDaMarcacao_ = e.what();
    ctx_.Log(tipo_.passoMarcacao, std::string("Except : ") + e.what());
    ctx_.LinhaDeTela(std::string(tipo_.telaMarcacao) + " : " + e.what());
    return false;
  }
}

// `itens` must not be RMDPedido itself, which is emptied before the rows are copied.
// ConfirmarSemTicket loads RMDPedido again from `itens`, since it may send the rows one at a time.
int CicloDeImpressao::MarcarEConfirmarSemTicket(store::RecordSet& itens) {
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  pedido.CopiarDados(itens);
  MarcarImpressos();
  return ConfirmarSemTicket(itens);
}

bool CicloDeImpressao::Confirmar(store::RecordSet& linhas) {
  const std::size_t codigo = linhas.IndiceDoCampo("CodigoComandaProduto");
  for (std::size_t linha = 0; linha < linhas.Quantidade(); ++linha) {
    if (!LinhaDeItem(linhas, linha)) continue;
    // Recorded before the call, so a failed report counts as well. The letter keeps equal codes of
    // comandas and orders apart.
    ctx_.memoria.relatados.insert({tipo_.letra, store::ComoInteiro(linhas.Celula(linha, codigo))});
  }
  std::string motivo;
  try {
    if (tipo_.confirmar(ctx_.servico, linhas)) return true;
    motivo = "o KelmoraPDV recusou o aviso (veja o log de atividades)";
  } catch (const std::exception& e) {
    ctx_.Log(tipo_.passoConfirmacao, std::string("Except : ") + e.what());
    ctx_.LinhaDeTela(std::string(tipo_.passoConfirmacao) + " : " + e.what());
    motivo = e.what();
  }
  // Sent again at a later cycle (the service keeps listing the items); the operator hears of
  // it once per cycle.
  if (!ctx_.memoria.relatoFalhouNoCiclo) {
    ctx_.memoria.relatoFalhouNoCiclo = true;
    api::AlertarRelatoNaoConfirmado(ctx_.servico, tipo_.passoConfirmacao, motivo);
  }
  return false;
}

// The result counts reports, not items: if the reports of three items fail, it is 3 when each item
// has its own and 1 when they share one.
int CicloDeImpressao::ConfirmarSemTicket(store::RecordSet& itens) {
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  if (!tipo_.relatoPorItem) {
    pedido.CopiarDados(itens);
    return Confirmar(pedido) ? 0 : 1;
  }
  // Every item goes to the service in a report of its own, under its own code.
  int falhas = 0;
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    pedido.Esvaziar();
    pedido.CopiarLinha(itens);
    if (!Confirmar(pedido)) ++falhas;
  }
  return falhas;
}

// On a refusal the entry stays in the list for a later cycle. Entries of another kind are stepped
// over, as their marking needs that kind's command.
bool CicloDeImpressao::MarcarTicketsNaoMarcados() {
  auto& lista = ctx_.memoria.naoMarcados;
  for (auto ticket = lista.begin(); ticket != lista.end();) {
    if (ticket->letra != tipo_.letra) {
      ++ticket;
      continue;
    }
    ctx_.sets.RMDPedido = ticket->linhas;
    if (!MarcarImpressos()) {
      SuspenderImpressao(ctx_, erroDaMarcacao_);
      return false;
    }
    // The entry is erased whatever the report's outcome: its items are marked by now, and a failed
    // report is left to ReconfirmarImpressos while the service lists them.
    Confirmar(ctx_.sets.RMDPedido);
    ticket = lista.erase(ticket);
  }
  return true;
}

// Add-on lines stay out of the comparison set, so only item identities are matched. If a
// remembered order ticket holds {1, 70, 501}, then of items 501 and 502 of order 70 only 502 is
// kept.
store::RecordSet CicloDeImpressao::SemOsJaImpressos(store::RecordSet itens) const {
  std::set<IdentidadeDoItem> jaImpressos;
  for (const auto& ticket : ctx_.memoria.naoMarcados) {
    if (ticket.letra != tipo_.letra) continue;
    for (std::size_t i = 0; i < ticket.linhas.Quantidade(); ++i) {
      if (LinhaDeItem(ticket.linhas, i)) jaImpressos.insert(Identidade(ticket.linhas, i));
    }
  }
  if (jaImpressos.empty()) return itens;
  store::RecordSet restantes = itens;
  restantes.Esvaziar();
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    if (jaImpressos.count(Identidade(itens, itens.IndiceAtual())) == 0) {
      restantes.CopiarLinha(itens);
    }
  }
  return restantes;
}

void CicloDeImpressao::AvisarItensSemRota() {
  store::RecordSet semRota = ctx_.banco.Preparar(tipo_.consultaSemRota).Abrir();
  for (semRota.Primeiro(); !semRota.Fim(); semRota.Proximo()) {
    const std::string caminho = semRota.Texto("CAMINHO");
    const std::string modelo = semRota.Texto("MODELO");
    // A path of blanks alone counts as empty. Reaching the second text means the path is filled
    // in, so the model is what is missing.
    const std::string falta = platform::AparaBrancos(caminho).empty()
                                  ? "caminho da impressora do grupo vazio"
                                  : "modelo da impressora do grupo vazio";
    api::AlertarItensSemRota(ctx_.servico, tipo_.entidade, semRota.Texto("NUMERO"),
                             semRota.Texto("CODIGOPRODUTOGRUPO") + " " + semRota.Texto("NOME"),
                             caminho, modelo, falta);
  }
}

// The alert is tied to the flag's change from false to true, so further refusals stay silent until
// the flag is cleared.
void SuspenderImpressao(const ContextoDeImpressao& ctx, const std::string& erro) {
  if (!ctx.memoria.impressaoSuspensa) {
    api::AlertarBancoDeDados(
        ctx.servico.console,
        "O banco de dados local não aceita gravações: " + erro +
            "\r\nO que já foi impresso não será impresso de novo. A impressão continua "
            "quando o banco voltar a aceitar gravações.");
  }
  ctx.memoria.impressaoSuspensa = true;
}

// Concluir runs even when `enfileirar` threw, because the callbacks that mark the tickets run
// there. If both fail, the first error is the one rethrown, after FimDoLote.
void ConcluirLote(const ContextoDeImpressao& ctx, FilasDeImpressao& filas,
                  const std::function<void()>& enfileirar) {
  // The tickets already queued end and are marked whatever happens while queueing the rest:
  // one that went out unmarked would print again.
  std::exception_ptr erro;
  try {
    enfileirar();
  } catch (...) {
    erro = std::current_exception();
    filas.Cancelar();
  }
  try {
    filas.Concluir();
  } catch (...) {
    if (!erro) erro = std::current_exception();
  }
  FimDoLote(ctx);
  if (erro) std::rethrow_exception(erro);
}

void BuscarDadosImpressao(const ContextoDeImpressao& ctx) {
  Anunciar(ctx, kTicketComanda);
  CicloDeImpressao(ctx, kTicketComanda).ImprimirTicketsPendentes();
}

void RegistraImpressoProdutoSemGrupo(const ContextoDeImpressao& ctx) {
  CicloDeImpressao(ctx, kTicketComanda).RegistrarItensSemImpressora();
}

void BuscarDadosPedidosImpressao(const ContextoDeImpressao& ctx) {
  Anunciar(ctx, kTicketPedido);
  // The receipts and the orders' kitchen tickets share the lanes: the receipt printer's lane
  // takes the receipts first, the kitchen printers go on beside it.
  FilasDeImpressao filas(ctx.parada, ctx.memoria.impressorasSemConexao);
  // Declared outside the lambda because the callbacks keep its `this` until Concluir runs them,
  // after the lambda has returned.
  CicloDeImpressao ciclo(ctx, kTicketPedido);
  ConcluirLote(ctx, filas, [&] {
    // With Via at 0 no receipt is queued, while acceptance and kitchen tickets still go on.
    if (ctx.configuracao.Via > 0) EnfileirarRecibosNovos(ctx, filas);
    AceitarPedidosAguardando(ctx);
    ciclo.EnfileirarTicketsPendentes(filas);
  });
}

void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx) {
  CicloDeImpressao(ctx, kTicketPedido).RegistrarItensSemImpressora();
}

}  // namespace kelmora::dispatch
