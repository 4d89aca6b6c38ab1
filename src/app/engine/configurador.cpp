#include "app/engine/configurador.h"

#include "api/buscar_dados_empresa.h"

namespace kelmora::app {

Configurador::ResultadoDaGravacao Configurador::Salvar(const store::Configuracao& nova) {
  if (const auto problema = nova.ValidarLogin()) {
    estado_.Console().MostrarMensagem("Aviso do Sistema", problema->mensagem);
    return {false, problema->mensagem};
  }
  estado_.configuracao = nova;
  estado_.configuracao.HostMapas = estado_.DadosDeImplantacao().hostMapas;
  if (!estado_.banco.Conectado()) estado_.ConectarBanco();
  if (!estado_.configuracaoNoBanco.InserirAlterar(estado_.configuracao)) return {false, ""};
  estado_.DefinirIntervalo(estado_.configuracao.TempoConsulta);
  estado_.consulta.Ligar();
  try {
    api::BuscarDadosEmpresa(estado_.Servico(), estado_.sets.RMDEmpresa,
                            estado_.primeiraConfiguracao);
  } catch (const std::exception& e) {
    estado_.RegistrarLog("InserirAlterar", std::string("Except : ") + e.what());
    return {true, ""};
  }
  estado_.GravarRodapeNaEmpresa();
  estado_.timerMinimiza = true;
  return {true, ""};
}

}  // namespace kelmora::app
