#pragma once

#include "platform/console.h"

namespace kelmora::testing {

// A console whose calls go nowhere, for code that must be given a console when the test checks
// nothing the operator would see.
class NullConsole final : public platform::Console {
 public:
  void AtualizarStatus(std::string_view) override {}
  void AdicionarLinhaLog(std::string_view) override {}
  void MostrarAlerta(const platform::Alerta&) override {}
  void MostrarMensagem(std::string_view, std::string_view) override {}
  void AtualizarEmpresa(std::string_view, std::string_view, std::string_view) override {}
  void MostrarConfiguracoes() override {}
};

}  // namespace kelmora::testing
