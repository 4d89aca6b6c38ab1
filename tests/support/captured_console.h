#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace kelmora::testing {

// Keeps what the core told the operator, for tests to check.
class CapturedConsole final : public platform::Console {
 public:
  void AtualizarStatus(std::string_view texto) override { status.emplace_back(texto); }
  void AdicionarLinhaLog(std::string_view linha) override { linhasLog.emplace_back(linha); }
  void MostrarAlerta(const platform::Alerta& alerta) override {
    alertas.push_back({alerta.titulo, alerta.texto, alerta.chave});
  }
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override {
    mensagens.push_back({std::string(titulo), std::string(texto)});
  }
  void AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                        std::string_view cnpj) override {
    empresa = {std::string(nome), std::string(razaoSocial), std::string(cnpj)};
  }
  void MostrarConfiguracoes() override { ++configuracoesMostradas; }

  struct Janela {
    std::string titulo;
    std::string texto;
    std::string chave{};  // alerts only
  };
  std::vector<std::string> status;     // every status line set, in order
  std::vector<std::string> linhasLog;  // every on-screen log line, in order
  std::vector<Janela> alertas;         // every alert raised, in order
  std::vector<Janela> mensagens;       // every message box shown, in order
  std::vector<std::string> empresa;    // the labels: name, legal name, tax number
  int configuracoesMostradas = 0;
};

}  // namespace kelmora::testing
