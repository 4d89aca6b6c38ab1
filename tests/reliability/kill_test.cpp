#include <gtest/gtest.h>

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

#include "loja_fixture.h"

namespace kelmora::app {
namespace {

using testing::Loja;
using testing::ProcessoFilho;

constexpr int kQuedas = 30;

// The seed of the kill moments and of what arrives: KELMORA_SEED reuses one, otherwise a fresh
// one (printed, so a failing run can be tried again with it).
unsigned Semente() {
  if (const char* texto = std::getenv("KELMORA_SEED"))
    return static_cast<unsigned>(std::stoul(texto));
  return std::random_device{}();
}

// New comandas and accepted orders for the simulator while the controller runs, with every
// item named after its own code ("Prato 500123.", "Lanche 500124."), so that each item can be
// found on paper. Codes all have six digits: a ticket cut short by a kill never shows another
// item's code.
class Alimentador {
 public:
  Alimentador(Loja& loja, unsigned semente) : loja_(loja), aleatorio_(semente) {
    thread_ = std::thread([this] { Laco(); });
  }
  ~Alimentador() { Parar(); }

  void Parar() {
    {
      std::lock_guard trava(mutex_);
      parar_ = true;
    }
    acordar_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  std::set<int> itensComanda;
  std::set<int> itensPedido;
  std::set<int> pedidos;

 private:
  std::string Grupo(bool cozinha) const {
    const auto& impressora = cozinha ? loja_.cozinha : loja_.bar;
    return std::string(R"({"CodigoProdutoGrupo": )") + (cozinha ? "1" : "2") + R"(, "Nome": ")" +
           (cozinha ? "Cozinha" : "Bar") + R"(", "ImpressoraGrupo": {"Caminho": ")" +
           impressora.PortaTcp() + R"(", "Modelo": ")" + (cozinha ? "Epson" : "Bematech") +
           R"("}})";
  }

  void NovaComanda() {
    const int codigo = ++codigo_;
    std::string itens;
    const int quantos = std::uniform_int_distribution(1, 3)(aleatorio_);
    for (int i = 0; i < quantos; ++i) {
      const int item = ++codigo_;
      itensComanda.insert(item);
      std::string adicional;
      if (std::uniform_int_distribution(0, 2)(aleatorio_) == 0) {
        const int sub = ++codigo_;
        adicional = R"(, "ListaSubProduto": [{"CodigoComandaProduto": )" + std::to_string(sub) +
                    R"(, "Nome": "Extra )" + std::to_string(sub) + R"(.", "Quantidade": 1}])";
      }
      if (!itens.empty()) itens += ",";
      itens += R"({"CodigoComandaProduto": )" + std::to_string(item) + R"(, "Nome": "Prato )" +
               std::to_string(item) + R"(.", "Quantidade": 1, "Grupo": )" +
               Grupo(std::uniform_int_distribution(0, 1)(aleatorio_) == 0) + adicional + "}";
    }
    loja_.sim->Estado().AdicionarComandas(*api::LerJson(
        R"([{"CodigoComanda": )" + std::to_string(codigo) + R"(, "Numero": )" +
        std::to_string(1 + codigo % 999) + R"(, "ListaComandaProduto": [)" + itens + "]}]"));
  }

  void NovoPedido() {
    const int codigo = ++codigo_;
    pedidos.insert(codigo);
    std::string itens;
    const int quantos = std::uniform_int_distribution(1, 2)(aleatorio_);
    for (int i = 0; i < quantos; ++i) {
      const int item = ++codigo_;
      itensPedido.insert(item);
      if (!itens.empty()) itens += ",";
      itens +=
          R"({"CodigoPedidoProduto": )" + std::to_string(item) +
          R"(, "Quantidade": 1, "ValorUnitario": 10, "Total": 10, "Produto": {"CodigoProduto": 9, "Nome": "Lanche )" +
          std::to_string(item) + R"(.", "Grupo": )" +
          Grupo(std::uniform_int_distribution(0, 1)(aleatorio_) == 0) + "}}";
    }
    loja_.sim->Estado().AdicionarPedidos(
        *api::LerJson(
            R"([{"CodigoPedido": )" + std::to_string(codigo) +
            R"(, "RetirarLocal": true, "ValorTotal": 10, "Pessoa": {"Nome": "Cliente"}, "ListaProduto": [)" +
            itens + "]}]"),
        "ACEITO");
  }

  void Laco() {
    std::unique_lock trava(mutex_);
    for (int vez = 0; !parar_; ++vez) {
      NovaComanda();
      if (vez % 3 == 0) NovoPedido();
      // The pace of a busy shop, not a synchronisation.
      acordar_.wait_for(
          trava, std::chrono::milliseconds(std::uniform_int_distribution(900, 1500)(aleatorio_)),
          [this] { return parar_; });
    }
  }

  Loja& loja_;
  std::mt19937 aleatorio_;
  int codigo_ = 500000;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable acordar_;
  bool parar_ = false;
};

