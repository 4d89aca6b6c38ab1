/*
 * Builds the command table once, joining single entries with two groups of entries into one list
 * that callers share by reference.
 */
#include "app/cli/subcomandos.h"

#include <utility>

#include "app/cli/modo_headless.h"
#include "app/cli/subcomando_configurar.h"
#include "app/cli/subcomando_renderizar.h"
#include "app/cli/subcomandos_da_impressora.h"
#include "app/cli/subcomandos_do_operador.h"
#include "app/cli/subcomandos_do_servico.h"

namespace kelmora::app {

const std::vector<Subcomando>& Subcomandos() {
  static const std::vector<Subcomando> subcomandos = [] {
    // The order of insertion is the order of the table. The local static is initialized once even
    // if several threads call this together.
    std::vector<Subcomando> lista = {ModoHeadless(), SubcomandoConfigurar(), SubcomandoRenderizar(),
                                     SubcomandoImprimir(), SubcomandoStatus()};
    for (Subcomando& doOperador : SubcomandosDoOperador()) {
      lista.push_back(std::move(doOperador));
    }
    for (Subcomando& doServico : SubcomandosDoServico()) {
      lista.push_back(std::move(doServico));
    }
    return lista;
  }();
  return subcomandos;
}

}  // namespace kelmora::app
