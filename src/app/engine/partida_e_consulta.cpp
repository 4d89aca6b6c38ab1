#include "app/engine/partida_e_consulta.h"

#include <filesystem>
#include <system_error>

#include "api/buscar_dados_comanda.h"
#include "api/buscar_dados_pedidos.h"
#include "app/engine/mostrar_vista.h"
#include "app/engine/recuperar_banco.h"
#include "app/release.h"
#include "dispatch/alertas_de_impressao.h"
#include "dispatch/ciclo_de_impressao.h"
#include "store/gravacao_banco_local.h"

namespace kelmora::app {

void PartidaEConsulta::AbrirSistema() {
  estado_.primeiraConfiguracao = true;
  estado_.formAberto = false;
  estado_.Console().AtualizarStatus("");
  estado_.RegistrarLog("FormCreate", std::string("Abrindo o Sistema - Release ") + kRelease);
  estado_.sets.RMDEmpresa.Esvaziar();
  estado_.PrepararContextos();

  // The runtime-library check and the logon task come here (Windows installations).

  std::error_code erro;
  if (!std::filesystem::exists(estado_.Dependencias().raiz.ArquivoBanco(), erro)) return;
  estado_.RegistrarLog("VerificaSeTudoConfigurado", "Se Configurado ja inicia busca de comanda");
  estado_.formAberto = true;
  try {
    // The start is where damage left by a power cut shows: every page is checked once.
    if (!estado_.ConectarBanco(store::Verificacao::Integridade)) return;
    if (const auto linha = estado_.configuracaoNoBanco.LerLinha()) {
      CarregamentoInicial(*linha);
    } else {
      estado_.formAberto = false;
    }
  } catch (const std::exception& e) {
    estado_.RegistrarLog("VerificaSeTudoConfigurado", std::string("Except : ") + e.what());
    estado_.Console().MostrarMensagem("Erro", e.what());
  }
}

void PartidaEConsulta::VerificarDadosIniciais() {
  if (estado_.formAberto) return;
  estado_.RegistrarLog("FormActivate", "Verificando Dados Iniciais");
  estado_.formAberto = true;
  try {
    estado_.ConectarBanco(store::Verificacao::Integridade);
    std::error_code erro;
    std::filesystem::create_directories(estado_.Dependencias().raiz.Temp(), erro);
    if (estado_.banco.Conectado()) {
      if (const auto linha = estado_.configuracaoNoBanco.LerLinha()) {
        CarregamentoInicial(*linha);
      } else {
        // First configuration: the settings view, with the test login pre-filled in a test
        // installation; polling waits for the first save.
        const bool homologacao = estado_.Dependencias().raiz.Homologacao();
        const Implantacao& implantacao = estado_.DadosDeImplantacao();
        store::Configuracao& c = estado_.configuracao;
        c.Usuario = homologacao ? implantacao.usuarioTeste : "";
        c.Senha = homologacao ? implantacao.senhaTeste : "";
        c.Email = homologacao ? implantacao.emailTeste : "";
        estado_.timerMinimiza = false;
        MostrarVista(estado_, Vista::Configuracao);
      }
    }
  } catch (const std::exception& e) {
    estado_.RegistrarLog("FormActivate", std::string("Except : ") + e.what());
    estado_.Console().MostrarMensagem("Erro", e.what());
  }
  estado_.RegistrarLog("FormActivate", "Verificando Dados Iniciais - Fim");
}

bool PartidaEConsulta::AbrirSemConsultar(store::Verificacao verificacao) {
  estado_.PrepararContextos();
  estado_.ConectarBanco(verificacao);
  std::error_code erro;
  std::filesystem::create_directories(estado_.Dependencias().raiz.Temp(), erro);
  const auto linha = estado_.configuracaoNoBanco.LerLinha();
  if (linha) estado_.configuracaoNoBanco.Carregar(*linha, estado_.configuracao);
  estado_.configuracaoCarregada = linha.has_value();
  return linha.has_value();
}

void PartidaEConsulta::CarregamentoInicial(const store::RecordSet& linha) {
  estado_.BuscarDadosEmpresa();
  estado_.configuracaoNoBanco.Carregar(linha, estado_.configuracao);
  estado_.DefinirIntervalo(estado_.configuracao.TempoConsulta);
  estado_.GravarRodapeNaEmpresa();
  estado_.configuracaoCarregada = true;
  estado_.copiaPedida = true;
  MostrarVista(estado_, Vista::ComandasPendentes);
  estado_.consulta.Ligar();
}

namespace {

// A polling cycle from its start to its end, also when a step raises: the print alerts it
// gathered are raised when it ends.
class CicloAberto {
 public:
  explicit CicloAberto(EstadoDoControlador& estado) : estado_(estado) {
    dispatch::IniciarCicloDeImpressao(estado_.Impressao());
  }
  ~CicloAberto() {
    try {
      dispatch::EncerrarCicloDeImpressao(estado_.Impressao());
    } catch (const std::exception& e) {
      estado_.RegistrarLog("TimerRefreshTimer", std::string("Except : ") + e.what());
    }
  }
  CicloAberto(const CicloAberto&) = delete;
  CicloAberto& operator=(const CicloAberto&) = delete;

