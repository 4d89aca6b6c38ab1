#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/download_steps.h"
#include "api/service_context.h"
#include "api/stored_credentials.h"
#include "app/engine/implantacao.h"
#include "app/engine/settings_model.h"
#include "app/release.h"
#include "dispatch/configuracao.h"
#include "dispatch/contexto_impressao.h"
#include "dispatch/pendentes.h"
#include "dispatch/reimpressao.h"
#include "dispatch/teste_impressora.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/data_protection.h"
#include "platform/data_root.h"
#include "platform/internet_state.h"
#include "platform/spooler.h"
#include "store/banco_dados.h"
#include "store/banco_local.h"
#include "store/record_sets.h"

// The controller's main window without its widgets: the start-up, the polling tick, the
// settings, the operator's navigation, and the state they share (the main connection, the
// working record sets, the live settings, the polling switch). Single-threaded: the engine
// runs every call on its own thread, one at a time; a front end never calls it directly.
namespace kelmora::app {

inline constexpr const char* kCaptionPadrao = "Controlador Impressão KelmoraPDV";

// What the controller gets from the program around it. Every referenced object outlives it.
struct DependenciasDoControlador {
  platform::DataRoot raiz;
  const platform::Clock& relogio;
  platform::RegionalFormats formatos;
  const platform::CodePageConverter& paginas;
  // The front end's console.
  platform::Console& console;
  // The main window's activity log ("FPrincipalCI") and the ticket printing's ("BuscaPedido").
  platform::ActivityLog& log;
  platform::ActivityLog& logFormulario;
  const platform::DataProtection& protecao;
  platform::Spooler* spooler = nullptr;
  // Null: the operating system's own answer.
  const platform::InternetState* internet = nullptr;
};

struct OpcoesDoControlador {
  std::optional<std::string> urlApi;     // replaces the production or test base address
  std::optional<std::string> arquivoCA;  // an extra trusted CA for the service
  // Replaces the stored polling interval for this run; fractions of a second allowed.
  std::optional<double> intervaloSegundos;
};

class Controlador final : private api::EtapasDoCiclo {
 public:
  Controlador(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes);
  ~Controlador() override;
  Controlador(const Controlador&) = delete;
  Controlador& operator=(const Controlador&) = delete;

  // Start-up: window creation, then the first activation (which acts only once).
  void FormCreate();
  void FormActivate();
  // One polling tick.
  void TimerRefreshTimer();
  // An error that escaped a step the engine ran: logged and shown, and polling goes on, so
  // that one unexpected failure never stops printing for good.
  void ErroInesperado(std::string_view passo, std::string_view mensagem);
  // For a settings change without polling (the configurar command): the service context and
  // the main connection, and the stored settings loaded when there are any. Returns whether
  // they were.
  bool AbrirParaConfigurar();

  // Operator actions.
  void imgAtualizarClick();
  void imgConfiguracaoClick();
  void imgComandaClick();
  void imgLogClick();
  // "Confirmar" on the settings: the validation message when a login field is empty (nothing
  // saved), else saves, puts the settings into effect and fetches the company. The result
  // tells whether the row was written.
  struct ResultadoConfirmacao {
    bool salvo = false;
    std::string mensagem;  // the validation message, when one stopped the save
  };
  ResultadoConfirmacao btnConfirmarConfiguracaoClick(const dispatch::Configuracao& configuracao);

