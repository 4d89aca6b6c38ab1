#include <windows.h>

#include "platform/recurso_do_programa.h"
#include "platform/texto_largo_win32.h"

namespace kelmora::platform {

std::optional<std::string> RecursoDoPrograma(std::string_view nome) noexcept {
  try {
    // The executable's own resources; the name is matched without regard to case (windres
    // stores it in capitals, FindResourceW compares so).
    const std::wstring nomeLargo = Largo(nome);
    // RT_RCDATA in its wide form (the header's RT_RCDATA follows the UNICODE macro).
    HRSRC informacao = FindResourceW(nullptr, nomeLargo.c_str(), MAKEINTRESOURCEW(10));
    if (informacao == nullptr) return std::nullopt;
    const DWORD tamanho = SizeofResource(nullptr, informacao);
    HGLOBAL carregado = LoadResource(nullptr, informacao);
    if (carregado == nullptr) return std::nullopt;
    const void* bytes = LockResource(carregado);
    if (bytes == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), tamanho);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace kelmora::platform
