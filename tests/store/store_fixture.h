#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/activity_log.h"
#include "store/banco_local.h"
#include "store/record_set.h"
#include "support/captured_console.h"
#include "support/temp_dir.h"

namespace kelmora::store {

// Every activity log call, for checks on steps and messages.
class LogCapturado final : public platform::ActivityLog {
 public:
  struct Linha {
    std::string formulario, passo, mensagem;
  };
  void RegistrarLog(std::string_view formulario, std::string_view passo,
                    std::string_view mensagem) noexcept override {
    linhas.push_back({std::string(formulario), std::string(passo), std::string(mensagem)});
  }
  // "passo - mensagem" of every line, in order.
  std::vector<std::string> PassosEMensagens() const {
    std::vector<std::string> saida;
    for (const Linha& l : linhas)
      saida.push_back(l.passo + " - " + l.mensagem);
    return saida;
  }
  std::vector<Linha> linhas;
};

// A fresh data root with the local database connected (created on the first start) and the
// console, clock and log the store reports through. Busy waits are short so that tests on a
// locked file end quickly.
class StoreTest : public ::testing::Test {
 protected:
  static constexpr std::chrono::milliseconds kEsperaCurta{50};

  void SetUp() override { banco_.ConectarBanco(); }

  // The rows of a query on the main connection.
  RecordSet Consulta(std::string_view sql) { return banco_.Preparar(sql).Abrir(); }
  std::int64_t Contar(const std::string& tabela) {
    return ComoInteiro(banco_.Preparar("select count(*) from " + tabela).PrimeiroValor());
  }

  testing::TempDir dir_;
  testing::ManualClock relogio_;
  testing::CapturedConsole console_;
  LogCapturado log_;
  BancoLocal banco_{dir_.Raiz(), log_, kEsperaCurta};
};

}  // namespace kelmora::store