  // The printed comandas ("Comandas Impressos") and orders ("Pedidos Impressos") pause polling
  // for manual reprints and load their history; the pending orders view leaves polling as it
  // is. Selecting a history row reloads its items, every one marked; the operator flips marks.
  // False when there is no such row.
  void imgImprimirClick();
  void imgPedidosClick();
  void Image1Click();
  // The history loads themselves, for front ends without views (false on a database error).
  bool BuscarComandaImpressao();
  bool BuscarPedidosImpressao();
  bool SelecionarComandaImpressao(std::size_t linha);
  bool SelecionarPedidoImpressao(std::size_t linha);
  bool AlternarMarcaComanda(std::size_t linha);
  bool AlternarMarcaPedido(std::size_t linha);
  // "Reimprimir" (the marked items of the selected comanda or order) and "Comprovante /
  // Recibo" (the selected order's receipt): printed again, never marked nor reported.
  dispatch::ResultadoReimpressao ReimprimirComanda();
  dispatch::ResultadoReimpressao ReimprimirPedido();
  bool ReimprimirRecibo();
  // "Ignorar Pendentes" on the pending comandas or orders: every pending item marked and
  // reported, nothing printed, with polling stopped for the run and switched on after it (also
  // after an error, which gives nothing back).
  std::optional<dispatch::ResultadoPendentes> RegistraImpressoProdutoPendentes();
  std::optional<dispatch::ResultadoPendentes> RegistraImpressoPedidoProdutoPendentes();
  // "Limpar Tabelas", once the operator said Yes to dispatch::kPerguntaLimparTabelas. True
  // when the tables were emptied.
  bool BitBtn6Click();
  // The printer test page on port `porta` with the settings' receipt printer model.
  dispatch::ResultadoTeste ImprimirTeste(std::string_view porta);
  // The groups and their printers from the service into RMDGrupo (false when the service gave
  // no usable answer), the group to test, and the test page on its printer.
  bool BuscarDadosGrupo();
  bool SelecionarGrupo(std::size_t linha);
  dispatch::ResultadoTeste ImprimirTesteGrupo();

  // The polling switch. The engine starts a tick one interval after the switch went on.
  bool TimerRefreshLigado() const { return timerRefresh_; }
  // The delayed hide of the window into the notification area (window front ends only).
  bool TimerMinimizaLigado() const { return timerMinimiza_; }
  std::chrono::milliseconds IntervaloRefresh() const { return intervalo_; }
  // Changes every time the switch goes on or its interval changes while on.
  std::uint64_t GeracaoTimerRefresh() const { return geracaoTimer_; }

  const std::string& Caption() const { return caption_; }
  const std::string& EnderecoAPI() const { return enderecoApi_; }
  bool PrimeiraConfiguracao() const { return vPrimeiraConfiguracao_; }
  // Whether the settings row exists (the store is configured).
  bool Configurado();
  dispatch::Configuracao& Configuracao() { return configuracao_; }
  store::RecordSets& Sets() { return sets_; }
  store::BancoLocal& Banco() { return banco_; }
  const dispatch::ContextoDeImpressao& ContextoImpressao() const { return *impressao_; }
  const api::ContextoDoServico& ContextoServico() const { return *servico_; }

 private:
  class ConsoleDoControlador;

  // The steps after each download.
  void GravarBancoLocal() override;
  void BuscarDadosImpressao() override;
  void RegistraImpressoProdutoSemGrupo() override;
  void GravarPedidosBancoLocal() override;
  void BuscarDadosPedidosImpressao() override;
  void RegistraImpressoPedidoProdutoSemGrupo() override;

  void PrepararContextos();
  void VerificaSeTudoConfigurado();
  void CarregamentoInicial(const store::RecordSet& linha);
  void BuscarDadosEmpresa();
  void GravarRodapeNaEmpresa();
  bool ConectarBanco();
  void LigarTimerRefresh();
  void DesligarTimerRefresh() { timerRefresh_ = false; }
  void DefinirIntervalo(int segundos);
  void RegistrarLog(std::string_view passo, std::string_view mensagem);
  void CliqueLogado(const char* passo, const char* rotulo);

  DependenciasDoControlador dep_;
  OpcoesDoControlador opcoes_;
  Implantacao implantacao_;
  std::unique_ptr<ConsoleDoControlador> console_;
  std::unique_ptr<platform::InternetState> internetDoSistema_;
  store::BancoLocal banco_;
  store::RecordSets sets_;
  dispatch::Configuracao configuracao_;
  store::CronometroDoSistema cronometro_;
  std::unique_ptr<api::CredenciaisNoBanco> credenciais_;
  std::unique_ptr<api::ContextoDoServico> servico_;
  std::unique_ptr<dispatch::ContextoDeImpressao> impressao_;
  ModeloDeConfiguracao modeloConfiguracao_;

  bool FormAberto_ = false;
  bool vPrimeiraConfiguracao_ = true;
  int vCont_ = 1;
  std::string caption_;
  std::string enderecoApi_;
  bool timerRefresh_ = false;
  bool timerMinimiza_ = true;
  std::chrono::milliseconds intervalo_{30000};
  std::uint64_t geracaoTimer_ = 0;
};

}  // namespace kelmora::app
