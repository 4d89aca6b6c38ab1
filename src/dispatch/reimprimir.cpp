#include "dispatch/reimprimir.h"

#include "dispatch/anexar_adicionais.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "dispatch/local_impressao.h"

namespace kelmora::dispatch {

namespace {

constexpr const char* kPasso = "Botao Reimprimir";
constexpr const char* kClique = "Clicou no botao \"Reimprimir\"";
constexpr const char* kFiltroMarcados = "[marcar]=True";

// Shows only the marked items while it lives; all of them again when it goes, also when the
// reprint stops on an error.
class SomenteMarcados {
 public:
  explicit SomenteMarcados(store::RecordSet& itens) : itens_(itens) {
    itens_.DefinirFiltro(kFiltroMarcados);
  }
  ~SomenteMarcados() { itens_.DesligarFiltro(); }
  SomenteMarcados(const SomenteMarcados&) = delete;
  SomenteMarcados& operator=(const SomenteMarcados&) = delete;

 private:
  store::RecordSet& itens_;
};

// The ticket line of the current history item: the history row itself, or the row its kind's
// query finds for it (none when it no longer has a printer).
store::RecordSet LinhaDoItem(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo,
                             const store::RecordSet& item) {
  if (tipo.consultaItemReimpressao.empty()) {
    store::RecordSet linha = store::CriarRMDPedido(ctx.servico.formatos);
    linha.CopiarLinha(item);
    return linha;
  }
  store::ComandoSql consulta = ctx.banco.Preparar(tipo.consultaItemReimpressao);
  for (const char* parametro : tipo.parametrosItemReimpressao) {
    consulta.Vincular(parametro, item.ValorDe(parametro));
  }
  return consulta.Abrir();
}

// Prints RMDPedido as one ticket on the printer of its first line.
bool ImprimirTicket(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo) {
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  pedido.DefinirOrdem(kOrdemDoTicket);
  pedido.Primeiro();
  return LocalImpressao(ctx, pedido.Texto("Modelo"), pedido.Texto("Caminho"), tipo.letra);
}

}  // namespace

ResultadoReimpressao Reimprimir(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo) {
  ctx.Log(kPasso, kClique);
  ResultadoReimpressao resultado;
  store::RecordSet& itens = ctx.sets.*tipo.itensHistorico;
  if (itens.Vazio()) return resultado;
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  const auto imprimir = [&] {
    ++resultado.tickets;
    if (ImprimirTicket(ctx, tipo)) ++resultado.impressos;
  };
  const SomenteMarcados marcados(itens);
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    store::RecordSet linha = LinhaDoItem(ctx, tipo, itens);
    if (linha.Vazio()) continue;
    if (tipo.umTicketPorItem) {
      pedido.DefinirOrdem("");
      pedido.Esvaziar();
    }
    pedido.CopiarDados(linha);
    AnexarAdicionais(ctx.banco, pedido, linha, tipo.consultaAdicionaisReimpressao,
                     tipo.parametroNumero, tipo.parametroItem);
    if (tipo.umTicketPorItem) imprimir();
  }
  // All marked items on one ticket; with nothing marked there is none to hand to a printer.
  if (!tipo.umTicketPorItem && !pedido.Vazio()) imprimir();
  return resultado;
}

bool ReimprimirRecibo(const ContextoDeImpressao& ctx) {
  const store::RecordSet& pedidos = ctx.sets.RMDPedidoImpressao;
  const int codigo = pedidos.Vazio() || pedidos.Fim() ? 0 : pedidos.Inteiro("CodigoPedido");
  return ImprimirReciboPedido(ctx, codigo);
}

}  // namespace kelmora::dispatch
