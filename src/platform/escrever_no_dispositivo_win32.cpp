#include <windows.h>

#include <algorithm>

#include "platform/escrever_no_dispositivo.h"
#include "platform/texto_largo_win32.h"

namespace kelmora::platform {

namespace {

using Relogio = std::chrono::steady_clock;

std::error_code ErroDoSistema(DWORD codigo) {
  return {static_cast<int>(codigo), std::system_category()};
}

// Milliseconds left until `limite`, rounded up so that a wait never ends just short of it.
DWORD Restante(Relogio::time_point limite) {
  const auto falta = limite - Relogio::now();
  if (falta <= Relogio::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(falta).count();
  return static_cast<DWORD>(std::min<long long>(ms, INFINITE - 1));
}

std::optional<FalhaDeEscrita> Escrever(HANDLE arquivo, std::string_view bytes,
                                       Relogio::time_point limite) {
  OVERLAPPED operacao{};
  operacao.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (operacao.hEvent == nullptr) {
    return FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(GetLastError()), 0};
  }
  std::optional<FalhaDeEscrita> falha;
  std::size_t escritos = 0;
  while (escritos < bytes.size()) {
    if (Relogio::now() >= limite) {
      falha = FalhaDeEscrita{FalhaDeEscrita::Tipo::TempoEsgotado,
                             std::make_error_code(std::errc::timed_out), escritos};
      break;
    }
    const DWORD pedaco =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size() - escritos, 1u << 20));
    // Both offsets all ones: a file standing in for the device is appended to; devices and
    // shares of printers ignore the offset.
    operacao.Offset = 0xFFFFFFFF;
    operacao.OffsetHigh = 0xFFFFFFFF;
    ResetEvent(operacao.hEvent);
    DWORD n = 0;
    if (!WriteFile(arquivo, bytes.data() + escritos, pedaco, nullptr, &operacao)) {
      const DWORD codigo = GetLastError();
      if (codigo != ERROR_IO_PENDING) {
        falha =
            FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(codigo), escritos};
        break;
      }
      if (WaitForSingleObject(operacao.hEvent, Restante(limite)) != WAIT_OBJECT_0) {
        CancelIoEx(arquivo, &operacao);
        // The cancelled write must end before its buffer and OVERLAPPED go away.
        GetOverlappedResult(arquivo, &operacao, &n, TRUE);
        escritos += n;
        falha = FalhaDeEscrita{FalhaDeEscrita::Tipo::TempoEsgotado,
                               std::make_error_code(std::errc::timed_out), escritos};
        break;
      }
    }
    if (!GetOverlappedResult(arquivo, &operacao, &n, FALSE)) {
      falha = FalhaDeEscrita{FalhaDeEscrita::Tipo::ErroAoEscrever, ErroDoSistema(GetLastError()),
                             escritos};
      break;
    }
    escritos += n;
  }
  CloseHandle(operacao.hEvent);
  return falha;
}

}  // namespace

std::optional<FalhaDeEscrita> EscreverNoDispositivo(const std::string& dispositivo,
                                                    std::string_view bytes,
                                                    std::chrono::milliseconds prazo) {
  const auto limite = Relogio::now() + prazo;
  // Overlapped, so that a printer that stops taking bytes can be given up on at the deadline;
  // OPEN_EXISTING: a missing device must not become a file.
  const std::wstring caminho = Largo(dispositivo);
  HANDLE arquivo =
      CreateFileW(caminho.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE) {
    const DWORD codigo = GetLastError();
    const bool ausente = codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND ||
                         codigo == ERROR_BAD_NETPATH || codigo == ERROR_BAD_NET_NAME;
    return FalhaDeEscrita{
        ausente ? FalhaDeEscrita::Tipo::NaoEncontrado : FalhaDeEscrita::Tipo::NaoAbriu,
        ErroDoSistema(codigo), 0};
  }
  std::optional<FalhaDeEscrita> falha = Escrever(arquivo, bytes, limite);
  CloseHandle(arquivo);
  return falha;
}

}  // namespace kelmora::platform
