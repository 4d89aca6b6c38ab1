/*
 * Creates the four views, places each in the tab page with the matching object name, and connects
 * the two history views to the ticket preview. The struct holds plain pointers and deletes
 * nothing: each view belongs to its page through Qt's parent link. A tab that is not found leaves
 * its pointer null, and the lookups by app::Vista pass that null on, so callers must check even
 * for a matching view.
 */
#include "gui/vistas_de_comandas.h"

#include <QVBoxLayout>

#include "gui/visualizacao_do_ticket.h"

namespace kelmora::gui {

namespace {

// `conteudo` as the whole of the tab named `aba`.
template <typename Vista>
Vista* NaAba(QTabWidget& paginas, const char* aba, Vista* conteudo) {
  for (int i = 0; i < paginas.count(); ++i) {
    QWidget* pagina = paginas.widget(i);
    if (pagina->objectName() != QLatin1String(aba)) continue;
    conteudo->setParent(pagina);
    // The page must not have a layout yet, since Qt does not replace an existing one.
    auto* coluna = new QVBoxLayout(pagina);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(conteudo);
    return conteudo;
  }
  // The view has no parent at this point, so nothing else would free it.
  delete conteudo;
  return nullptr;
}

}  // namespace

VistasDeComandas VistasDeComandas::Instalar(QTabWidget& paginas, app::Motor& motor,
                                            ConsoleDaJanela& console) {
  VistasDeComandas v;
  v.comandasPendentes =
      NaAba(paginas, "tbComanda",
            new VistaDePendentes(motor, dispatch::kTicketComanda, "Comandas Pendentes"));
  v.comandasImpressas =
      NaAba(paginas, "tbImpressao", new VistaDeHistorico(motor, console, kHistoricoDeComandas));
  v.pedidosPendentes =
      NaAba(paginas, "tbPedidos",
            new VistaDePendentes(motor, dispatch::kTicketPedido, "Pedidos Pendentes"));
  v.pedidosImpressos = NaAba(paginas, "tbPedidosImpressao",
                             new VistaDeHistorico(motor, console, kHistoricoDePedidos));
  // "Visualizar": what "Reimprimir" would send for the selected row (the engine's selection,
  // which follows the list's current row), as it would print; "Visualizar Recibo": what
  // "Comprovante / Recibo" would.
  for (VistaDeHistorico* historico : {v.comandasImpressas, v.pedidosImpressos}) {
    if (historico == nullptr) continue;
    // The function is stored in the very view it captures, so `historico` lives as long as it is
    // needed; `motor` is held by reference and must outlive the views.
    historico->DefinirVisualizacao(
        [historico, &motor](const dispatch::TipoDeTicket& tipo, std::size_t /*linha*/,
                            bool recibo) { AbrirVisualizacao(historico, motor, tipo, recibo); });
  }
  return v;
}

VistaDeHistorico* VistasDeComandas::Historico(app::Vista vista) const {
  if (vista == app::Vista::ComandasImpressas) return comandasImpressas;
  if (vista == app::Vista::PedidosImpressos) return pedidosImpressos;
  return nullptr;
}

VistaDePendentes* VistasDeComandas::Pendentes(app::Vista vista) const {
  if (vista == app::Vista::ComandasPendentes) return comandasPendentes;
  if (vista == app::Vista::PedidosPendentes) return pedidosPendentes;
  return nullptr;
}

}  // namespace kelmora::gui
