#include <windows.h>
#include <winspool.h>

#include <vector>

#include "platform/spooler_com_prazo.h"
#include "platform/texto_largo_win32.h"

namespace kelmora::platform {

namespace {

std::string Estreito(const wchar_t* texto) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string saida(static_cast<std::size_t>(n - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto, -1, saida.data(), n, nullptr, nullptr);
  return saida;
}

std::string MensagemDoSistema(DWORD codigo) {
  wchar_t* texto = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
  std::string mensagem = texto != nullptr ? Estreito(texto) : std::to_string(codigo);
  LocalFree(texto);
  while (!mensagem.empty() && (mensagem.back() == '\n' || mensagem.back() == '\r')) {
    mensagem.pop_back();
  }
  return mensagem;
}

// Whether the queue would keep the document instead of printing it: paused, set to "Usar
// impressora offline", being deleted, or its printer off or gone. Winspool takes documents for
// such a queue and holds them, so the ticket would count as printed while it waits there. What a
// printer reports about itself while printing (error, paper out, cover open) is left to the job
// and to the printer's own status query: read here it may be older than the printer's state, and
// refusing on it could hold tickets back from a printer that is fine again. Nothing when the
// state cannot be read: the document then goes, and the spooler says what is wrong.
std::optional<ErroSpooler> FilaIndisponivel(HANDLE h, const std::string& fila) {
  DWORD necessario = 0;
  GetPrinterW(h, 2, nullptr, 0, &necessario);
  if (necessario == 0) return std::nullopt;
  std::vector<BYTE> memoria(necessario);
  if (!GetPrinterW(h, 2, memoria.data(), necessario, &necessario)) return std::nullopt;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(memoria.data());
  const char* estado = nullptr;
  if ((info->Status & PRINTER_STATUS_PENDING_DELETION) != 0) {
    estado = "está sendo excluída";
  } else if ((info->Status & PRINTER_STATUS_PAUSED) != 0) {
    estado = "está pausada";
  } else if ((info->Attributes & PRINTER_ATTRIBUTE_WORK_OFFLINE) != 0) {
    estado = "está offline (Usar impressora offline)";
  } else if ((info->Status & PRINTER_STATUS_OFFLINE) != 0) {
    estado = "está offline (impressora desligada ou desconectada)";
  } else if ((info->Status & PRINTER_STATUS_NOT_AVAILABLE) != 0) {
    estado = "não está disponível";
  }
  if (estado == nullptr) return std::nullopt;
  return ErroSpooler{ErroSpooler::Tipo::FilaIndisponivel, "a fila " + fila + " " + estado};
}

class WinSpooler final : public Spooler {
 public:
  std::vector<std::string> Impressoras() const override {
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD necessario = 0;
    DWORD quantidade = 0;
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &necessario, &quantidade);
    std::vector<std::string> nomes;
    if (necessario == 0) return nomes;
    std::vector<BYTE> memoria(necessario);
    if (!EnumPrintersW(flags, nullptr, 4, memoria.data(), necessario, &necessario, &quantidade)) {
      return nomes;
    }
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(memoria.data());
    for (DWORD i = 0; i < quantidade; ++i)
      nomes.push_back(Estreito(info[i].pPrinterName));
    return nomes;
  }

  std::optional<std::string> ImpressoraPadrao() const override {
    DWORD tamanho = 0;
    GetDefaultPrinterW(nullptr, &tamanho);
    if (tamanho == 0) return std::nullopt;
    std::wstring nome(tamanho, L'\0');
    if (!GetDefaultPrinterW(nome.data(), &tamanho)) return std::nullopt;
    return Estreito(nome.c_str());
  }

  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                         const std::string& documento,
                                         std::string_view bytes) override {
    std::wstring nome = Largo(impressora);
    HANDLE h = nullptr;
    if (!OpenPrinterW(nome.data(), &h, nullptr)) {
      return ErroSpooler{ErroSpooler::Tipo::ImpressoraNaoEncontrada,
                         MensagemDoSistema(GetLastError())};
    }
    if (auto indisponivel = FilaIndisponivel(h, impressora)) {
      ClosePrinter(h);
      return indisponivel;
    }
    std::wstring nomeDocumento = Largo(documento);
    wchar_t tipo[] = L"RAW";
    DOC_INFO_1W doc{nomeDocumento.data(), nullptr, tipo};
    std::optional<ErroSpooler> erro;
    const auto falhou = [&erro] {
      if (!erro) erro = ErroSpooler{ErroSpooler::Tipo::Falha, MensagemDoSistema(GetLastError())};
    };
    if (StartDocPrinterW(h, 1, reinterpret_cast<BYTE*>(&doc)) == 0) {
      falhou();
    } else {
      if (!StartPagePrinter(h)) falhou();
      DWORD escritos = 0;
      if (!erro && !bytes.empty() &&
          (!WritePrinter(h, const_cast<char*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                         &escritos) ||
           escritos != bytes.size())) {
        falhou();
      }
      if (!EndPagePrinter(h)) falhou();
      // The document is handed on when it ends (Wine gives it to CUPS only here): a queue that
      // refuses it fails here, after every byte was taken.
      if (!EndDocPrinter(h)) falhou();
    }
    ClosePrinter(h);
    return erro;
  }
};

}  // namespace

std::unique_ptr<Spooler> CriarSpoolerNativo() {
  return std::make_unique<WinSpooler>();
}

}  // namespace kelmora::platform