 private:
  EstadoDoControlador& estado_;
};

}  // namespace

void PartidaEConsulta::ExecutarCiclo() {
  estado_.consulta.Desligar();
  const CicloAberto ciclo(estado_);
  // Damage done to the file since the last cycle shows here, before anything is printed.
  ConferirBanco(estado_);
  estado_.ApagarLogsAntigos();
  if (!estado_.empresaBuscada) {
    estado_.BuscarDadosEmpresa();
    estado_.GravarRodapeNaEmpresa();
  }
  // A failed half switches polling back on itself; the order half runs all the same. A half
  // whose statements found the store damaged leaves it recovered for the next one; what that
  // half downloaded comes again at the next cycle, as the service still lists it. A stop ends
  // the cycle after the tickets being printed.
  if (!estado_.parada) {
    if (!api::BuscarDadosComanda(estado_.Servico(), estado_.sets, *this)) {
      estado_.consulta.Ligar();
    }
    RecuperarSeDanificado(estado_);
  }
  if (!estado_.parada) {
    if (!api::BuscarDadosPedidos(estado_.Servico(), estado_.sets, *this,
                                 estado_.configuracao.SomenteAceitos)) {
      estado_.consulta.Ligar();
    }
    RecuperarSeDanificado(estado_);
  }
  estado_.consulta.Ligar();
}

void PartidaEConsulta::AtualizarAgora() {
  estado_.consulta.Desligar();
  const CicloAberto ciclo(estado_);
  ConferirBanco(estado_);
  api::BuscarDadosComanda(estado_.Servico(), estado_.sets, *this);
  RecuperarSeDanificado(estado_);
  if (!estado_.parada) {
    api::BuscarDadosPedidos(estado_.Servico(), estado_.sets, *this,
                            estado_.configuracao.SomenteAceitos);
    RecuperarSeDanificado(estado_);
  }
  estado_.consulta.Ligar();
}

void PartidaEConsulta::ErroInesperado(std::string_view passo, std::string_view mensagem) {
  estado_.RegistrarLog(passo, "Except : " + std::string(mensagem));
  estado_.Console().MostrarMensagem("Erro", mensagem);
  if (estado_.banco.Conectado() && estado_.Configurado()) estado_.consulta.Ligar();
}

namespace {

store::GravacaoBancoLocal Gravacao(EstadoDoControlador& estado) {
  const auto& dep = estado.Dependencias();
  return store::GravacaoBancoLocal(estado.banco, estado.Servico().console, dep.log, dep.relogio,
                                   dep.formatos);
}

}  // namespace

void PartidaEConsulta::GravarBancoLocal() {
  Gravacao(estado_).GravarBancoLocal(estado_.sets);
}

// After a stop, the steps that print or report wait for the next start; what was downloaded is
// still stored (the merge is quick, and the next start downloads it again anyway).
void PartidaEConsulta::BuscarDadosImpressao() {
  if (!estado_.parada) dispatch::BuscarDadosImpressao(estado_.Impressao());
}

void PartidaEConsulta::RegistraImpressoProdutoSemGrupo() {
  if (!estado_.parada) dispatch::RegistraImpressoProdutoSemGrupo(estado_.Impressao());
}

void PartidaEConsulta::GravarPedidosBancoLocal() {
  Gravacao(estado_).GravarPedidosBancoLocal(estado_.sets);
}

void PartidaEConsulta::BuscarDadosPedidosImpressao() {
  if (!estado_.parada) dispatch::BuscarDadosPedidosImpressao(estado_.Impressao());
}

void PartidaEConsulta::RegistraImpressoPedidoProdutoSemGrupo() {
  if (!estado_.parada) dispatch::RegistraImpressoPedidoProdutoSemGrupo(estado_.Impressao());
}

void PartidaEConsulta::ReconfirmarComandaProduto() {
  if (estado_.parada) return;
  dispatch::CicloDeImpressao(estado_.Impressao(), dispatch::kTicketComanda).ReconfirmarImpressos();
}

void PartidaEConsulta::ReconfirmarPedidoProduto() {
  if (estado_.parada) return;
  dispatch::CicloDeImpressao(estado_.Impressao(), dispatch::kTicketPedido).ReconfirmarImpressos();
}

}  // namespace kelmora::app
