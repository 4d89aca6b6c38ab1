/*
 * Gives operations their service client, their two kinds of log line, the connection alert texts
 * and the printer path rule.
 */
#include "api/contexto_do_servico.h"

namespace kelmora::api {

std::unique_ptr<TKelmoraRequest> ContextoDoServico::NovoCliente() const {
  return std::make_unique<TKelmoraRequest>(enderecoAPI, http, paginas, credenciais, relogio,
                                           formatos);
}

void ContextoDoServico::Log(std::string_view passo, std::string_view mensagem) const {
  log.RegistrarLog("FPrincipalCI", passo, mensagem);
}

void ContextoDoServico::LinhaDeTela(std::string_view texto) const {
  console.AdicionarLinhaLog(platform::LinhaDoLogDeTela(relogio.Agora(), formatos, texto));
}

std::string TextoSemConexao() {
  return "Atenção!\r\nPor favor verifique sua internet, esta apresentando problema conexão.\r\n";
}

std::string TextoDeErroDeConexao(std::string_view mensagem) {
  return TextoSemConexao() + "Mensagem original : " + std::string(mensagem);
}

std::string AplicarRegraDoCaminho(std::string caminho) {
  if (caminho.compare(0, 4, "TCP:") != 0 && caminho.find('.') != std::string::npos) {
    return "TCP:" + caminho + ":9100";
  }
  return caminho;
}

}  // namespace kelmora::api
