#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "api/buscar_dados_empresa.h"
#include "api/contexto_do_servico.h"
#include "api/credenciais_em_memoria.h"
#include "api/credenciais_no_banco.h"
#include "app/engine/dependencias_do_controlador.h"
#include "app/engine/implantacao.h"
#include "app/engine/interruptor_de_consulta.h"
#include "app/engine/vista.h"
#include "dispatch/contexto_de_impressao.h"
#include "store/banco_dados.h"
#include "store/banco_local.h"
#include "store/configuracao.h"
#include "store/record_sets.h"
#include "store/substituir_banco_danificado.h"

// The state the engine's units share, as the main window holds it for the whole run: the main
// connection, the fifteen working record sets, the live settings, the polling switch, the
// service and print contexts built on them, and the few flags of the start-up. It lives on the
// engine thread; nothing here takes a lock.
namespace kelmora::app {

inline constexpr const char* kCaptionPadrao = "Controlador Impressão KelmoraPDV";

class EstadoDoControlador {
  // Declared first: everything below is made from them.
  DependenciasDoControlador dep_;
  OpcoesDoControlador opcoes_;
  Implantacao implantacao_;

 public:
  EstadoDoControlador(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes);
  ~EstadoDoControlador();
  EstadoDoControlador(const EstadoDoControlador&) = delete;
  EstadoDoControlador& operator=(const EstadoDoControlador&) = delete;

  // The caption with the release, the service base address (production or test, or the run's
  // option), and the service and print contexts on them.
  void PrepararContextos();
  // Opens the main connection, creating the file and its tables on a first start; clears the
  // first-configuration flag when the file existed. A file that fails `verificacao` as damaged
  // is set aside and replaced (RecuperarBanco). Whether the connection is open.
  bool ConectarBanco(store::Verificacao verificacao = store::Verificacao::Abertura);
  // Whether the settings row exists (false also when it cannot be read).
  bool Configurado();
  // The polling interval: the settings' seconds, or the run's own option.
  void DefinirIntervalo(int segundos);
  // The company header from the service. On success RMDEmpresa holds the company's row alone
  // (it replaces a footer-only row, or an earlier login's company, so that the receipt reads
  // it first) and `empresaBuscada` is set; otherwise the set stays as it was and the flag is
  // cleared. The service's failures are reported by the fetch; throws when no usable answer
  // came back.
  api::ResultadoDaEmpresa BuscarEmpresaNoServico();
  // The same for start-up and polling: an error that escapes it is logged and shown, and the
  // company stays unknown (the next cycle asks again).
  void BuscarDadosEmpresa();
  // With a retention in the deployment settings, deletes the activity logs older than it; the
  // first call of each day does the work, the others return at once.
  void ApagarLogsAntigos();
  // The footer of the settings into the current row of RMDEmpresa (a row holding only these
  // two fields is added when the set is empty).
  void GravarRodapeNaEmpresa();
  // An activity log line of the main window ("FPrincipalCI").
  void RegistrarLog(std::string_view passo, std::string_view mensagem);
  // The login settings were written: the service client reads them (and the stored code)
  // from the file again.
  void EsquecerCredenciais() { credenciais_->Esquecer(); }

  const DependenciasDoControlador& Dependencias() const { return dep_; }
  platform::Console& Console() { return dep_.console; }
  const Implantacao& DadosDeImplantacao() const { return implantacao_; }
  const api::ContextoDoServico& Servico() const { return *servico_; }
  const dispatch::ContextoDeImpressao& Impressao() const { return *impressao_; }

  store::BancoLocal banco;
  store::RecordSets sets;
  store::Configuracao configuracao;
  store::ConfiguracaoNoBanco configuracaoNoBanco;
  InterruptorDeConsulta consulta;
  // What the print dispatch remembers from one step to the next.
  dispatch::MemoriaDaImpressao memoria;
  // The program is ending: the cycle under way ends after the tickets being printed. The one
  // member another thread writes (Controlador::PedirParada).
  std::atomic<bool> parada{false};
  // This program holds the data root's controller lock: a damaged store is its to replace
  // (OpcoesDoControlador::donoDaRaiz; a subcommand that took the lock sets it too).
  bool donoDaRaiz = false;
  // What the last polling cycle could not write to the local database (the merge of a download,
  // the marking of a ticket), if anything: the cycle ends with the database alert, and a
  // program that stops then says it failed.
  std::optional<std::string> gravacaoRecusada;
  // The view the engine showed last (none before the first).
  std::optional<Vista> vistaMostrada;
  // When the next polling cycle is due, while the switch is on and the engine waits for it.
  std::optional<platform::LocalDateTime> proximaConsulta;
  // The delayed hide of the window into the notification area (window front ends only).
  bool timerMinimiza = true;
  // The start-up loading already ran: later activations do nothing.
  bool formAberto = false;
  // The database file was created in this run.
  bool primeiraConfiguracao = true;
  // The last company fetch succeeded: RMDEmpresa holds the company's row. Until then every
  // polling cycle asks again; a row holding only the footer does not count.
  bool empresaBuscada = false;
  // The stored settings are in `configuracao` (loaded, or saved from it): a recovered store
  // gets them written back.
  bool configuracaoCarregada = false;
  // A backup of the local database is due at the next pause between steps of the engine.
  bool copiaPedida = false;
  // The next check before a cycle runs the full quick check (a backup's own check failed).
  bool verificarIntegridade = false;
  // The last damaged store replaced in this run.
  std::optional<store::SubstituicaoDoBanco> recuperacao;
  std::string caption;
  std::string enderecoApi;

 private:
  class ConsoleDoControlador;

  // A service address that is not https (nor on this machine) is warned about.
  void AvisarSeSemCriptografia();
  // The printer log's bounds from the deployment settings.
  printing::LimitesDoLogImpressora LimitesDoLogImpressora() const;
  // The wait for a network printer's end of the connection, from the deployment settings.
  printing::Milissegundos EsperaDoFimDaConexao() const;

  std::unique_ptr<ConsoleDoControlador> console_;
  std::unique_ptr<platform::InternetState> internetDoSistema_;
  store::CronometroDoSistema cronometro_;
  std::unique_ptr<api::CredenciaisNoBanco> credenciaisNoBanco_;
  std::unique_ptr<api::CredenciaisEmMemoria> credenciais_;
  std::unique_ptr<api::ContextoDoServico> servico_;
  std::unique_ptr<dispatch::ContextoDeImpressao> impressao_;
  int diaDaUltimaLimpeza_ = 0;  // yyyymmdd of the last deletion of old activity logs
};

}  // namespace kelmora::app
