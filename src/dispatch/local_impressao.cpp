#include "dispatch/local_impressao.h"

#include <algorithm>
#include <vector>

#include "platform/activity_log.h"
#include "platform/texto_de_data_hora.h"
#include "printing/impressao_pedido.h"

namespace kelmora::dispatch {

namespace {

using store::RecordSet;

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// The ticket's lines as the layout reads them from RMDPedido.
printing::DadosImpressaoPedido DadosDoTicket(RecordSet& pedido, std::string_view tipo) {
  printing::DadosImpressaoPedido dados;
  dados.Tipo = std::string(tipo);
  pedido.Primeiro();
  if (!pedido.Fim()) {
    dados.Numero = pedido.Inteiro("Numero");
    dados.OBSERVACAOCOMANDA = pedido.Texto("OBSERVACAOCOMANDA");
    // No date, or the zero date-time an older store may hold for it: no delivery line.
    if (pedido.DataHora("DataEntrega") != platform::kDataHoraZero) {
      dados.DataEntrega = pedido.DataHora("DataEntrega");
    }
  }
  for (; !pedido.Fim(); pedido.Proximo()) {
    dados.Linhas.push_back(
        printing::LinhaImpressaoPedido{pedido.Texto("TIPO"), pedido.Real("Quantidade"),
                                       pedido.Texto("NomeProduto"), pedido.Texto("Observacao")});
  }
  pedido.Primeiro();
  return dados;
}

// The product groups of the ticket's item lines, in their order: "3 Bebidas, 4 Sucos".
std::string GruposDoTicket(RecordSet& pedido) {
  std::string grupos;
  std::vector<std::string> vistos;
  for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
    if (pedido.Texto("TIPO") == "A") continue;
    std::string grupo = pedido.Texto("CodigoProdutoGrupo") + " " + pedido.Texto("Nome");
    if (std::find(vistos.begin(), vistos.end(), grupo) != vistos.end()) continue;
    grupos += (grupos.empty() ? "" : ", ") + grupo;
    vistos.push_back(std::move(grupo));
  }
  pedido.Primeiro();
  return grupos;
}

std::optional<printing::EntradaDoPedido> EntradaDoModelo(std::string_view modelo) {
  if (modelo == "Epson") return printing::EntradaDoPedido::Epson;
  if (modelo == "Bematech") return printing::EntradaDoPedido::Bematech;
  if (modelo == "Daruma") return printing::EntradaDoPedido::Daruma;
  if (modelo == "Elgin") return printing::EntradaDoPedido::Elgin;
  return std::nullopt;
}

}  // namespace

bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo) {
  ctx.Log("LocalImpressao", "Iniciando Impressao");
  RecordSet& pedido = ctx.sets.RMDPedido;
  printing::TfImpressaoPedidos formulario(ctx.formulario);
  formulario.AtribuirPortaImpressora(caminho);
  const printing::DadosImpressaoPedido dados = DadosDoTicket(pedido, tipo);
  const auto entrada = EntradaDoModelo(modelo);
  if (entrada) {
    printing::ImpressaoPedido(formulario, ctx.formulario, dados, *entrada, ctx.servico.formatos);
  } else {
    // No printer of the program speaks it: the ticket would wait at every cycle in silence.
    formulario.vMensageRetornoErro =
        (Aparado(modelo).empty() ? std::string("modelo da impressora do grupo vazio")
                                 : "modelo de impressora desconhecido \"" + std::string(modelo) +
                                       "\" (os modelos são Epson, Bematech, Daruma e Elgin)");
    AvisarSemRota(ctx, tipo == "P" ? "Pedido" : "Comanda", pedido.Texto("Numero"),
                  GruposDoTicket(pedido), caminho, modelo, formulario.vMensageRetornoErro);
  }
  const bool saiu = formulario.vSaiuImpressao;
  const std::string numero = pedido.Texto("Numero");
  const std::string impressora = pedido.Texto("Caminho");
  const std::string modeloDaLinha = pedido.Texto("Modelo");
  const std::string erro = Aparado(formulario.vMensageRetornoErro);
  const std::string status = Aparado(formulario.vMensageRetornoLerStatus);
  if (entrada && !saiu && (!erro.empty() || !status.empty())) {
    ctx.servico.console.MostrarAlerta(kAlertaDeImpressao,
                                      "Comanda : " + numero + "\r\nImpressora : " + impressora +
                                          "\r\nModelo : " + modeloDaLinha + "\r\nErro : " + erro +
                                          "\r\nStatus : " + status);
  }
  const std::string resumo = "Comanda : " + numero + " Verificar Impressora : " + impressora +
                             " Modelo : " + modeloDaLinha +
                             " Erro : " + formulario.vMensageRetornoErro + " Status : " + status;
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
  return saiu;
}

void AvisarSemRota(const ContextoDeImpressao& ctx, std::string_view entidade,
                   std::string_view numero, std::string_view grupos, std::string_view caminho,
                   std::string_view modelo, std::string_view falta) {
  const std::string quem = std::string(entidade) + " : " + std::string(numero);
  const std::string grupo = "Grupo : " + std::string(grupos);
  const std::string impressora = "Impressora : " + std::string(caminho);
  const std::string modeloDoGrupo = "Modelo : " + std::string(modelo);
  const std::string erro = "Erro : " + std::string(falta);
  ctx.servico.console.MostrarAlerta(
      kAlertaDeImpressao, quem + "\r\n" + grupo + "\r\n" + impressora + "\r\n" + modeloDoGrupo +
                              "\r\n" + erro +
                              "\r\nOs itens ficam pendentes até o grupo ser corrigido no "
                              "KelmoraPDV.");
  const std::string resumo =
      quem + " " + grupo + " " + impressora + " " + modeloDoGrupo + " " + erro;
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
}

}  // namespace kelmora::dispatch
