#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "printing/pos_printer_types.h"

// The live settings of the shop: what the settings view holds while the program runs. The
// print cycles and the receipt read them at the moment they need them; the settings row of
// APIINTEGRACAO carries them between runs.
namespace kelmora::dispatch {

struct Configuracao {
  std::string Usuario;
  std::string Senha;  // plain in memory; stored protected
  std::string Email;
  // "Imprimir os produtos agrupados por": Grupo (true) or Impressora (false).
  bool AgruparPorGrupo = true;
  // Seconds between two polls, 30 to 150.
  int TempoConsulta = 30;
  // The receipt printer's model as the settings list it: "Bematech", "Epson", "Elgin",
  // "Sweda", or empty when none is chosen.
  std::string Modelo;
  // The receipt printer's port text ("RAW:Caixa", "TCP:192.168.0.60:9100", "COM4").
  std::string Impressora;
  // Receipt copies; 0 prints no receipt.
  int Via = 0;
  int PulaLinhaRodape = 0;
  std::string MensagemRodape = "Obrigado e volte sempre!";
  // "Buscar somente aceitos" (true) or "Aceitar automaticamente todos os pedidos." (false).
  bool SomenteAceitos = true;
  // The hidden companion of the acceptance choice.
  bool AceitarPedido = false;
  // Deployment setting: the host of the web map service of the receipt's directions QR code.
  std::string HostMapas = "www.google.com";

  bool AceitarAutomaticamente() const { return !SomenteAceitos && AceitarPedido; }
};

// The command set a receipt printer model of the settings prints with: Bematech, Epson,
// Elgin, and Sweda (on the Epson set); nothing for any other text.
std::optional<printing::TPosPrinterModelo> ModeloDoRecibo(std::string_view modelo);

}  // namespace kelmora::dispatch
