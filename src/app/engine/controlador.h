#pragma once

#include <chrono>

#include "app/engine/acoes_do_operador.h"
#include "app/engine/agenda_de_copias.h"
#include "app/engine/configurador.h"
#include "app/engine/dependencias_do_controlador.h"
#include "app/engine/estado_do_controlador.h"
#include "app/engine/mostrar_vista.h"
#include "app/engine/partida_e_consulta.h"

// The controller: the main window's work without its widgets, as separate units over one
// shared state (EstadoDoControlador):
//
//   PartidaEConsulta  start-up and polling: the opening, the first check of the settings, the
//                     polling cycle, "Atualizar"
//   Configurador      saving the settings and putting them into effect
//   AcoesDoOperador   the printed history, marks, reprints, discarding pending items, clearing
//                     the tables, printer tests
//   MostrarVista      the operator's views and their effect on polling
//   AgendaDeCopias    the backups of the local database, made in the engine's pauses
//
// It is single-threaded. Front ends reach it in one of two ways only:
//   - through the engine (Motor): a polling program posts every call to the engine thread's
//     queue (Motor::Executar), where it runs between two cycles, never inside one;
//   - a one-shot subcommand with no engine running owns a Controlador of its own on its own
//     thread, opens it with Consulta().AbrirSemConsultar(), does one action and ends; it never
//     shares it with an engine.
//
// The original window's handlers, and the operation each one is here (the window layer's
// handlers of the same names call these):
//
//   FormCreate                     Consulta().AbrirSistema()
//   FormActivate                   Consulta().VerificarDadosIniciais()
//   TimerRefreshTimer              Consulta().ExecutarCiclo()
//   imgAtualizarClick              Consulta().AtualizarAgora()
//   imgConfiguracaoClick           MostrarVista(Vista::Configuracao)
//   imgComandaClick                MostrarVista(Vista::ComandasPendentes)
//   imgImprimirClick               MostrarVista(Vista::ComandasImpressas)
//   imgPedidosClick                MostrarVista(Vista::PedidosPendentes)
//   Image1Click                    MostrarVista(Vista::PedidosImpressos)
//   imgLogClick                    MostrarVista(Vista::Log)
//   ApplicationEvents1Minimize     JanelaEscondida()
//   btnConfirmarConfiguracaoClick  Configuracoes().Salvar(nova)
//   BitBtn6Click                   Operador().LimparTabelas()
//   BitBtn7Click                   Operador().BuscarGrupos(), then the printer test dialog
//   SpeedButton1Click              the printer test dialog on the system's printer queues
//                                  (DependenciasDoControlador::spooler)
//   TFImpressora "Testar Impressão"  Operador().TestarImpressora(porta, model on screen), or
//                                  for a group SelecionarGrupo(linha), TestarImpressoraDoGrupo()
//   "Reimprimir"                   Operador().Reimprimir(kTicketComanda | kTicketPedido)
//   "Comprovante / Recibo"         Operador().ReimprimirRecibo()
//   "Visualizar", "Visualizar Recibo"  Operador().VisualizarReimpressao(tipo, recibo)
//   "Ignorar Pendentes"            Operador().IgnorarPendentes(kTicketComanda | kTicketPedido),
//                                  after the operator's Yes to the count ListarPendentes gave
//   the pending views' lists       Operador().ListarPendentes(kTicketComanda | kTicketPedido)
//   the history grids' row moves   Operador().SelecionarNoHistorico(tipo, linha)
//   the item grids' clicks         Operador().AlternarMarca(tipo, linha)
//   imgSairClick, FormClose,       after the operator's Yes: Estado().consulta.Desligar(), then
//   Sair2Click                     Estado().RegistrarLog("imgSairClick", "Fechou o Sistema")
//   the alert's "Ciente"           Estado().consulta.Desligar() (the error dialog is open)
//   TFMensagemErro "Confirmar"     Estado().consulta.Ligar()
//
// A window learns which view the engine showed through DependenciasDoControlador::vistas.
namespace kelmora::app {

class Controlador {
 public:
  Controlador(DependenciasDoControlador dependencias, OpcoesDoControlador opcoes)
      : estado_(std::move(dependencias), std::move(opcoes)),
        consulta_(estado_),
        configuracoes_(estado_),
        operador_(estado_),
        copias_(estado_) {}
  Controlador(const Controlador&) = delete;
  Controlador& operator=(const Controlador&) = delete;

  PartidaEConsulta& Consulta() { return consulta_; }
  Configurador& Configuracoes() { return configuracoes_; }
  AcoesDoOperador& Operador() { return operador_; }
  // The work between ticks (a polling engine's only).
  AgendaDeCopias& Copias() { return copias_; }
  void MostrarVista(Vista vista) { app::MostrarVista(estado_, vista); }
  // The window went out of sight: polling paused by a view it left on screen resumes.
  void JanelaEscondida() { app::JanelaEscondida(estado_); }
  // The engine counts `falta` down to the next cycle: the status line says when it comes.
  void AguardarProximaConsulta(std::chrono::milliseconds falta) {
    estado_.proximaConsulta = platform::Somar(estado_.Dependencias().relogio.Agora(), falta);
    AnunciarProximaConsulta(estado_, *estado_.proximaConsulta);
  }

  EstadoDoControlador& Estado() { return estado_; }
  // The program is ending: a cycle under way ends after the tickets being printed, and the
  // rest waits for the next start. The one call another thread may make while the engine runs.
  void PedirParada() { estado_.parada = true; }
  const std::string& Caption() const { return estado_.caption; }
  bool Configurado() { return estado_.Configurado(); }
  // The polling switch. The engine starts a cycle one interval after the switch went on.
  const InterruptorDeConsulta& Interruptor() const { return estado_.consulta; }

 private:
  EstadoDoControlador estado_;
  PartidaEConsulta consulta_;
  Configurador configuracoes_;
  AcoesDoOperador operador_;
  // Declared after the state: a backup under way goes before the connection it copies.
  AgendaDeCopias copias_;
};

}  // namespace kelmora::app
