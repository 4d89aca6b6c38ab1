#pragma once

#include <mutex>
#include <ostream>

#include "platform/console.h"

// The headless front end's console: every status line, on-screen log line, alert, message box
// and company label goes to a text stream (standard output), one or more lines each, so that a
// service manager's journal or a technician's terminal shows what the window would.
namespace kelmora::app {

class ConsoleDeTexto final : public platform::Console {
 public:
  explicit ConsoleDeTexto(std::ostream& saida) : saida_(saida) {}

  void AtualizarStatus(std::string_view texto) override;
  void AdicionarLinhaLog(std::string_view linha) override;
  void MostrarAlerta(const platform::Alerta& alerta) override;
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override;
  void AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                        std::string_view cnpj) override;
  void MostrarConfiguracoes() override;
  // A line of the front end itself.
  void Escrever(std::string_view linha);

 private:
  void EscreverBloco(std::string_view prefixo, std::string_view texto);

  std::mutex mutex_;
  std::ostream& saida_;
};

}  // namespace kelmora::app
