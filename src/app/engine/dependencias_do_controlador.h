#pragma once

#include <optional>
#include <string>

#include "api/transporte_http.h"
#include "app/engine/vista.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/data_protection.h"
#include "platform/data_root.h"
#include "platform/internet_state.h"
#include "platform/regional_formats.h"
#include "platform/spooler.h"
#include "printing/pos_device.h"

// What the engine gets from the program around it: the OS seams and the front end's console,
// and the options of this run.
namespace kelmora::app {

// Every referenced object outlives the engine.
struct DependenciasDoControlador {
  platform::DataRoot raiz;
  const platform::Clock& relogio;
  platform::RegionalFormats formatos;
  const platform::CodePageConverter& paginas;
  // The front end's console.
  platform::Console& console;
  // The main window's activity log ("FPrincipalCI") and the ticket printing's ("BuscaPedido").
  platform::ActivityLog& log;
  platform::ActivityLog& logFormulario;
  const platform::DataProtection& protecao;
  platform::Spooler* spooler = nullptr;
  // Null: the operating system's own answer.
  const platform::InternetState* internet = nullptr;
  // Null: the printers' real ports.
  const printing::FabricaDePortas* portas = nullptr;
  // Null: the system's HTTP transport.
  api::TransporteHttp* transporte = nullptr;
  // Null: no window to switch (the headless front end, the subcommands).
  ObservadorDeVistas* vistas = nullptr;
};

struct OpcoesDoControlador {
  std::optional<std::string> urlApi;     // replaces the production or test base address
  std::optional<std::string> arquivoCA;  // an extra trusted CA for the service
  // Replaces the stored polling interval for this run; fractions of a second allowed.
  std::optional<double> intervaloSegundos;
  // This run holds the data root's controller lock (DataRoot::TravaDoControlador): it is the one
  // that may replace a damaged store while it runs. Without it, a recovery takes the lock for
  // itself, or leaves the store to the controller that holds it.
  bool donoDaRaiz = false;
};

}  // namespace kelmora::app
