#pragma once

// The operator's views, and what a window front end is told when the engine shows one.
namespace kelmora::app {

enum class Vista {
  Configuracao,
  ComandasPendentes,
  ComandasImpressas,
  PedidosPendentes,
  PedidosImpressos,
  Log,
};

// A window front end's side of a view switch: after the engine did what showing `vista` does
// (log line, status line, polling, the history it loads), the window makes that view the one
// visible. Called on the engine thread; returns at once.
class ObservadorDeVistas {
 public:
  virtual ~ObservadorDeVistas() = default;
  virtual void VistaMostrada(Vista vista) = 0;
};

}  // namespace kelmora::app
