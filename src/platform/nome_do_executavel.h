#pragma once

#include <string>

namespace kelmora::platform {

// The running program's file name without folder ("ControleImpressaoKelmoraPDV" here,
// "ControleImpressaoKelmoraPDV.exe" on Windows); `reserva` when the system cannot tell.
std::string NomeDoExecutavel(const std::string& reserva);

}  // namespace kelmora::platform
