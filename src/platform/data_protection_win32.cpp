/*
 * Implements MachineDataProtection with DPAPI: Proteger encrypts and then encodes as Base64, and
 * Desproteger undoes the two steps in reverse. Windows manages the key, so no key file is touched
 * here. Failures surface as ErroProtecao when protecting and as an empty optional when
 * unprotecting.
 */
#include <windows.h>
// windows.h first: the crypto API's header (with DPAPI's) needs its types.
#include <wincrypt.h>

#include "platform/data_protection.h"

namespace kelmora::platform {

namespace {

// Frees a buffer that CryptProtectData/CryptUnprotectData allocated.
struct BlobLocal {
  DATA_BLOB blob{0, nullptr};
  // The wipe must precede LocalFree, because after Desproteger this buffer holds the plain text.
  ~BlobLocal() {
    if (blob.pbData != nullptr) {
      SecureZeroMemory(blob.pbData, blob.cbData);
      LocalFree(blob.pbData);
    }
  }
};

std::string Base64(const BYTE* bytes, DWORD tamanho) {
  DWORD caracteres = 0;
  const DWORD formato = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  if (!CryptBinaryToStringA(bytes, tamanho, formato, nullptr, &caracteres)) {
    throw ErroProtecao("CryptBinaryToString falhou: " + std::to_string(GetLastError()));
  }
  // The sizing call counts the terminating null and the second call does not, so the later resize
  // drops it: 3 bytes give 5, then 4.
  std::string texto(caracteres, '\0');
  if (!CryptBinaryToStringA(bytes, tamanho, formato, texto.data(), &caracteres)) {
    throw ErroProtecao("CryptBinaryToString falhou: " + std::to_string(GetLastError()));
  }
  texto.resize(caracteres);
  return texto;
}

}  // namespace

MachineDataProtection::MachineDataProtection(std::filesystem::path raiz) : raiz_(std::move(raiz)) {}

std::string MachineDataProtection::Proteger(std::string_view texto) const {
  DATA_BLOB entrada{static_cast<DWORD>(texto.size()),
                    reinterpret_cast<BYTE*>(const_cast<char*>(texto.data()))};
  BlobLocal saida;
  // Machine scope lets another Windows account on this computer read the value back; with UI
  // forbidden, the call fails instead of prompting.
  if (!CryptProtectData(&entrada, nullptr, nullptr, nullptr, nullptr,
                        CRYPTPROTECT_LOCAL_MACHINE | CRYPTPROTECT_UI_FORBIDDEN, &saida.blob)) {
    throw ErroProtecao("CryptProtectData falhou: " + std::to_string(GetLastError()));
  }
  return Base64(saida.blob.pbData, saida.blob.cbData);
}

std::optional<std::string> MachineDataProtection::Desproteger(
    std::string_view protegido) const noexcept {
  try {
    if (protegido.empty()) return std::nullopt;
    DWORD tamanho = 0;
    const std::string base64(protegido);
    // With no output buffer this call only measures, and text that is not Base64 already ends
    // here.
    if (!CryptStringToBinaryA(base64.c_str(), static_cast<DWORD>(base64.size()),
                              CRYPT_STRING_BASE64, nullptr, &tamanho, nullptr, nullptr)) {
      return std::nullopt;
    }
    std::string bruto(tamanho, '\0');
    if (!CryptStringToBinaryA(base64.c_str(), static_cast<DWORD>(base64.size()),
                              CRYPT_STRING_BASE64, reinterpret_cast<BYTE*>(bruto.data()), &tamanho,
                              nullptr, nullptr)) {
      return std::nullopt;
    }
    DATA_BLOB entrada{tamanho, reinterpret_cast<BYTE*>(bruto.data())};
    BlobLocal saida;
    // No machine flag is needed, as the blob itself records its scope.
    if (!CryptUnprotectData(&entrada, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                            &saida.blob)) {
      return std::nullopt;
    }
    // Copies by length, so embedded nulls survive, before saida wipes its buffer.
    return std::string(reinterpret_cast<const char*>(saida.blob.pbData), saida.blob.cbData);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace kelmora::platform
