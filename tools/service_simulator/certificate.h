#pragma once

#include <filesystem>

// A self-signed certificate for the simulator's HTTPS: valid for localhost and 127.0.0.1, its
// own authority, so a client trusts it by naming cert.pem as an extra CA file.
namespace kelmora::simulador {

struct ArquivosCertificado {
  std::filesystem::path certificado;  // cert.pem
  std::filesystem::path chave;        // key.pem (owner-only)
};

// Uses cert.pem and key.pem in `pasta` when both exist, else makes them. Throws on failure.
ArquivosCertificado GarantirCertificado(const std::filesystem::path& pasta);

}  // namespace kelmora::simulador
