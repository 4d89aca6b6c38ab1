/*
 * Builds the state the engine's units share and keeps its database, service and print parts
 * connected through a run. The constructor reads the deployment settings and sets up the
 * credentials; PrepararContextos then settles the service address and creates the service and
 * print contexts, which are null until it has run. The company fetch goes through those contexts
 * and hands its result to the shared record sets and flags. A console wrapper sits between the
 * service and the front end, so that a request for the settings view passes through the engine.
 */
#include "app/engine/estado_do_controlador.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "app/engine/mostrar_vista.h"
#include "app/engine/recuperar_banco.h"
#include "app/release.h"
#include "platform/apagar_logs_antigos.h"

namespace kelmora::app {

// The front end's console, with the settings view switch routed through the engine first (it
// pauses polling, as the settings button does): a refused login shows the settings.
class EstadoDoControlador::ConsoleDoControlador final : public platform::Console {
 public:
  // Only the references are stored: the owner is still being constructed when it passes itself in.
  ConsoleDoControlador(EstadoDoControlador& dono, platform::Console& frente)
      : dono_(dono), frente_(frente) {}
  void AtualizarStatus(std::string_view texto) override { frente_.AtualizarStatus(texto); }
  void AdicionarLinhaLog(std::string_view linha) override { frente_.AdicionarLinhaLog(linha); }
  void MostrarAlerta(const platform::Alerta& alerta) override { frente_.MostrarAlerta(alerta); }
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override {
    frente_.MostrarMensagem(titulo, texto);
  }
  void AtualizarEmpresa(std::string_view nome, std::string_view razao,
                        std::string_view cnpj) override {
    frente_.AtualizarEmpresa(nome, razao, cnpj);
  }
  // This does not loop back: MostrarVista calls MostrarConfiguracoes on the console that
  // EstadoDoControlador::Console() returns, which is the front end's own and not this wrapper.
  void MostrarConfiguracoes() override { MostrarVista(dono_, Vista::Configuracao); }
  void TicketImpresso(const platform::LocalDateTime& quando, std::string_view impressora) override {
    frente_.TicketImpresso(quando, impressora);
  }

