#pragma once

#include <QTabWidget>

#include "app/engine/motor.h"
#include "app/engine/vista.h"
#include "gui/console_da_janela.h"
#include "gui/vista_de_historico.h"
#include "gui/vista_de_pendentes.h"

// The four comanda and order views in the main window's tabs: the pending comandas
// ("tbComanda"), the printed comandas ("tbImpressao"), the pending orders ("tbPedidos") and
// the printed orders ("tbPedidosImpressao").
namespace kelmora::gui {

struct VistasDeComandas {
  VistaDePendentes* comandasPendentes = nullptr;
  VistaDeHistorico* comandasImpressas = nullptr;
  VistaDePendentes* pedidosPendentes = nullptr;
  VistaDeHistorico* pedidosImpressos = nullptr;

  // Fills the four tabs of `paginas` (found by their object names).
  static VistasDeComandas Instalar(QTabWidget& paginas, app::Motor& motor,
                                   ConsoleDaJanela& console);

  // The history view of `vista`; null for the other views.
  VistaDeHistorico* Historico(app::Vista vista) const;
  // The pending view of `vista`; null for the other views.
  VistaDePendentes* Pendentes(app::Vista vista) const;
};

}  // namespace kelmora::gui