// The item codes on each job of a printer: "Prato 500123." and "Lanche 500124." lines (or the
// receipt's "CODIGO DO PEDIDO : 500120" on the receipt printer).
std::vector<std::set<int>> CodigosNosTrabalhos(const testing::ImpressoraVirtual& impressora,
                                               const std::regex& padrao) {
  std::vector<std::set<int>> trabalhos;
  for (const std::string& texto : testing::Trabalhos(impressora)) {
    std::set<int> codigos;
    for (std::sregex_iterator it(texto.begin(), texto.end(), padrao), fim; it != fim; ++it) {
      codigos.insert(std::stoi((*it)[1]));
    }
    trabalhos.push_back(std::move(codigos));
  }
  return trabalhos;
}

// How often each code went out on paper, and how many jobs repeated a code printed before.
struct Papel {
  std::map<int, int> vezes;
  int repetidos = 0;
  int trabalhos = 0;
  void Somar(const std::vector<std::set<int>>& jobs) {
    for (const auto& codigos : jobs) {
      if (codigos.empty()) continue;  // a job cut before its first line, or a beep
      ++trabalhos;
      bool repetido = false;
      for (const int c : codigos)
        repetido |= vezes[c]++ > 0;
      repetidos += repetido ? 1 : 0;
    }
  }
};

