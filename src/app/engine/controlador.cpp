/*
 * Runs the main window's work: opening, polling the service for comandas and orders, and saving
 * settings. FormCreate or AbrirParaConfigurar must come first, because they build the service and
 * printing contexts that the later steps dereference. The refresh timer is the shared polling
 * switch: a tick turns it off, runs the comanda cycle and then the order cycle, and turns it on
 * again. Both cycles are handed this object, whose closing methods pass the shared record sets on
 * to the store and dispatch units.
 */
#include "app/engine/controlador.h"

#include <cmath>
#include <system_error>

#include "api/comanda_download.h"
#include "api/company_download.h"
#include "api/order_download.h"
#include "dispatch/ciclo_comandas.h"
#include "dispatch/ciclo_pedidos.h"
#include "store/gravacao_banco_local.h"

namespace kelmora::app {

// The front end's console, with the settings view switch routed through the controller first
// (it pauses polling, as the settings button does).
class Controlador::ConsoleDoControlador final : public platform::Console {
 public:
  // Keeps two references and owns neither, so the controller and the front end's console must both
  // outlive it.
  ConsoleDoControlador(Controlador& dono, platform::Console& frente)
      : dono_(dono), frente_(frente) {}
  void AtualizarStatus(std::string_view texto) override { frente_.AtualizarStatus(texto); }
  void AdicionarLinhaLog(std::string_view linha) override { frente_.AdicionarLinhaLog(linha); }
  void MostrarAlerta(std::string_view titulo, std::string_view texto) override {
    frente_.MostrarAlerta(titulo, texto);
  }
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override {
    frente_.MostrarMensagem(titulo, texto);
  }
  void AtualizarEmpresa(std::string_view nome, std::string_view razao,
                        std::string_view cnpj) override {
    frente_.AtualizarEmpresa(nome, razao, cnpj);
  }
  void MostrarConfiguracoes() override { dono_.imgConfiguracaoClick(); }
  // Goes straight to the front end. imgConfiguracaoClick needs this way in, because
  // MostrarConfiguracoes would call imgConfiguracaoClick again without end.
  void MostrarConfiguracoesNaFrente() { frente_.MostrarConfiguracoes(); }

