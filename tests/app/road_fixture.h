#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "api/json_value.h"
#include "app/engine/controlador.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "harness/virtual_printer_process.h"
#include "support/ambiente_de_teste.h"
#include "support/simulator_fixture.h"

namespace kelmora::testing {

// The whole road in one test: a fresh data root, the service simulator, virtual printers for
// the kitchen (Epson), the bar (Bematech) and the receipts (Elgin), and the controller wired to
// them, driven step by step on the test's thread with a fixed clock.
class Estrada : public AmbienteDeTeste {
 public:
  // `cenario` builds the simulator's scenario once the printers' ports are known.
  template <typename Cenario>
  explicit Estrada(Cenario cenario)
      : cozinha(Pasta() / "cozinha", {"--protocolo", "epson"}),
        bar(Pasta() / "bar", {"--protocolo", "bematech"}),
        recibos(Pasta() / "recibos", {"--protocolo", "elgin"}),
        sim(true, cenario(*this)) {
    relogio.Definir({2026, 12, 14, 16, 3, 18, 0});
  }

  // The controller started as on a first run: file created, settings view shown.
  app::Controlador& Controlador() {
    if (!controlador_) {
      controlador_ =
          NovoControlador(app::OpcoesDoControlador{sim->UrlBase(), sim.ArquivoCA(), std::nullopt});
      controlador_->Consulta().AbrirSistema();
      controlador_->Consulta().VerificarDadosIniciais();
    }
    return *controlador_;
  }

  // The settings of the tests: the simulator's login, grouping by printer, receipts on the
  // Elgin printer in `vias` copies.
  store::Configuracao Configuracao(bool porGrupo = false, int vias = 0,
                                   bool aceitarAutomaticamente = false) const {
    store::Configuracao c;
    c.Usuario = "loja";
    c.Senha = "s3gr3do";
    c.Email = "loja@kelmora.test";
    c.AgruparPorGrupo = porGrupo;
    c.Via = vias;
    c.Modelo = "Elgin";
    c.Impressora = recibos.PortaTcp();
    c.SomenteAceitos = !aceitarAutomaticamente;
    c.AceitarPedido = aceitarAutomaticamente;
    return c;
  }

  simulador::SimuladorServico* operator->() { return sim.operator->(); }

  void Configurar(const store::Configuracao& c) {
    const auto resultado = Controlador().Configuracoes().Salvar(c);
    if (!resultado.salvo) throw std::runtime_error("settings not saved: " + resultado.mensagem);
  }

  // The codes the simulator has seen confirmed, as a sorted list.
  std::vector<int> Confirmados(const char* lista) {
    std::vector<int> codigos;
    const api::JsonValue resumo = sim->Estado().Resumo();
    for (const auto& c : resumo.Membro(lista)->Itens()) {
      codigos.push_back(std::stoi(c.TextoBruto()));
    }
    std::sort(codigos.begin(), codigos.end());
    return codigos;
  }
  // How many jobs a printer has written.
  static int Trabalhos(ImpressoraVirtual& impressora) {
    const std::string info = impressora.Comando("info");
    const auto pos = info.find("trabalhos=");
    return pos == std::string::npos ? -1 : std::stoi(info.substr(pos + 10));
  }

  ImpressoraVirtual cozinha;
  ImpressoraVirtual bar;
  ImpressoraVirtual recibos;
  SimuladorNoProcesso sim;

 private:
  std::unique_ptr<app::Controlador> controlador_;
};

// The service's JSON of a product group with its printer.
inline api::JsonValue Grupo(int codigo, const std::string& nome, const std::string& caminho,
                            const std::string& modelo) {
  api::JsonValue impressora = api::JsonValue::Objeto();
  impressora.Adicionar("Caminho", api::JsonValue::Texto(caminho));
  impressora.Adicionar("Modelo", api::JsonValue::Texto(modelo));
  api::JsonValue grupo = api::JsonValue::Objeto();
  grupo.Adicionar("CodigoProdutoGrupo", api::JsonValue::Numero(std::to_string(codigo)));
  grupo.Adicionar("Nome", api::JsonValue::Texto(nome));
  grupo.Adicionar("ImpressoraGrupo", std::move(impressora));
  return grupo;
}

}  // namespace kelmora::testing
