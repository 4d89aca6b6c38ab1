#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where the serial and parallel ports named in a printer's port text ("COM3", "\\.\COM3",
// "LPT1") are on this system.
//
//   Windows     the name is the device itself: "\\.\COM3", "LPT1"
//   elsewhere   <root>/Portas/<NAME> when it exists (any letter case): a link the technician
//               makes to the real device (/dev/ttyUSB0, a pseudo-terminal); otherwise
//               /dev/ttyS<n-1> for COMn and /dev/lp<n-1> for LPTn
namespace kelmora::platform {

inline constexpr const char* kPastaPortas = "Portas";

std::string CaminhoDaPortaSerial(std::string_view nome, const std::filesystem::path& pastaPortas);
std::string CaminhoDaPortaParalela(std::string_view nome, const std::filesystem::path& pastaPortas);

}  // namespace kelmora::platform
