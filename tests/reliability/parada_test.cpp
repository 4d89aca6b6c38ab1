// The program asked to end (SIGTERM, as a service manager or a logoff does) while a slow
// printer has a queue of tickets: it ends after the ticket under way, within that ticket's
// time, with what printed marked; the rest waits for the next start, and nothing prints twice.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "app/road_fixture.h"
#include "harness/child_process.h"
#include "loja_fixture.h"

namespace kelmora::app {
namespace {

using testing::Loja;
using testing::ProcessoFilho;

constexpr int kComandas = 4;

TEST(Parada, SigtermEndsAfterTheTicketUnderWayAndTheRestPrintsOnceAtTheNextStart) {
  Loja loja;
  std::string comandas = "[";
  for (int i = 1; i <= kComandas; ++i) {
    comandas += (i > 1 ? "," : "") + std::string(R"({"CodigoComanda": )") + std::to_string(i) +
                R"(, "Numero": )" + std::to_string(70 + i) +
                R"(, "ListaComandaProduto": [{"CodigoComandaProduto": )" + std::to_string(10 + i) +
                R"(, "Nome": "Prato )" + std::to_string(i) + R"(", "Quantidade": 1, "Grupo": )" +
                api::EscreverJson(testing::Grupo(1, "Cozinha", loja.cozinha.PortaTcp(), "Epson")) +
                "}]}";
  }
  loja.sim->Estado().AdicionarComandas(*api::LerJson(comandas + "]"));
  const auto configurado = loja.Configurar({"--via", "0"});
  ASSERT_EQ(configurado.status, 0) << configurado.saida;
  // Each ticket (its note makes it over 3 KB) takes the printer a second or two.
  ASSERT_EQ(loja.cozinha.Comando("estado lenta 1500").rfind("ok", 0), 0u);

  {
    ProcessoFilho controlador(loja.Headless({"--intervalo", "1"}));
    // The first ticket ended; the second is under way.
    ASSERT_TRUE(
        controlador.AguardarLinha("[status] Imprimindo Comandas...1/4", std::chrono::seconds(60)));
    // Ends on its own, after the ticket under way; SIGKILL would come after 15 s.
    EXPECT_EQ(controlador.Encerrar(std::chrono::seconds(15)), 0);
  }
  Loja::AguardarConexoesFechadas(loja.cozinha);
  const int antes = testing::Estrada::Trabalhos(loja.cozinha);
  EXPECT_GE(antes, 1);
  EXPECT_LE(antes, 2);
  // What printed is marked; what did not waits.
  int marcados = 0;
  for (int i = 1; i <= kComandas; ++i)
    marcados += loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 10 + i);
  EXPECT_EQ(marcados, antes);

  ASSERT_EQ(loja.cozinha.Comando("estado online").rfind("ok", 0), 0u);
  const auto depois = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(depois.status, 0) << depois.saida;
  Loja::AguardarConexoesFechadas(loja.cozinha);
  const std::vector<std::string> trabalhos = testing::Trabalhos(loja.cozinha);
  ASSERT_EQ(trabalhos.size(), static_cast<std::size_t>(kComandas));
  for (int i = 1; i <= kComandas; ++i) {
    int vezes = 0;
    for (const std::string& t : trabalhos)
      vezes += t.find("Prato " + std::to_string(i)) != std::string::npos ? 1 : 0;
    EXPECT_EQ(vezes, 1) << "Prato " << i;
    EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 10 + i), 1);
  }
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), (std::set<int>{11, 12, 13, 14}));
}

}  // namespace
}  // namespace kelmora::app
