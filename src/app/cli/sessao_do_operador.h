#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/cli/ambiente_do_programa.h"
#include "app/cli/command_line.h"
#include "app/engine/controlador.h"
#include "app/headless/console_de_texto.h"
#include "platform/instancia_unica.h"

// What an operator subcommand works with: the controller opened on the stored settings of the
// data folder, with the console writing to standard output.
namespace kelmora::app {

class SessaoDoOperador {
 public:
  // The data folder, service address and CA come from --data-dir, --api-url and --ca-file.
  SessaoDoOperador(const CommandLine& linha, std::ostream& saida);

  // Opens the store and loads the settings. False when the folder holds no configured store
  // (nothing is created then).
  bool Abrir();
  // Holds the data folder's single-instance lock for the rest of the run, so no polling
  // controller starts meanwhile. False when one runs there (and several are not allowed).
  bool ControladorParado();

  Controlador& C() { return *controlador_; }
  store::RecordSets& Sets() { return controlador_->Estado().sets; }
  ConsoleDeTexto& Console() { return console_; }
  const platform::DataRoot& Raiz() const { return raiz_; }

 private:
  platform::DataRoot raiz_;
  ConsoleDeTexto console_;
  AmbienteDoPrograma ambiente_;
  std::unique_ptr<Controlador> controlador_;
  std::unique_ptr<platform::InstanciaUnica> instancia_;
};

// A whole number from the command line.
std::optional<int> CodigoDaLinha(const std::string& texto);

// The subcommands. Each returns its exit status.
int ComandasImpressas(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                      std::ostream& saida, std::ostream& erro);
int PedidosImpressos(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                     std::ostream& saida, std::ostream& erro);
int ReimprimirComanda(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                      std::ostream& saida, std::ostream& erro);
int ReimprimirPedido(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                     std::ostream& saida, std::ostream& erro);
int ReimprimirRecibo(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                     std::ostream& saida, std::ostream& erro);
int IgnorarPendentes(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                     std::ostream& saida, std::ostream& erro);
int LimparTabelas(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                  std::ostream& saida, std::ostream& erro);
int TestarImpressora(SessaoDoOperador& s, const CommandLine& linha, std::istream& entrada,
                     std::ostream& saida, std::ostream& erro);

}  // namespace kelmora::app
