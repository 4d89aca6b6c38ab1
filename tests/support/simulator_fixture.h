/*
 * Runs the service simulator inside the test process and supplies the scenario it starts from.
 * Constructing SimuladorNoProcesso also starts the simulator, so a test can use it at once through
 * * and ->, and passing its own scenario replaces the basic one.
 */
#pragma once

#include <memory>

#include "api/json_value.h"
#include "platform/code_pages.h"
#include "service_server.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// The base scenario: one user, a company, two groups with printers.
inline api::JsonValue CenarioBasico() {
  // The two groups differ on purpose in how their printer is reached: one has a network address,
  // the other a serial port.
  return *api::LerJson(R"({
    "usuarios": [{"Usuario": "loja", "Senha": "s3gr3do", "Email": "loja@kelmora.test",
                  "CodigoUsuario": 7, "CodigoEmpresa": 42}],
    "validadeCodigoMinutos": 60,
    "empresa": {"Nome": "Cantina da Nona", "RazaoSocial": "Cantina da Nona Ltda",
                "CpfCnpj": "12345678000199", "RgIe": "ISENTO",
                "Endereco": {"Logradouro": "Rua das Flores", "Numero": "123", "Bairro": "Centro",
                             "Cidade": "Curitiba", "Uf": "PR"},
                "ListaTelefone": [{"Numero": "4133331111"}, {"Numero": "41999990000"}]},
    "grupos": [{"CodigoComanda": 1, "Nome": "Cozinha", "Caminho": "192.168.0.50", "Modelo": "Epson"},
               {"CodigoComanda": 2, "Nome": "Bar", "Caminho": "COM3", "Modelo": "Bematech"}]
  })");
}

// The service simulator in this process, on a free loopback port, HTTPS by default.
class SimuladorNoProcesso {
 public:
  explicit SimuladorNoProcesso(bool https = true, api::JsonValue cenario = CenarioBasico()) {
    simulador::SimuladorServico::Opcoes opcoes;
    opcoes.https = https;
    // The certificate folder lies inside this object's own temporary folder, so simulators in
    // different tests do not share certificates.
    opcoes.pastaCertificado = pasta_.Caminho() / "certificados";
    simulador_ = std::make_unique<simulador::SimuladorServico>(cenario, opcoes);
    simulador_->Iniciar();
  }
  simulador::SimuladorServico& operator*() { return *simulador_; }
  simulador::SimuladorServico* operator->() { return simulador_.get(); }
  std::string ArquivoCA() const { return simulador_->Certificado().string(); }

 private:
  // Declared before simulador_ so that it is destroyed after it: the folder outlives the simulator
  // that was given a path inside it.
  TempDir pasta_;
  std::unique_ptr<simulador::SimuladorServico> simulador_;
};

}  // namespace kelmora::testing
