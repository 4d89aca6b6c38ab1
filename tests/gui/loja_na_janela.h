#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QTableView>
#include <QTest>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/operator_fixture.h"
#include "bancada_da_janela.h"

namespace kelmora::testing {

// The shop's scenario in the window over the simulator and the virtual printers, configured
// and one "Refresh" run (every printer refusing during it when `recusando`, online after).
struct LojaNaJanela {
  explicit LojaNaJanela(bool recusando = false) {
    if (recusando) {
      for (auto* impressora : {&e.cozinha, &e.bar, &e.recibos})
        impressora->Comando("estado recusando");
    }
    const bool salvo = b.motor
                           ->Executar([this](app::Controlador& c) {
                             return c.Configuracoes().Salvar(e.Configuracao()).salvo;
                           })
                           .get();
    if (!salvo) throw std::runtime_error("settings not saved");
    Clicar("imgAtualizar");
    if (recusando) {
      for (auto* impressora : {&e.cozinha, &e.bar, &e.recibos})
        impressora->Comando("estado online");
    }
    e->LimparRequisicoes();
  }

  // A side bar button, and what the engine and the window make of it.
  void Clicar(const char* botao) {
    b.janela->Botao(QString::fromUtf8(botao))->click();
    b.Sincronizar();
  }
  // A mouse click on a cell of a grid, and what follows.
  void ClicarCelula(QTableView* grade, int linha, int coluna) {
    const QRect celula = grade->visualRect(grade->model()->index(linha, coluna));
    ASSERT_TRUE(celula.isValid()) << linha << "," << coluna;
    QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
    b.Sincronizar();
  }
  std::vector<int> Numeros(const std::string& sql) {
    return b.motor->Executar([&sql](app::Controlador& c) { return Codigos(c.Estado().banco, sql); })
        .get();
  }

  Estrada e{CenarioDaLoja};
  BancadaDaJanela b{e, app::OpcoesDoControlador{e->UrlBase(), e.sim.ArquivoCA(), 3600.0}};
};

}  // namespace kelmora::testing
