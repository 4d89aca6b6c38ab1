/*
 * Counts failed tickets under the key api::ChaveDaFalha gives them and raises the alerts at one of
 * two moments: when an open cycle ends, or when a batch ends with no cycle open. The flag
 * `cicloAberto` in the shared print memory decides which.
 */
#include "dispatch/alertas_de_impressao.h"

#include <algorithm>

#include "dispatch/contexto_de_impressao.h"

namespace kelmora::dispatch {

void AlertasDeImpressao::Anotar(const api::TicketDaImpressora& ticket, bool tentado,
                                const platform::LocalDateTime& quando) {
  const std::string chave = api::ChaveDaFalha(ticket);
  auto falha = std::find_if(falhas_.begin(), falhas_.end(),
                            [&chave](const auto& f) { return f.first == chave; });
  if (falha == falhas_.end()) {
    // The count starts at 0 because the increment below also covers this first ticket: three
    // failures with one key give 3.
    falhas_.push_back({chave, Falha{ticket, 0, quando}});
    falha = std::prev(falhas_.end());
  }
  ++falha->second.aguardando;
  if (tentado) falha->second.ultimaTentativa = quando;
}

void AlertasDeImpressao::Publicar(const api::ContextoDoServico& ctx) {
  std::vector<std::pair<std::string, Falha>> falhas;
  // The list is emptied before the alerts go out, so an exception in the middle cannot make a
  // later call raise them twice.
  falhas.swap(falhas_);
  for (const auto& [chave, falha] : falhas) {
    api::AlertarImpressaoNaoFeita(ctx, falha.primeiro, falha.aguardando, falha.ultimaTentativa);
  }
}

void IniciarCicloDeImpressao(const ContextoDeImpressao& ctx) {
  ctx.memoria.NovoCiclo();
  ctx.memoria.cicloAberto = true;
}

void EncerrarCicloDeImpressao(const ContextoDeImpressao& ctx) {
  ctx.memoria.cicloAberto = false;
  ctx.memoria.impressorasSemConexao.clear();
  ctx.memoria.alertas.Publicar(ctx.servico);
}

void FimDoLote(const ContextoDeImpressao& ctx) {
  if (ctx.memoria.cicloAberto) return;
  ctx.memoria.impressorasSemConexao.clear();
  ctx.memoria.alertas.Publicar(ctx.servico);
}

}  // namespace kelmora::dispatch
