#include "dispatch/local_impressao.h"

#include "platform/activity_log.h"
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
    if (!pedido.Nulo("DataEntrega")) dados.DataEntrega = pedido.DataHora("DataEntrega");
  }
  for (; !pedido.Fim(); pedido.Proximo()) {
    dados.Linhas.push_back(
        printing::LinhaImpressaoPedido{pedido.Texto("TIPO"), pedido.Real("Quantidade"),
                                       pedido.Texto("NomeProduto"), pedido.Texto("Observacao")});
  }
  pedido.Primeiro();
  return dados;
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
  if (const auto entrada = EntradaDoModelo(modelo)) {
    printing::ImpressaoPedido(formulario, ctx.formulario, dados, *entrada, ctx.servico.formatos);
  }
  const bool saiu = formulario.vSaiuImpressao;
  const std::string numero = pedido.Texto("Numero");
  const std::string impressora = pedido.Texto("Caminho");
  const std::string modeloDaLinha = pedido.Texto("Modelo");
  const std::string erro = Aparado(formulario.vMensageRetornoErro);
  const std::string status = Aparado(formulario.vMensageRetornoLerStatus);
  if (!saiu && (!erro.empty() || !status.empty())) {
    ctx.servico.console.MostrarAlerta("Alerta Impressão KelmoraPDV",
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

}  // namespace kelmora::dispatch
