#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Protection at rest of the secrets the database keeps (the API password, the service's
// communication code): a protected value can only be read back on the machine that protected
// it. The stored form is Base64 text, so it fits a TEXT column.
//
//   Windows    DPAPI for the local machine (CryptProtectData with CRYPTPROTECT_LOCAL_MACHINE),
//              Base64 by CryptBinaryToString          (data_protection_win32.cpp)
//   elsewhere  libsodium secret box (XSalsa20-Poly1305) under a 32-byte machine key kept in
//              <root>/ChaveProtecao.key, created on first use, readable by its owner only;
//              Base64 by libsodium                    (data_protection_posix.cpp)
namespace kelmora::platform {

class ErroProtecao : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataProtection {
 public:
  virtual ~DataProtection() = default;
  // The protected, Base64-encoded form of `texto`. Throws ErroProtecao when the machine's
  // protection cannot be used (no key can be made or read).
  virtual std::string Proteger(std::string_view texto) const = 0;
  // The text back, or nothing when `protegido` is not a value protected on this machine (not
  // Base64, damaged, from another machine, or plain text stored by an earlier release).
  // Never throws.
  virtual std::optional<std::string> Desproteger(std::string_view protegido) const noexcept = 0;
};

class MachineDataProtection final : public DataProtection {
 public:
  static constexpr const char* kArquivoChave = "ChaveProtecao.key";

  // `raiz`: the data root; the POSIX variant keeps its key file there.
  explicit MachineDataProtection(std::filesystem::path raiz);

  std::string Proteger(std::string_view texto) const override;
  std::optional<std::string> Desproteger(std::string_view protegido) const noexcept override;

 private:
  std::filesystem::path raiz_;
};

}  // namespace kelmora::platform
