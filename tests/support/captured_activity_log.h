#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/activity_log.h"

namespace kelmora::testing {

// Keeps every activity log call, for tests that check the steps and messages. Print jobs log from
// their printers' lanes, so calls may come from several threads; tests read it once they ended.
class CapturedActivityLog final : public platform::ActivityLog {
 public:
  struct Linha {
    std::string formulario;
    std::string passo;
    std::string mensagem;
  };
  void RegistrarLog(std::string_view formulario, std::string_view passo,
                    std::string_view mensagem) noexcept override {
    const std::lock_guard<std::mutex> trava(mutex_);
    linhas.push_back({std::string(formulario), std::string(passo), std::string(mensagem)});
  }
  // The messages logged under `passo`, in order.
  std::vector<std::string> Mensagens(const std::string& passo) const {
    std::vector<std::string> mensagens;
    for (const Linha& l : linhas) {
      if (l.passo == passo) mensagens.push_back(l.mensagem);
    }
    return mensagens;
  }
  std::vector<Linha> linhas;

 private:
  std::mutex mutex_;
};

}  // namespace kelmora::testing
