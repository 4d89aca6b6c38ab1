#include "api/http_request.h"
#include "api/transporte_http.h"
#include "platform/http_do_sistema.h"

// The service client's transport on Windows: the system's HTTP client (WinHTTP, behind the
// platform layer), with the same time-outs, answer limit and errors as libcurl elsewhere.
namespace kelmora::api {

namespace {

class TransporteWinHttp final : public TransporteHttp {
 public:
  RespostaHttp Enviar(const RequisicaoHttp& requisicao,
                      const HttpConfiguracao& configuracao) override {
    platform::PedidoHttpDoSistema pedido;
    pedido.verbo = requisicao.verbo;
    pedido.endereco = requisicao.endereco;
    pedido.cabecalhos = requisicao.cabecalhos;
    pedido.corpo = requisicao.corpo;
    pedido.arquivoCA = configuracao.arquivoCA;
    pedido.tempoConexaoMs = configuracao.tempoConexaoMs;
    pedido.tempoTotalMs = configuracao.tempoTotalMs;
    pedido.maiorResposta = configuracao.maiorResposta;
    try {
      platform::RespostaHttpDoSistema recebida = platform::EnviarPeloSistema(pedido);
      RespostaHttp resposta;
      resposta.status = recebida.status;
      resposta.linhaDeStatus = std::move(recebida.linhaDeStatus);
      resposta.tipoDoConteudo = std::move(recebida.tipoDoConteudo);
      resposta.corpo = std::move(recebida.corpo);
      return resposta;
    } catch (const platform::ErroHttpDoSistema& e) {
      throw ErroDeTransporte(e.what(), e.nomeNaoResolvido);
    }
  }
};

}  // namespace

TransporteHttp& TransporteDoSistema() {
  static TransporteWinHttp transporte;
  return transporte;
}

}  // namespace kelmora::api