 private:
  EstadoDoControlador& dono_;
  platform::Console& frente_;
};

namespace {

// Whether the service runs on this very machine (the simulator, a local gateway): then the
// internet state says nothing about reaching it.
bool ServicoLocal(const std::string& endereco) {
  // The "://" in front keeps a host such as "meulocalhost" from matching, while a port or a path
  // may follow the name.
  for (const char* host : {"://127.0.0.1", "://localhost", "://[::1]"}) {
    if (endereco.find(host) != std::string::npos) return true;
  }
  return false;
}

bool Https(std::string endereco) {
  for (char& c : endereco) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return endereco.rfind("https://", 0) == 0;
}

}  // namespace

// Members are built in the order the class declares them, whatever the order of this list: dep_
// must come before all that reads it, cronometro_ before credenciaisNoBanco_, and that one before
// credenciais_, which is given a reference to it. An existing deployment file that cannot be read
// as a JSON object makes the construction throw.
EstadoDoControlador::EstadoDoControlador(DependenciasDoControlador dependencias,
                                         OpcoesDoControlador opcoes)
    : dep_(std::move(dependencias)),
      opcoes_(std::move(opcoes)),
      implantacao_(Implantacao::Carregar(dep_.raiz)),
      banco(dep_.raiz, dep_.log),
      sets(dep_.formatos),
      configuracaoNoBanco(banco, dep_.protecao, dep_.log, dep_.relogio),
      console_(std::make_unique<ConsoleDoControlador>(*this, dep_.console)),
      credenciaisNoBanco_(std::make_unique<api::CredenciaisNoBanco>(store::AcessoCredenciais{
          dep_.raiz.ArquivoBanco(), dep_.relogio, cronometro_, dep_.protecao})),
      credenciais_(std::make_unique<api::CredenciaisEmMemoria>(
          *credenciaisNoBanco_, [this] { return banco.VersaoDosDados(); })) {
  configuracao.HostMapas = implantacao_.hostMapas;
  donoDaRaiz = opcoes_.donoDaRaiz;
}

// Defined here because the unique_ptr to ConsoleDoControlador needs the complete class to delete
// it, and the header only declares it.
EstadoDoControlador::~EstadoDoControlador() = default;

void EstadoDoControlador::RegistrarLog(std::string_view passo, std::string_view mensagem) {
  dep_.log.RegistrarLog(store::kFormularioPrincipal, passo, mensagem);
}

void EstadoDoControlador::DefinirIntervalo(int segundos) {
  const double efetivo = opcoes_.intervaloSegundos ? *opcoes_.intervaloSegundos : segundos;
  // The run's option may hold a fraction: 0.5 s becomes 500 ms, rounded to the nearest
  // millisecond.
  consulta.DefinirIntervalo(std::chrono::milliseconds(std::llround(efetivo * 1000)));
}

bool EstadoDoControlador::ConectarBanco(store::Verificacao verificacao) {
  try {
    if (banco.ConectarBanco(verificacao)) primeiraConfiguracao = false;
  } catch (const store::ErroBanco& e) {
    // Only damage is recovered from; any other database error goes on to the caller with the file
    // untouched here.
    if (!e.Danificado()) throw;
    RecuperarBanco(*this, e.what());
  }
  // Asked of the connection itself, since a recovery may end without having opened one.
  return banco.Conectado();
}

bool EstadoDoControlador::Configurado() {
  if (!banco.Conectado()) return false;
  try {
    return configuracaoNoBanco.LerLinha().has_value();
  } catch (const std::exception&) {
    return false;
  }
}

// The address is settled first, because the encryption warning, the internet state and both
// contexts depend on it.
void EstadoDoControlador::PrepararContextos() {
  caption = std::string(kCaptionPadrao) + " Release " + kRelease;
  if (dep_.raiz.Homologacao()) {
    caption += " HOMOLOGAÇÃO ";
    enderecoApi = implantacao_.enderecoHomologacao;
  } else {
    caption += " PRODUÇÃO ";
    enderecoApi = implantacao_.enderecoProducao;
  }
  // Applied last, so the option wins in both environments; the caption still names the one the
  // data root belongs to.
  if (opcoes_.urlApi) enderecoApi = *opcoes_.urlApi;
  AvisarSeSemCriptografia();

  const platform::InternetState* internet = dep_.internet;
  if (internet == nullptr) {
    // Kept in a member so that the object outlives this function, as the raw pointer is handed on
    // to the service context.
    internetDoSistema_ = platform::CriarEstadoDaInternet(ServicoLocal(enderecoApi));
    internet = internetDoSistema_.get();
  }
  api::HttpConfiguracao http;
  http.arquivoCA = opcoes_.arquivoCA.value_or(implantacao_.arquivoCA);
  http.tempoConexaoMs = implantacao_.tempoConexaoMs;
  http.tempoTotalMs = implantacao_.tempoTotalMs;
  http.transporte = dep_.transporte;
  // Must exist before the print context, which is built on it. It gets the wrapper console_ and
  // not dep_.console, so that a settings view requested through it also pauses polling.
  servico_ = std::make_unique<api::ContextoDoServico>(
      api::ContextoDoServico{enderecoApi, http, dep_.paginas, *credenciais_, dep_.relogio,
                             dep_.formatos, dep_.log, *console_, *internet});
  impressao_ = std::make_unique<dispatch::ContextoDeImpressao>(dispatch::ContextoDeImpressao{
      banco, sets, *servico_, configuracao,
      printing::AmbienteDoFormulario{dep_.raiz, dep_.relogio, dep_.paginas, dep_.logFormulario,
                                     dep_.spooler, dep_.portas, LimitesDoLogImpressora(),
                                     EsperaDoFimDaConexao()},
      memoria, &parada});
}

// The lower bound is applied before the cast to an unsigned type, where a negative size would turn
// into a huge one. A setting of 500 bytes gives 1024, and 250 old files become 100.
printing::LimitesDoLogImpressora EstadoDoControlador::LimitesDoLogImpressora() const {
  // At least a kilobyte (a whole job's entries), and a sane number of old files.
  return printing::LimitesDoLogImpressora{
      static_cast<std::uintmax_t>(std::max(implantacao_.logImpressoraBytes, 1024L)),
      static_cast<int>(std::clamp(implantacao_.logImpressoraArquivos, 0L, 100L))};
}

// A setting of 15000 gives 10000, and a negative one gives 0.
printing::Milissegundos EstadoDoControlador::EsperaDoFimDaConexao() const {
  // Up to ten seconds: a wait a ticket pays at most twice.
  return printing::Milissegundos(std::clamp(implantacao_.esperaDoFimDaConexaoMs, 0L, 10000L));
}

void EstadoDoControlador::ApagarLogsAntigos() {
  if (implantacao_.diasDeLogDeAtividades < 1) return;
  const platform::LocalDateTime agora = dep_.relogio.Agora();
  // One comparable number per day: year 2030, month 4, day 9 gives 20300000 + 400 + 9 = 20300409.
  const int hoje = agora.ano * 10000 + agora.mes * 100 + agora.dia;
  if (hoje == diaDaUltimaLimpeza_) return;
  // Noted before the deletion, so a failure in it is not repeated by every later call of the same
  // day.
  diaDaUltimaLimpeza_ = hoje;
  // The cap keeps the conversion from long to int within range.
  const int dias = static_cast<int>(std::min(implantacao_.diasDeLogDeAtividades, 100000L));
  const int apagados = platform::ApagarLogsAntigos(dep_.raiz.PastaLog(), dias, agora);
  if (apagados > 0) {
    RegistrarLog("ApagarLogsAntigos", std::to_string(apagados) + " arquivo(s) de log com mais de " +
                                          std::to_string(dias) + " dia(s) apagado(s)");
  }
}

void EstadoDoControlador::AvisarSeSemCriptografia() {
  // Allowed (a gateway on the shop's own network may need it), but never silently: the login
  // and the customers' data would cross the network in clear.
  if (Https(enderecoApi) || ServicoLocal(enderecoApi)) return;
  const std::string aviso = "Aviso : o endereço do serviço " + enderecoApi +
                            " não usa https; a senha e os dados dos clientes trafegam sem "
                            "criptografia.";
  RegistrarLog("EnderecoAPI", aviso);
  // The line is formatted here because servico_, whose LinhaDeTela other messages use, does not
  // exist yet when PrepararContextos first calls this.
  dep_.console.AdicionarLinhaLog(
      platform::LinhaDoLogDeTela(dep_.relogio.Agora(), dep_.formatos, aviso));
}

api::ResultadoDaEmpresa EstadoDoControlador::BuscarEmpresaNoServico() {
  // Cleared before the request, so an exception also leaves the company marked as not fetched.
  empresaBuscada = false;
  // Filled apart and moved in only on success: an answer that fails halfway cannot leave a partial
  // row in the shared set.
  store::RecordSet empresa = store::CriarRMDEmpresa(dep_.formatos);
  api::ResultadoDaEmpresa resultado =
      api::BuscarDadosEmpresa(*servico_, empresa, primeiraConfiguracao);
  if (resultado.Adicionada()) {
    sets.RMDEmpresa = std::move(empresa);
    empresaBuscada = true;
    // The greeting of the first configuration came with it: later saves of this run are not
    // a first configuration any more.
    primeiraConfiguracao = false;
  }
  return resultado;
}

// Needs PrepararContextos to have run, as both the fetch and the error line go through servico_.
void EstadoDoControlador::BuscarDadosEmpresa() {
  try {
    BuscarEmpresaNoServico();
  } catch (const std::exception& e) {
    RegistrarLog("BuscarDadosEmpresa", std::string("Except : ") + e.what());
    servico_->LinhaDeTela(std::string("BuscarDadosEmpresa : ") + e.what());
  }
}

void EstadoDoControlador::GravarRodapeNaEmpresa() {
  store::RecordSet& empresa = sets.RMDEmpresa;
  if (empresa.Vazio()) {
    empresa.Anexar();
  } else {
    // Editing in place keeps the company's other fields. Neither branch touches empresaBuscada, so
    // writing the footer does not stop the polling cycles from asking for the company.
    empresa.Editar();
  }
  empresa.DefinirTexto("MensagemRodape", configuracao.MensagemRodape);
  empresa.DefinirInteiro("PulaLinhaRodape", configuracao.PulaLinhaRodape);
  empresa.Gravar();
}

}  // namespace kelmora::app
