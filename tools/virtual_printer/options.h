#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/interpretador.h"
#include "printer_state.h"

namespace kelmora::tools {

// How a printer reads its bytes, the jobs and their pictures (src/preview).
using namespace kelmora::preview;

struct Opcoes {
  Protocolo protocolo = Protocolo::Epson;
  Estado estado = Estado::Online;
  std::string endereco = "127.0.0.1";
  int porta = 9100;
  bool semTcp = false;
  std::string enderecoControle = "127.0.0.1";
  int portaControle = 0;
  bool serial = false;      // a pseudo-terminal of its own
  std::string linkSerial;   // a link to that pseudo-terminal
  std::string dispositivo;  // an existing serial device (one end of a socat pair)
  std::string pasta = "impressora-virtual";
  std::string info;  // a file that gets the report lines too
  std::string fonte;
  long quedaApos = 64;         // bytes before the drop in the "queda" state
  long velocidade = 1500;      // bytes read per second in the "lenta" state
  bool manterConexao = false;  // never hang up: the sender's close is the only end
  bool ajuda = false;
};

// Reads the command line; `erro` set on a bad option.
Opcoes LerOpcoes(const std::vector<std::string>& argumentos, std::string& erro);

extern const char* const kAjuda;

}  // namespace kelmora::tools
