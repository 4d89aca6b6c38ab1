#include <windows.h>
// windows.h first: the shell's and COM's headers need its types.
#include <objbase.h>
#include <shellapi.h>

#include <future>
#include <memory>
#include <thread>

#include "platform/executar_como_administrador.h"
#include "platform/texto_largo_win32.h"

namespace kelmora::platform {

namespace {

struct Pedido {
  HWND pai = nullptr;
  std::wstring arquivo;
  std::wstring parametros;
  std::promise<bool> aceito;
};

// The shell call on a thread of its own: it returns only when the user has answered the
// elevation prompt, and the caller's wait has a deadline. The thread owns copies of everything it
// uses, so it may outlive the caller's wait.
void PedirAoShell(const std::shared_ptr<Pedido>& pedido) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOASYNC: back only after the launch; FLAG_NO_UI: no error dialogs of the shell.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.hwnd = pedido->pai;
  info.lpVerb = L"runas";
  info.lpFile = pedido->arquivo.c_str();
  info.lpParameters = pedido->parametros.empty() ? nullptr : pedido->parametros.c_str();
  info.nShow = SW_HIDE;
  const bool aceito = ShellExecuteExW(&info) != FALSE;
  if (SUCCEEDED(com)) CoUninitialize();
  pedido->aceito.set_value(aceito);
}

}  // namespace

bool ExecutarComoAdministrador(JanelaNativa pai, const std::filesystem::path& arquivo,
                               const std::string& parametros,
                               std::chrono::milliseconds prazo) noexcept {
  try {
    auto pedido = std::make_shared<Pedido>();
    pedido->pai = reinterpret_cast<HWND>(pai);
    pedido->arquivo = arquivo.wstring();
    pedido->parametros = Largo(parametros);
    std::future<bool> aceito = pedido->aceito.get_future();
    std::thread([pedido] { PedirAoShell(pedido); }).detach();
    if (aceito.wait_for(prazo) != std::future_status::ready) return false;
    return aceito.get();
  } catch (...) {
    return false;
  }
}

}  // namespace kelmora::platform
