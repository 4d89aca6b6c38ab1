#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/contexto_do_servico.h"
#include "api/credenciais_no_banco.h"
#include "app/engine/dependencias_do_controlador.h"
#include "app/engine/implantacao.h"
#include "app/engine/interruptor_de_consulta.h"
#include "dispatch/contexto_de_impressao.h"
#include "store/banco_dados.h"
#include "store/banco_local.h"
#include "store/configuracao.h"
#include "store/record_sets.h"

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
  // first-configuration flag when the file existed. Whether the connection is open.
  bool ConectarBanco();
  // Whether the settings row exists (false also when it cannot be read).
  bool Configurado();
  // The polling interval: the settings' seconds, or the run's own option.
  void DefinirIntervalo(int segundos);
  // The company header from the service into RMDEmpresa. When the service gives no usable
  // answer the company stays unknown (the next cycle asks again) and the error is reported.
  void BuscarDadosEmpresa();
  // The footer of the settings into the current row of RMDEmpresa (a row holding only these
  // two fields is added when the set is empty).
  void GravarRodapeNaEmpresa();
  // An activity log line of the main window ("FPrincipalCI").
  void RegistrarLog(std::string_view passo, std::string_view mensagem);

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
  // The delayed hide of the window into the notification area (window front ends only).
  bool timerMinimiza = true;
  // The start-up loading already ran: later activations do nothing.
  bool formAberto = false;
  // The database file was created in this run.
  bool primeiraConfiguracao = true;
  std::string caption;
  std::string enderecoApi;

 private:
  class ConsoleDoControlador;

  std::unique_ptr<ConsoleDoControlador> console_;
  std::unique_ptr<platform::InternetState> internetDoSistema_;
  store::CronometroDoSistema cronometro_;
  std::unique_ptr<api::CredenciaisNoBanco> credenciais_;
  std::unique_ptr<api::ContextoDoServico> servico_;
  std::unique_ptr<dispatch::ContextoDeImpressao> impressao_;
};

}  // namespace kelmora::app
