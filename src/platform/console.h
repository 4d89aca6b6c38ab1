#pragma once

#include <string>
#include <string_view>

#include "platform/local_date_time.h"
#include "platform/regional_formats.h"

// What the core tells the operator while it works: the status line, the on-screen log, the
// alerts, message boxes, the company labels and the switch to the settings view. Each front
// end implements it (the headless one writes to standard output, the window hands each call
// to its own thread); tests capture it. Calls come from the engine thread and return at once.
namespace kelmora::platform {

// An alert: a pinned pop-up that stays until the operator answers it. Alerts of one `chave` are
// one fault that goes on (a printer that stays off): a window keeps one pop-up for them and shows
// the latest text in it, so the screen never fills with copies of the same fault.
struct Alerta {
  std::string chave;
  std::string titulo;
  // Several lines separated by CR LF.
  std::string texto;
};

class Console {
 public:
  virtual ~Console() = default;
  // The status line (lblStatus): replaces the previous text.
  virtual void AtualizarStatus(std::string_view texto) = 0;
  // One line of the on-screen log (mmoLog), complete with its date-time prefix.
  virtual void AdicionarLinhaLog(std::string_view linha) = 0;
  // A pinned alert that stays until the operator answers it ("Ciente" or "Ignorar"); one of the
  // same key as an open one takes its place.
  virtual void MostrarAlerta(const Alerta& alerta) = 0;
  // A message box with an OK button.
  virtual void MostrarMensagem(std::string_view titulo, std::string_view texto) = 0;
  // The header labels: the company's name, legal name and formatted tax number.
  virtual void AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                                std::string_view cnpj) = 0;
  // Brings up the settings view (the credentials were refused, or nothing is configured).
  virtual void MostrarConfiguracoes() = 0;
  // A ticket or receipt went out on `impressora` (its port text) at `quando`. A window shows the
  // last one beside its notification-area icon; a console with nowhere to show it ignores it
  // (the log line of the ticket says it already).
  virtual void TicketImpresso(const LocalDateTime& quando, std::string_view impressora) {
    (void)quando;
    (void)impressora;
  }
};

// An on-screen log line: the date-time in the short-date and long-time formats, " : ", then
// `texto` (the step, and whatever detail the caller adds: "BuscarDadosComanda",
// "AtualizarComandaProduto : <message>", "BuscarDadosComanda - Sem conexao de internet").
std::string LinhaDoLogDeTela(const LocalDateTime& agora, const RegionalFormats& formatos,
                             std::string_view texto);

}  // namespace kelmora::platform
