#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/data_root.h"
#include "platform/regional_formats.h"

// The activity log: one line per call in a daily text file, the only record of what the
// unattended polling did. Callers rely on three things: the call never throws, it never shows
// anything to the operator, and the line is in the file (which is closed again) when it returns.
namespace kelmora::platform {

class ActivityLog {
 public:
  virtual ~ActivityLog() = default;
  virtual void RegistrarLog(std::string_view formulario, std::string_view passo,
                            std::string_view mensagem) noexcept = 0;
};

// The file log of the main window and of the ticket printing form.
//
//   main window   <root>/Log/<executable up to its first dot>/yyyymm/ddmm.txt
//                 [14/12/26 16:03:18:042] : FPrincipalCI.FormCreate - message
//                 switched off while <root>/desabilitalog.txt exists (any letter case)
//   ticket form   <root>/Log/BuscaPedido/yyyymm/ddmm.txt
//                 [14/12/2026 16:03:18] : fImpressaoPedidos.ImprimirArquivo - message
//                 never switched off
//
// Lines are written in the ANSI code page, ended by CR LF.
class FileActivityLog final : public ActivityLog {
 public:
  enum class Variante { JanelaPrincipal, FormularioImpressao };

  static constexpr const char* kPastaFormularioImpressao = "BuscaPedido";

  FileActivityLog(Variante variante, DataRoot raiz, const Clock& relogio, RegionalFormats formatos,
                  const CodePageConverter& paginas, const std::string& nomeExecutavel);

  void RegistrarLog(std::string_view formulario, std::string_view passo,
                    std::string_view mensagem) noexcept override;

  // The full path of the current day's file, creating its folders on the way.
  std::filesystem::path CaminhoLog() const;
  // The path for the day of `agora`, without touching the disk.
  std::filesystem::path CaminhoLogDoDia(const LocalDateTime& agora) const;

  // The line as written, without its line break (UTF-8).
  std::string MontarLinha(std::string_view formulario, std::string_view passo,
                          std::string_view mensagem, const LocalDateTime& agora) const;

 private:
  // Whether the switch-off marker is there. The data root is listed again only when its
  // modification time moved since the last listing (or was too recent to trust).
  bool Desligado();
  bool Anexar(const std::filesystem::path& arquivo, const std::string& linha);

  Variante variante_;
  DataRoot raiz_;
  const Clock& relogio_;
  RegionalFormats formatos_;
  const CodePageConverter& paginas_;
  std::string pasta_;

  std::mutex trava_;
  struct Listagem {
    bool valida = false;
    std::filesystem::file_time_type horaDaRaiz;
    bool desligado = false;
  } marcador_;
  std::filesystem::path pastaCriada_;
};

// Delphi-style trim: drops every byte up to and including the blank at both ends.
std::string_view AparaBrancos(std::string_view texto);

}  // namespace kelmora::platform
