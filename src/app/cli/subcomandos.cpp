#include "app/cli/subcomandos.h"

#include <utility>

#include "app/cli/configure_command.h"
#include "app/cli/headless_command.h"
#include "app/cli/print_commands.h"
#include "app/cli/render_command.h"
#include "app/cli/subcomandos_do_operador.h"

namespace kelmora::app {

const std::vector<Subcomando>& Subcomandos() {
  static const std::vector<Subcomando> subcomandos = [] {
    std::vector<Subcomando> lista = {ModoHeadless(), SubcomandoConfigurar(), SubcomandoRenderizar(),
                                     SubcomandoImprimir(), SubcomandoStatus()};
    for (Subcomando& doOperador : SubcomandosDoOperador()) {
      lista.push_back(std::move(doOperador));
    }
    return lista;
  }();
  return subcomandos;
}

}  // namespace kelmora::app
