#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Writes a job to a device that is only written (a parallel port, a printer shared by another
// computer on Windows) within a deadline. An offline printer, a cable pulled out or a device
// nobody drains would otherwise hold the engine's only thread in the write, or in the open,
// for good.
namespace kelmora::platform {

struct FalhaDeEscrita {
  enum class Tipo {
    // The device is missing: nothing was created in its place.
    NaoEncontrado,
    // The device is there but cannot be opened (nobody at the other end, no permission, a
    // folder, ...): `erro` says why.
    NaoAbriu,
    // The deadline passed before every byte was taken.
    TempoEsgotado,
    // The device refused the bytes: `erro` says why.
    ErroAoEscrever,
  };
  Tipo tipo;
  std::error_code erro;
  // How many bytes went out before the failure.
  std::size_t escritos = 0;
};

// Opens `dispositivo` (a path in UTF-8; never creating it; a regular file standing in for a device
// is appended to), writes every byte of `bytes` and closes it, all within `prazo`. Nothing when
// every byte went out.
std::optional<FalhaDeEscrita> EscreverNoDispositivo(const std::string& dispositivo,
                                                    std::string_view bytes,
                                                    std::chrono::milliseconds prazo);

}  // namespace kelmora::platform