TEST(Sigkill, KilledThirtyTimesLosesNoDishLeavesNothingUnconfirmedAndRepeatsOnlyTheTicketInFlight) {
  Loja loja;
  const auto configurado = loja.Configurar();
  ASSERT_EQ(configurado.status, 0) << configurado.saida;
  const unsigned semente = Semente();
  std::cout << "[kill test] seed=" << semente << " (KELMORA_SEED=" << semente << " reuses it)"
            << std::endl;
  std::mt19937 aleatorio(semente);

  Alimentador alimentador(loja, semente + 1);
  int quedas = 0;
  for (int i = 0; i < kQuedas; ++i) {
    ProcessoFilho controlador(loja.Headless({"--intervalo", "1"}));
    ASSERT_TRUE(controlador.AguardarLinha("[status] Iniciando Impress", std::chrono::seconds(90)))
        << "run " << i << " never reached the print cycle";
    // The random moment inside the busy run: printing, marking, confirming, downloading.
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution(0, 1200)(aleatorio)));
    ASSERT_EQ(::kill(controlador.Pid(), SIGKILL), 0);
    EXPECT_EQ(controlador.Encerrar(), -SIGKILL);
    ++quedas;
  }
  alimentador.Parar();

  // A last run with nothing arriving: its first tick takes everything still pending.
  const auto final = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(final.status, 0) << final.saida;
  for (auto* impressora : {&loja.cozinha, &loja.bar, &loja.recibos})
    Loja::AguardarConexoesFechadas(*impressora);

  const std::regex itemNoPapel(R"((?:Prato|Lanche) (\d{6})\.)");
  Papel cozinhaEBar;
  cozinhaEBar.Somar(CodigosNosTrabalhos(loja.cozinha, itemNoPapel));
  cozinhaEBar.Somar(CodigosNosTrabalhos(loja.bar, itemNoPapel));
  Papel recibos;
  recibos.Somar(CodigosNosTrabalhos(loja.recibos, std::regex(R"(CODIGO DO PEDIDO : (\d{6}))")));

  // The service listed exactly what was fed.
  EXPECT_EQ(loja.Codigos("itensComanda"), alimentador.itensComanda);
  EXPECT_EQ(loja.Codigos("itensPedido"), alimentador.itensPedido);
  std::set<int> itens = alimentador.itensComanda;
  itens.insert(alimentador.itensPedido.begin(), alimentador.itensPedido.end());
  std::set<int> confirmados = loja.Codigos("itensComandaConfirmados");
  const std::set<int> pedidoConfirmados = loja.Codigos("itensPedidoConfirmados");
  confirmados.insert(pedidoConfirmados.begin(), pedidoConfirmados.end());

  // An item killed between its local mark and its report is reported again by a later run
  // (the service keeps listing it until then), so every printed item ends confirmed.
  auto marcado = [&loja](int codigo) {
    return loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", codigo) == 1 ||
           loja.Marca("PEDIDOPRODUTO", "CODIGOPEDIDOPRODUTO", codigo) == 1;
  };

  std::vector<int> perdidos;
  std::set<int> semConfirmacao;
  for (const int item : itens) {
    const bool impresso = cozinhaEBar.vezes.count(item) > 0;
    const bool confirmado = confirmados.count(item) > 0;
    if (!impresso || (!confirmado && !marcado(item))) {
      perdidos.push_back(item);
    } else if (!confirmado) {
      semConfirmacao.insert(item);
    }
  }
  std::vector<int> semRecibo;
  for (const int pedido : alimentador.pedidos) {
    if (recibos.vezes.count(pedido) == 0) semRecibo.push_back(pedido);
  }
  // Unconfirmed items come a ticket at a time: count the tickets they were printed on.
  int ticketsSemConfirmacao = 0;
  {
    std::set<int> restantes = semConfirmacao;
    for (auto* impressora : {&loja.cozinha, &loja.bar}) {
      for (const auto& codigos : CodigosNosTrabalhos(*impressora, itemNoPapel)) {
        bool algum = false;
        for (const int c : codigos)
          algum |= restantes.erase(c) > 0;
        ticketsSemConfirmacao += algum ? 1 : 0;
      }
    }
  }

  std::ostringstream contagens;
  contagens << "[kill test] seed=" << semente << " kills=" << quedas << " items=" << itens.size()
            << " (comanda " << alimentador.itensComanda.size() << ", order "
            << alimentador.itensPedido.size() << ") orders=" << alimentador.pedidos.size()
            << " tickets=" << cozinhaEBar.trabalhos << " receipts=" << recibos.trabalhos
            << " repeated tickets=" << cozinhaEBar.repetidos
            << " repeated receipts=" << recibos.repetidos << " lost=" << perdidos.size()
            << " orders without receipt=" << semRecibo.size()
            << " printed but unconfirmed=" << semConfirmacao.size() << " (on "
            << ticketsSemConfirmacao << " tickets)";
  std::cout << contagens.str() << std::endl;
  std::ofstream(KELMORA_CONTAGENS_DA_QUEDA) << contagens.str() << "\n";

  EXPECT_TRUE(perdidos.empty()) << ::testing::PrintToString(perdidos);
  EXPECT_TRUE(semRecibo.empty()) << ::testing::PrintToString(semRecibo);
  EXPECT_TRUE(semConfirmacao.empty()) << ::testing::PrintToString(semConfirmacao);
  // Each kill leaves at most one job in flight: printed but not yet marked, printed again
  // after the restart.
  EXPECT_LE(cozinhaEBar.repetidos + recibos.repetidos, quedas);
  EXPECT_GE(cozinhaEBar.trabalhos, kQuedas) << "the run was not busy";
}

}  // namespace
}  // namespace kelmora::app
