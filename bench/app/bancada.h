#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "api/json_value.h"
#include "app/cli/ambiente_do_programa.h"
#include "app/engine/controlador.h"
#include "app/headless/console_de_texto.h"
#include "harness/virtual_printer_process.h"
#include "support/simulator_fixture.h"
#include "support/temp_dir.h"

// The whole road on a bench: the controller in this process with the program's own
// environment (activity log files, system clock, machine key, the headless console writing to
// a file as standard output would), the service simulator in this process, and three virtual
// printers as processes: the kitchen (Epson), the bar (Bematech, also the delivery receipts)
// and the desserts (Daruma). Ticks run on the caller's thread, so its CPU time is the
// controller's own; the printers' and the simulator's work happens elsewhere.
namespace kelmora::bench {

// The three virtual printers, each in a folder of its own under `pasta`.
class TresImpressoras {
 public:
  explicit TresImpressoras(const std::filesystem::path& pasta);
  // Their port texts ("TCP:127.0.0.1:<port>").
  std::string Cozinha() const { return cozinha_.PortaTcp(); }
  std::string Bar() const { return bar_.PortaTcp(); }
  std::string Sobremesa() const { return sobremesa_.PortaTcp(); }
  // Jobs the three have written so far, once each has written `porImpressora` (or 30 s
  // passed).
  int Trabalhos(int porImpressora);
  // Each printer itself: its state, its counters, its folder.
  testing::ImpressoraVirtual& DaCozinha() { return cozinha_; }
  testing::ImpressoraVirtual& DoBar() { return bar_; }
  testing::ImpressoraVirtual& DaSobremesa() { return sobremesa_; }

 private:
  testing::ImpressoraVirtual cozinha_;
  testing::ImpressoraVirtual bar_;
  testing::ImpressoraVirtual sobremesa_;
};

// What each comanda of ComandasNovas holds: by default a ticket for every printer, two kitchen
// items (the first with an add-on), a drink and a dessert.
struct ItensDaComanda {
  int cozinha = 2;  // 0, 1 (the pizza with its add-on) or 2 (and the filé)
  bool bar = true;
  bool sobremesa = true;
};

// `quantas` new comandas in the service's form (fresh codes).
inline constexpr int kTicketsPorComanda = 3;  // of a comanda with the default items
api::JsonValue ComandasNovas(int quantas, const TresImpressoras& impressoras,
                             const ItensDaComanda& itens = {});
// `quantos` new delivery orders (fresh codes), each with a kitchen item and an add-on.
api::JsonValue PedidosNovos(int quantos, const TresImpressoras& impressoras);

class Bancada {
 public:
  // `historico`: a store file to start from (copied in before the first start); empty for a
  // first start on a new store. `https` false: the service over plain HTTP, to tell the TLS
  // handshakes' share.
  explicit Bancada(const std::filesystem::path& historico = {}, bool https = true);
  ~Bancada();
  Bancada(const Bancada&) = delete;
  Bancada& operator=(const Bancada&) = delete;

  app::Controlador& Controlador() { return *controlador_; }
  simulador::SimuladorServico& Simulador() { return *sim_; }

  // Lists `quantas` new comandas (ComandasNovas) at the service.
  void NovasComandas(int quantas, const ItensDaComanda& itens = {});
  TresImpressoras& Impressoras() { return impressoras_; }
  // What the headless console wrote so far: status lines, the on-screen log (one line per
  // ticket tried, with its printer and error), alerts.
  std::string Saida() const;

 private:
  testing::TempDir dir_;
  platform::DataRoot raiz_;
  std::ofstream saida_;
  app::ConsoleDeTexto console_;
  std::unique_ptr<app::AmbienteDoPrograma> ambiente_;
  TresImpressoras impressoras_;
  testing::SimuladorNoProcesso sim_;
  std::unique_ptr<app::Controlador> controlador_;
};

// A store file whose history is `comandas` printed comandas (codes 1 up, five items with an
// add-on each) and `pedidos` delivered orders (codes 1 up, receipt printed, five printed items
// with an add-on each). Made once per process for each size and removed at exit.
const std::filesystem::path& ArquivoComHistorico(int comandas, int pedidos);

// The service's JSON of comandas 1 to `quantas` exactly as ArquivoComHistorico stored them
// (printed already): listing them makes a tick merge them and print nothing.
api::JsonValue ComandasDoHistorico(int quantas);

}  // namespace kelmora::bench
