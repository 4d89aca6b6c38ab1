#pragma once

#include <atomic>

#include "api/contexto_do_servico.h"
#include "dispatch/memoria_da_impressao.h"
#include "printing/f_impressao_pedidos.h"
#include "store/banco_local.h"
#include "store/configuracao.h"
#include "store/record_sets.h"

// What the print dispatch works with: the main connection and the working record sets (owned
// by the engine), the service context for the confirmations (and its console, activity log,
// clock and formats), the live settings, what every ticket form needs, and what the dispatch
// remembers between its steps.
namespace kelmora::dispatch {

struct ContextoDeImpressao {
  store::BancoLocal& banco;
  store::RecordSets& sets;
  const api::ContextoDoServico& servico;
  const store::Configuracao& configuracao;
  printing::AmbienteDoFormulario formulario;
  MemoriaDaImpressao& memoria;
  // Set when the program is ending: no further ticket starts, and the cycle ends after the
  // tickets under way (null: never).
  const std::atomic<bool>* parada = nullptr;

  bool Parando() const { return parada != nullptr && parada->load(); }

  void Log(std::string_view passo, std::string_view mensagem) const {
    servico.Log(passo, mensagem);
  }
  void LinhaDeTela(std::string_view texto) const { servico.LinhaDeTela(texto); }
  void Status(std::string_view texto) const { servico.console.AtualizarStatus(texto); }
};

}  // namespace kelmora::dispatch
