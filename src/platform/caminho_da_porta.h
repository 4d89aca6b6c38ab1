#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The serial and parallel port names a printer's port text may hold, the shared printers of
// other computers, and where each is on a system. Both systems' rules are plain functions of
// the text, so that each can be checked on the other.
//
// A serial port is exactly "COMn" or "\\.\COMn", a parallel port exactly "LPTn", n from 1 to
// 9999 without leading zeros, letters in any case. The device it opens:
//
//   Windows     the device namespace: "\\.\COM3", "\\.\LPT1"
//   elsewhere   <root>/Portas/<NAME> when it exists (any letter case): a link the technician
//               makes to the real device (/dev/ttyUSB0, a pseudo-terminal); otherwise
//               /dev/ttyS<n-1> for COMn and /dev/lp<n-1> for LPTn
//
// A shared printer is exactly "\\HOST\NAME". Windows prints to one that is not installed here
// by writing the job to the share as to a file; elsewhere only a spooler queue set up for it
// reaches it.
namespace kelmora::platform {

inline constexpr const char* kPastaPortas = "Portas";

enum class SistemaDasPortas { Windows, Posix };

// The rules of the system this program runs on.
SistemaDasPortas SistemaDestaMaquina();

struct PortaDeDispositivo {
  enum class Tipo { Serial, Paralela };
  Tipo tipo;
  int numero;
  // Upper case, as written: "COM3", "\\.\COM10", "LPT1".
  std::string nome;
};

// The serial or parallel port `texto` names, when it is exactly one of their forms.
std::optional<PortaDeDispositivo> PortaDeDispositivoDoNome(std::string_view texto);

// The device `porta` opens on `sistema`; `pastaPortas` holds the links to devices off Windows.
std::string CaminhoDaPorta(const PortaDeDispositivo& porta,
                           const std::filesystem::path& pastaPortas, SistemaDasPortas sistema);

// Whether `texto` is exactly "\\HOST\NAME": two non-empty parts without further separators,
// drive colons, wildcards or "." and ".." (so neither "\\.\..." nor "\\?\..." device paths).
bool EhImpressoraCompartilhada(std::string_view texto);

// Whether `sistema` prints to a shared printer by writing the job to its share.
inline bool ImprimeNoCompartilhamento(SistemaDasPortas sistema) {
  return sistema == SistemaDasPortas::Windows;
}

}  // namespace kelmora::platform
