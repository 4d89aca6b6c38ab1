/*
 * Puts a reprint preview and the real reprint side by side for a comanda, an order and a receipt,
 * on one simulated shop with three virtual printers. A first cycle fills the history, then the
 * test records job counts, print marks, log size and console state. The preview runs against that
 * baseline, and only after it is found unchanged does the reprint go out. The order matters: the
 * baseline counts also tell which job of each printer belongs to which previewed ticket.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "operator_fixture.h"
#include "preview/trabalho.h"

namespace kelmora::app {
namespace {

using testing::Codigos;
using testing::Estrada;
using testing::ImpressoraVirtual;

// Packs each row's code and print flag into one integer, so a single list shows any mark that
// changed: code 501 gives 5010 unprinted or null, 5011 printed. This needs a one-digit flag. The
// union keeps duplicates and the sort makes two readings comparable.
constexpr const char* kMarcas =
    "select CODIGOCOMANDAPRODUTO*10 + coalesce(IMPRESSO,0) from COMANDAPRODUTO union all "
    "select CODIGOPEDIDOPRODUTO*10 + coalesce(IMPRESSO,0) from PEDIDOPRODUTO union all "
    "select CODIGOPEDIDO*10 + coalesce(IMPRESSO,0) from PEDIDO order by 1";

struct Visualizacao {
  const char* nome;
  bool pedido;
  bool recibo;
  std::vector<std::size_t> desmarcar;  // rows of the item list
  // Compared as a whole vector, so the order of the tickets counts too.
  std::vector<std::string> legendas;
};

void PrintTo(const Visualizacao& v, std::ostream* os) {
  *os << v.nome;
}

class VisualizarReimpressao : public ::testing::TestWithParam<Visualizacao> {};

// The preview captures exactly what the reprint then sends: each ticket, read back as its
// printer reads it, is the job the virtual printer wrote; and the preview itself prints,
// marks, reports and logs nothing.
TEST_P(VisualizarReimpressao, CapturesWhatTheReprintSendsAndTouchesNothing) {
  const Visualizacao& caso = GetParam();
  Estrada e(testing::CenarioDaLoja);
  e.Configurar(e.Configuracao(false, caso.recibo ? 1 : 0));
  Controlador& c = e.Controlador();
  c.Consulta().ExecutarCiclo();
  const dispatch::TipoDeTicket& tipo =
      caso.pedido ? dispatch::kTicketPedido : dispatch::kTicketComanda;
  c.MostrarVista(caso.pedido ? Vista::PedidosImpressos : Vista::ComandasImpressas);
  ASSERT_TRUE(c.Operador().SelecionarNoHistorico(tipo, 1));  // comanda 1, order 500
  for (const std::size_t linha : caso.desmarcar)
    ASSERT_TRUE(c.Operador().AlternarMarca(tipo, linha));

  std::map<std::string, ImpressoraVirtual*> impressoras{{e.cozinha.PortaTcp(), &e.cozinha},
                                                        {e.bar.PortaTcp(), &e.bar},
                                                        {e.recibos.PortaTcp(), &e.recibos}};
  std::map<std::string, int> antes;
  for (auto& [porta, impressora] : impressoras)
    antes[porta] = Estrada::Trabalhos(*impressora);
  const std::vector<int> marcas = Codigos(c.Estado().banco, kMarcas);
  // Emptied after the setup cycle and the selection, so that the emptiness checks below speak of
  // the preview alone.
  e->LimparRequisicoes();
  e.log.linhas.clear();
  e.logFormulario.linhas.clear();
  // The tuple holds copies, not references, so later console changes cannot alter this snapshot.
  // Alerts are compared by number only.
  const auto console = std::tuple(e.console.status, e.console.linhasLog, e.console.alertas.size());

  const std::filesystem::path logImpressora =
      e.raiz.Temp() / printing::TfImpressaoPedidos::kArquivoLogImpressora;
  // This overload throws when the file is missing, so the log must already exist by now.
  const auto tamanhoDoLog = std::filesystem::file_size(logImpressora);

  const VisualizacaoDaReimpressao v = c.Operador().VisualizarReimpressao(tipo, caso.recibo);

  EXPECT_EQ(v.erro, "");
  EXPECT_TRUE(v.avisos.empty());
  std::vector<std::string> legendas;
  for (const auto& t : v.tickets)
    legendas.push_back(t.legenda);
  EXPECT_EQ(legendas, caso.legendas);
  EXPECT_EQ(Codigos(c.Estado().banco, kMarcas), marcas);
  EXPECT_TRUE(e->Requisicoes().empty());
  EXPECT_TRUE(e.log.linhas.empty());
  EXPECT_TRUE(e.logFormulario.linhas.empty());
  EXPECT_EQ(std::filesystem::file_size(logImpressora), tamanhoDoLog);
  EXPECT_EQ(std::tuple(e.console.status, e.console.linhasLog, e.console.alertas.size()), console);
  for (auto& [porta, impressora] : impressoras)
    EXPECT_EQ(Estrada::Trabalhos(*impressora), antes[porta]) << porta;

  // The real thing, on the same selection and marks.
  if (caso.recibo) {
    ASSERT_TRUE(c.Operador().ReimprimirRecibo());
  } else {
    ASSERT_EQ(c.Operador().Reimprimir(tipo).impressos, static_cast<int>(v.tickets.size()));
  }
  // Job numbers go on from the baseline per port: with 2 jobs before, a port's first ticket is
  // compared with job 3 and its second with job 4.
  std::map<std::string, int> proximo = antes;
  for (const auto& ticket : v.tickets) {
    // Checked before the lookup because indexing the map with an unknown port would insert a null
    // pointer, dereferenced at once.
    ASSERT_EQ(impressoras.count(ticket.porta), 1u) << ticket.porta;
    ImpressoraVirtual& impressora = *impressoras[ticket.porta];
    const int n = ++proximo[ticket.porta];
    // The job is read only after the wait for its number answers with a text starting with "ok".
    ASSERT_EQ(impressora.Aguardar("trabalhos", n).rfind("ok", 0), 0u);
    const auto protocolo =
        preview::ProtocoloDoNome(printing::NomeDoModelo(ticket.modelo).substr(2));
    ASSERT_TRUE(protocolo) << printing::NomeDoModelo(ticket.modelo);
    const platform::CodePageConverter paginas;
    EXPECT_EQ(preview::TrabalhoDosBytes(*protocolo, ticket.bytes, paginas).TextoLegivel(),
              impressora.Trabalho(n))
        << ticket.legenda;
  }
}

// Each case's name becomes part of the test's name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casos, VisualizarReimpressao,
    ::testing::Values(
        // One ticket per marked comanda item; the unmarked Coca-Cola has none.
        Visualizacao{"Comanda", false, false, {1}, {"Comanda 7: Pizza", "Comanda 7: Pudim"}},
        // One ticket with every marked order item.
        Visualizacao{"Pedido", true, false, {2}, {"Pedido 500"}},
        Visualizacao{"Recibo", true, true, {}, {"Recibo do pedido 500"}}),
    [](const auto& p) { return std::string(p.param.nome); });

}  // namespace
}  // namespace kelmora::app
