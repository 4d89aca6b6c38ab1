/*
 * Puts the operator's settings into storage and into force. Salvar checks the login fields, copies
 * the values into the shared state, writes the row, applies the interval and switches polling on,
 * and then asks the service for the company. The two helpers put into words what the result
 * reports: why no company came, and what the receipt copies lack.
 */
#include "app/engine/configurador.h"

#include "api/buscar_dados_empresa.h"
#include "dispatch/imprimir_recibo_pedido.h"

namespace kelmora::app {

namespace {

std::string MotivoDaFalha(const api::ResultadoDaEmpresa& empresa, const std::string& endereco) {
  using Situacao = api::ResultadoDaEmpresa::Situacao;
  switch (empresa.situacao) {
    case Situacao::Adicionada:
      break;
    case Situacao::SemConexao:
      return "sem conexão de internet para o serviço em " + endereco;
    case Situacao::LoginRecusado:
      return "o serviço em " + endereco + " recusou o login: " + empresa.mensagem;
    case Situacao::ErroDoServico:
      return "o serviço em " + endereco + " respondeu com erro: " + empresa.mensagem;
  }
  return "";
}

// Receipt copies asked for with no receipt printer or model: no receipt would ever print.
std::string AvisoDoRecibo(const store::Configuracao& c) {
  // With zero or negative copies no receipt is asked for, so a missing printer is no problem to
  // report.
  if (c.Via <= 0) return "";
  return dispatch::FaltaNaImpressoraDoRecibo(c).value_or("");
}

}  // namespace

Configurador::ResultadoDaGravacao Configurador::Salvar(const store::Configuracao& nova) {
  if (const auto problema = nova.ValidarLogin()) {
    estado_.Console().MostrarMensagem("Aviso do Sistema", problema->mensagem);
    return {false, problema->mensagem, false, "", ""};
  }
  estado_.configuracao = nova;
  // The map host comes from the deployment data and replaces whatever `nova` carries in that
  // field.
  estado_.configuracao.HostMapas = estado_.DadosDeImplantacao().hostMapas;
  if (!estado_.banco.Conectado()) estado_.ConectarBanco();
  const bool gravou = estado_.configuracaoNoBanco.InserirAlterar(estado_.configuracao);
  estado_.EsquecerCredenciais();
  // `salvo` false with an empty message means the write failed; a refused login field comes back
  // with its text instead.
  if (!gravou) return {false, "", false, "", ""};
  estado_.configuracaoCarregada = true;
  // The first backup holding these settings (a polling engine makes it).
  estado_.copiaPedida = true;
  // Worked out before the fetch so that both returns below can carry it.
  const std::string aviso = AvisoDoRecibo(estado_.configuracao);
  estado_.DefinirIntervalo(estado_.configuracao.TempoConsulta);
  estado_.consulta.Ligar();
  const std::string& endereco = estado_.Servico().enderecoAPI;
  api::ResultadoDaEmpresa empresa;
  try {
    empresa = estado_.BuscarEmpresaNoServico();
  } catch (const std::exception& e) {
    // The row is already written and polling is on, so `salvo` stays true; the footer and
    // timerMinimiza are skipped.
    estado_.RegistrarLog("InserirAlterar", std::string("Except : ") + e.what());
    return {true, "", false,
            "não foi possível buscar a empresa no serviço em " + endereco + ": " + e.what(), aviso};
  }
  estado_.GravarRodapeNaEmpresa();
  estado_.timerMinimiza = true;
  return {true, "", empresa.Adicionada(), MotivoDaFalha(empresa, endereco), aviso};
}

}  // namespace kelmora::app