 private:
  Controlador& dono_;
  platform::Console& frente_;
};

namespace {

// Whether the service runs on this very machine (the simulator, a local gateway): then the
// internet state says nothing about reaching it.
bool ServicoLocal(const std::string& endereco) {
  // The "://" ties the match to the place right after the scheme, so a path segment that merely
  // reads localhost does not count. The comparison is case-sensitive.
  for (const char* host : {"://127.0.0.1", "://localhost", "://[::1]"}) {
    if (endereco.find(host) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// The initialisers read dep_ and not the parameter, which has been moved from by then. The service
// and printing contexts are not built here; PrepararContextos does that once the address is known.
Controlador::Controlador(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes)
    : dep_(std::move(dependencias)),
      opcoes_(std::move(opcoes)),
      implantacao_(Implantacao::Carregar(dep_.raiz)),
      console_(std::make_unique<ConsoleDoControlador>(*this, dep_.console)),
      banco_(dep_.raiz, dep_.log),
      sets_(dep_.formatos),
      credenciais_(std::make_unique<api::CredenciaisNoBanco>(store::AcessoCredenciais{
          dep_.raiz.ArquivoBanco(), dep_.relogio, cronometro_, dep_.protecao})),
      modeloConfiguracao_(banco_, dep_.protecao, dep_.log, dep_.relogio) {
  configuracao_.HostMapas = implantacao_.hostMapas;
}

// Defined here because deleting console_ needs the complete ConsoleDoControlador, which is known
// in this source file alone.
Controlador::~Controlador() = default;

void Controlador::RegistrarLog(std::string_view passo, std::string_view mensagem) {
  dep_.log.RegistrarLog(store::kFormularioPrincipal, passo, mensagem);
}

// geracaoTimer_ rises on the change from off to on. A call while the timer is already on returns
// early and so leaves the running countdown alone.
void Controlador::LigarTimerRefresh() {
  if (timerRefresh_) return;
  timerRefresh_ = true;
  ++geracaoTimer_;
}

void Controlador::DefinirIntervalo(int segundos) {
  // An interval given in the options wins over the saved one. It may have a fraction: 2.5 becomes
  // 2500 ms, while a saved 30 becomes 30000 ms.
  const double efetivo = opcoes_.intervaloSegundos ? *opcoes_.intervaloSegundos : segundos;
  intervalo_ = std::chrono::milliseconds(std::llround(efetivo * 1000));
  // A new interval restarts a running countdown.
  if (timerRefresh_) ++geracaoTimer_;
}

bool Controlador::ConectarBanco() {
  // The first-configuration flag falls once a connection succeeds and is never raised again here;
  // BuscarDadosEmpresa passes it on to the service call.
  if (banco_.ConectarBanco()) vPrimeiraConfiguracao_ = false;
  return banco_.Conectado();
}

void Controlador::FormCreate() {
  vPrimeiraConfiguracao_ = true;
  FormAberto_ = false;
  dep_.console.AtualizarStatus("");
  // Set before PrepararContextos, which appends the environment's name to this text.
  caption_ = std::string(kCaptionPadrao) + " Release " + kRelease;
  RegistrarLog("FormCreate", std::string("Abrindo o Sistema - Release ") + kRelease);
  sets_.RMDEmpresa.Esvaziar();
  vCont_ = 1;
  PrepararContextos();

  // The runtime-library check and the logon task come here (Windows installations).

  std::error_code erro;
  // Without a database file FormAberto_ stays false, and FormActivate then does the first opening.
  // The error_code form makes a failed lookup count as "no file" instead of throwing.
  if (std::filesystem::exists(dep_.raiz.ArquivoBanco(), erro)) VerificaSeTudoConfigurado();
}

// Opens the database and loads the settings without starting the timer or contacting the service.
// The result tells whether a settings row exists; errors thrown while reading it reach the caller.
bool Controlador::AbrirParaConfigurar() {
  caption_ = std::string(kCaptionPadrao) + " Release " + kRelease;
  PrepararContextos();
  ConectarBanco();
  std::error_code erro;
  std::filesystem::create_directories(dep_.raiz.Temp(), erro);
  const auto linha = modeloConfiguracao_.LerLinha();
  if (linha) modeloConfiguracao_.Carregar(*linha, configuracao_);
  return linha.has_value();
}

void Controlador::PrepararContextos() {
  if (dep_.raiz.Homologacao()) {
    caption_ += " HOMOLOGAÇÃO ";
    enderecoApi_ = implantacao_.enderecoHomologacao;
  } else {
    caption_ += " PRODUÇÃO ";
    enderecoApi_ = implantacao_.enderecoProducao;
  }
  // An address in the options beats both deployment addresses. It has to be settled before the
  // lines below, which test whether it is local and build the service context with it.
  if (opcoes_.urlApi) enderecoApi_ = *opcoes_.urlApi;

  const platform::InternetState* internet = dep_.internet;
  // A state supplied by the caller is used as it is; otherwise one is created and held in a
  // member, so it lives on after this method returns.
  if (internet == nullptr) {
    internetDoSistema_ = platform::CriarEstadoDaInternet(ServicoLocal(enderecoApi_));
    internet = internetDoSistema_.get();
  }
  api::HttpConfiguracao http;
  http.arquivoCA = opcoes_.arquivoCA.value_or(implantacao_.arquivoCA);
  http.tempoConexaoMs = implantacao_.tempoConexaoMs;
  http.tempoTotalMs = implantacao_.tempoTotalMs;
  servico_ = std::make_unique<api::ContextoDoServico>(
      api::ContextoDoServico{enderecoApi_, http, dep_.paginas, *credenciais_, dep_.relogio,
                             dep_.formatos, dep_.log, *console_, *internet});
  // Built after servico_, which it dereferences.
  impressao_ = std::make_unique<dispatch::ContextoDeImpressao>(dispatch::ContextoDeImpressao{
      banco_, sets_, *servico_, configuracao_,
      printing::AmbienteDoFormulario{dep_.raiz, dep_.relogio, dep_.paginas, dep_.logFormulario,
                                     dep_.spooler}});
}

void Controlador::VerificaSeTudoConfigurado() {
  RegistrarLog("VerificaSeTudoConfigurado", "Se Configurado ja inicia busca de comanda");
  // Set before the loading so that a later FormActivate returns at once. It is cleared again when
  // the database opens but holds no settings row, which leaves FormActivate to show the settings
  // view.
  FormAberto_ = true;
  try {
    if (!ConectarBanco()) return;
    if (const auto linha = modeloConfiguracao_.LerLinha()) {
      CarregamentoInicial(*linha);
    } else {
      FormAberto_ = false;
    }
  } catch (const std::exception& e) {
    RegistrarLog("VerificaSeTudoConfigurado", std::string("Except : ") + e.what());
    dep_.console.MostrarMensagem("Erro", e.what());
  }
}

void Controlador::FormActivate() {
  // A window can be activated many times; the flag lets the opening run once.
  if (FormAberto_) return;
  RegistrarLog("FormActivate", "Verificando Dados Iniciais");
  FormAberto_ = true;
  try {
    ConectarBanco();
    std::error_code erro;
    std::filesystem::create_directories(dep_.raiz.Temp(), erro);
    if (banco_.Conectado()) {
      if (const auto linha = modeloConfiguracao_.LerLinha()) {
        CarregamentoInicial(*linha);
      } else {
        // First configuration: the settings view, with the test login pre-filled in a test
        // installation; polling waits for the first save.
        const bool homologacao = dep_.raiz.Homologacao();
        configuracao_.Usuario = homologacao ? implantacao_.usuarioTeste : "";
        configuracao_.Senha = homologacao ? implantacao_.senhaTeste : "";
        configuracao_.Email = homologacao ? implantacao_.emailTeste : "";
        // Stays false until btnConfirmarConfiguracaoClick completes a save and its company fetch.
        timerMinimiza_ = false;
        imgConfiguracaoClick();
      }
    }
  } catch (const std::exception& e) {
    RegistrarLog("FormActivate", std::string("Except : ") + e.what());
    dep_.console.MostrarMensagem("Erro", e.what());
  }
  RegistrarLog("FormActivate", "Verificando Dados Iniciais - Fim");
}

// The order matters: the footer is copied from configuracao_, so it follows Carregar, and it goes
// into the company record, so it follows the fetch. The timer starts last, with the saved interval
// already in place.
void Controlador::CarregamentoInicial(const store::RecordSet& linha) {
  BuscarDadosEmpresa();
  modeloConfiguracao_.Carregar(linha, configuracao_);
  DefinirIntervalo(configuracao_.TempoConsulta);
  GravarRodapeNaEmpresa();
  imgComandaClick();
  LigarTimerRefresh();
}

void Controlador::BuscarDadosEmpresa() {
  // When the service gives no usable answer, the company stays unknown and the next tick asks
  // again; polling goes on.
  try {
    // Errors stop here, so CarregamentoInicial still reaches the line that starts the timer and a
    // tick still goes on to its cycles.
    api::BuscarDadosEmpresa(*servico_, sets_.RMDEmpresa, vPrimeiraConfiguracao_);
  } catch (const std::exception& e) {
    RegistrarLog("BuscarDadosEmpresa", std::string("Except : ") + e.what());
    servico_->LinhaDeTela(std::string("BuscarDadosEmpresa : ") + e.what());
  }
}

void Controlador::GravarRodapeNaEmpresa() {
  store::RecordSet& empresa = sets_.RMDEmpresa;
  // An empty set gets a new record and a filled one is edited in place, so repeated calls do not
  // pile up company records.
  if (empresa.Vazio()) {
    empresa.Anexar();
  } else {
    empresa.Editar();
  }
  empresa.DefinirTexto("MensagemRodape", configuracao_.MensagemRodape);
  empresa.DefinirInteiro("PulaLinhaRodape", configuracao_.PulaLinhaRodape);
  empresa.Gravar();
}

void Controlador::TimerRefreshTimer() {
  // Switching off first means the switch-on afterwards counts as a new start, so the next interval
  // runs from the cycle and not from the previous tick.
  DesligarTimerRefresh();
  if (sets_.RMDEmpresa.Vazio()) {
    BuscarDadosEmpresa();
    GravarRodapeNaEmpresa();
  }
  // A failed cycle switches polling back on itself; the order cycle runs all the same.
  if (!api::BuscarDadosComanda(*servico_, sets_, *this)) LigarTimerRefresh();
  if (!api::BuscarDadosPedidos(*servico_, sets_, *this, configuracao_.SomenteAceitos)) {
    LigarTimerRefresh();
  }
  // Reached after success and failure alike; it changes nothing when a failed cycle has already
  // switched the timer on.
  LigarTimerRefresh();
}

void Controlador::ErroInesperado(std::string_view passo, std::string_view mensagem) {
  RegistrarLog(passo, "Except : " + std::string(mensagem));
  dep_.console.MostrarMensagem("Erro", mensagem);
  // Polling resumes only with a database and a settings row. Before the first save there is
  // neither login nor interval to work with, and the timer must stay off.
  if (banco_.Conectado() && Configurado()) LigarTimerRefresh();
}

void Controlador::CliqueLogado(const char* passo, const char* rotulo) {
  RegistrarLog(passo, std::string("Clicou no botao \"") + rotulo + "\"");
}

void Controlador::imgAtualizarClick() {
  DesligarTimerRefresh();
  // Runs both cycles at once instead of waiting for a tick. Their results are not needed, because
  // the timer is switched on afterwards either way.
  api::BuscarDadosComanda(*servico_, sets_, *this);
  api::BuscarDadosPedidos(*servico_, sets_, *this, configuracao_.SomenteAceitos);
  LigarTimerRefresh();
}

void Controlador::imgConfiguracaoClick() {
  CliqueLogado("imgConfiguracaoClick", "Configuracao");
  // Polling stops before the view appears and stays off until another action, such as a save,
  // switches it on.
  DesligarTimerRefresh();
  console_->MostrarConfiguracoesNaFrente();
}

void Controlador::imgComandaClick() {
  CliqueLogado("imgComandaClick", "Comandas Pendentes");
  dep_.console.AtualizarStatus("Buscando Comandas...");
  // The fetch is left to the next tick; this ends a pause made by the settings or history views.
  LigarTimerRefresh();
}

void Controlador::imgLogClick() {
  CliqueLogado("imgLogClick", "Log");
  dep_.console.AtualizarStatus("Buscando Comandas...");
  LigarTimerRefresh();
}

// The result has three forms: false with a text when validation refuses the values, false with an
// empty text when the row was not written, and true once it was, even if the company fetch then
// fails.
Controlador::ResultadoConfirmacao Controlador::btnConfirmarConfiguracaoClick(
    const dispatch::Configuracao& nova) {
  if (const auto mensagem = ModeloDeConfiguracao::Validar(nova)) {
    dep_.console.MostrarMensagem("Aviso do Sistema", *mensagem);
    return {false, *mensagem};
  }
  configuracao_ = nova;
  configuracao_.HostMapas = implantacao_.hostMapas;
  if (!banco_.Conectado()) ConectarBanco();
  if (!modeloConfiguracao_.InserirAlterar(configuracao_)) return {false, ""};
  DefinirIntervalo(configuracao_.TempoConsulta);
  // If polling was paused this starts the countdown; if it was running, DefinirIntervalo has
  // already restarted it.
  LigarTimerRefresh();
  try {
    // Called directly and not through the method of the same name, which swallows the exception:
    // here a failure has to skip the footer and timerMinimiza_.
    api::BuscarDadosEmpresa(*servico_, sets_.RMDEmpresa, vPrimeiraConfiguracao_);
  } catch (const std::exception& e) {
    RegistrarLog("InserirAlterar", std::string("Except : ") + e.what());
    return {true, ""};
  }
  GravarRodapeNaEmpresa();
  timerMinimiza_ = true;
  return {true, ""};
}

// Reads the row afresh on each call. A read error counts as "not configured", so ErroInesperado
// can ask this while dealing with another failure without raising a second one.
bool Controlador::Configurado() {
  if (!banco_.Conectado()) return false;
  try {
    return modeloConfiguracao_.LerLinha().has_value();
  } catch (const std::exception&) {
    return false;
  }
}

void Controlador::GravarBancoLocal() {
  // The writer is built for this one call and gets console_, the wrapper, so a request for the
  // settings view made through it would also pause polling.
  store::GravacaoBancoLocal(banco_, *console_, dep_.log, dep_.relogio, dep_.formatos)
      .GravarBancoLocal(sets_);
}

void Controlador::BuscarDadosImpressao() {
  dispatch::BuscarDadosImpressao(*impressao_);
}

void Controlador::RegistraImpressoProdutoSemGrupo() {
  dispatch::RegistraImpressoProdutoSemGrupo(*impressao_);
}

void Controlador::GravarPedidosBancoLocal() {
  store::GravacaoBancoLocal(banco_, *console_, dep_.log, dep_.relogio, dep_.formatos)
      .GravarPedidosBancoLocal(sets_);
}

void Controlador::BuscarDadosPedidosImpressao() {
  dispatch::BuscarDadosPedidosImpressao(*impressao_);
}

void Controlador::RegistraImpressoPedidoProdutoSemGrupo() {
  dispatch::RegistraImpressoPedidoProdutoSemGrupo(*impressao_);
}

}  // namespace kelmora::app
