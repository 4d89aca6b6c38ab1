#include "dispatch/ciclo_de_impressao.h"

#include "dispatch/anexar_adicionais.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "dispatch/local_impressao.h"

namespace kelmora::dispatch {

namespace {

using store::FieldValue;

void Anunciar(const ContextoDeImpressao& ctx, const TipoDeTicket& tipo) {
  ctx.Status(tipo.statusInicio);
  ctx.LinhaDeTela(tipo.passoCiclo);
  ctx.Log(tipo.passoCiclo, "Inicio");
}

}  // namespace

void CicloDeImpressao::ImprimirTicketsPendentes() {
  store::RecordSet entidades = ctx_.banco.Preparar(tipo_.consultaPendentes).Abrir();
  if (entidades.Vazio()) {
    ctx_.Status(tipo_.statusNenhum);
    return;
  }
  const bool porGrupo = ctx_.configuracao.AgruparPorGrupo;
  const std::string consultaItens =
      porGrupo ? tipo_.consultaItens + std::string(tipo_.filtroGrupo) : tipo_.consultaItens;
  const std::string total = std::to_string(entidades.Quantidade());
  std::size_t k = 0;
  for (entidades.Primeiro(); !entidades.Fim(); entidades.Proximo()) {
    ctx_.Status(tipo_.statusImprimindo + std::to_string(++k) + "/" + total);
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
      store::RecordSet itens = consulta.Abrir();
      if (itens.Vazio()) continue;

      store::RecordSet& pedido = ctx_.sets.RMDPedido;
      pedido.DefinirOrdem("");
      pedido.Esvaziar();
      pedido.CopiarDados(itens);
      AnexarAdicionais(ctx_.banco, pedido, itens, tipo_.consultaAdicionais, tipo_.parametroNumero,
                       tipo_.parametroItem);
      pedido.DefinirOrdem(kOrdemDoTicket);
      itens.Primeiro();
      if (LocalImpressao(ctx_, itens.Texto("MODELO"), itens.Texto("CAMINHO"), tipo_.letra)) {
        MarcarImpressos();
        tipo_.confirmar(ctx_.servico, pedido);
      }
    }
  }
}

void CicloDeImpressao::RegistrarItensSemImpressora() {
  ctx_.Log(tipo_.passoSemImpressora, "Verificado produtos sem grupo Inicio");
  store::RecordSet itens = ctx_.banco.Preparar(tipo_.consultaSemImpressora).Abrir();
  if (!itens.Vazio()) MarcarEConfirmarSemTicket(itens);
  ctx_.Log(tipo_.passoSemImpressora, "Verificado produtos sem grupo Fim");
}

void CicloDeImpressao::MarcarImpressos() {
  ctx_.Log(tipo_.passoMarcacao, "Atualizacao dos produtos Impressos Inicio");
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  try {
    ctx_.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx_.banco.Preparar(tipo_.comandoMarcar);
    for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
      marcar.Vincular(tipo_.parametroMarcar, FieldValue(pedido.Inteiro64("CodigoComandaProduto")));
      marcar.Executar();
    }
    ctx_.banco.Confirmar();
    ctx_.Log(tipo_.passoMarcacao, "Atualizacao dos produtos Impressos Fim");
  } catch (const std::exception& e) {
    ctx_.banco.Desfazer();
    ctx_.Log(tipo_.passoMarcacao, std::string("Except : ") + e.what());
    ctx_.LinhaDeTela(std::string(tipo_.telaMarcacao) + " : " + e.what());
  }
}

int CicloDeImpressao::MarcarEConfirmarSemTicket(store::RecordSet& itens) {
  store::RecordSet& pedido = ctx_.sets.RMDPedido;
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  pedido.CopiarDados(itens);
  MarcarImpressos();
  if (!tipo_.relatoPorItem) return tipo_.confirmar(ctx_.servico, pedido) ? 0 : 1;
  // Every item goes to the service in a report of its own, under its own code.
  int recusados = 0;
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    pedido.Esvaziar();
    pedido.CopiarLinha(itens);
    if (!tipo_.confirmar(ctx_.servico, pedido)) ++recusados;
  }
  return recusados;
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
  if (ctx.configuracao.Via > 0) ImprimirRecibosNovos(ctx);
  CicloDeImpressao(ctx, kTicketPedido).ImprimirTicketsPendentes();
}

void RegistraImpressoPedidoProdutoSemGrupo(const ContextoDeImpressao& ctx) {
  CicloDeImpressao(ctx, kTicketPedido).RegistrarItensSemImpressora();
}

}  // namespace kelmora::dispatch
