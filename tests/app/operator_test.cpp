#include <gtest/gtest.h>

#include "operator_fixture.h"
#include "support/hex.h"
#include "support/substituir.h"

namespace kelmora::app {
namespace {

using testing::Codigos;
using testing::Coluna;
using testing::Estrada;
using testing::Nomes;

constexpr const char* kMarcas =
    "select CODIGOCOMANDAPRODUTO*10 + coalesce(IMPRESSO,0) from COMANDAPRODUTO union all "
    "select CODIGOPEDIDOPRODUTO*10 + coalesce(IMPRESSO,0) from PEDIDOPRODUTO union all "
    "select CODIGOPEDIDO*10 + coalesce(IMPRESSO,0) from PEDIDO order by 1";

// The shop configured (grouping by printer, `vias` receipt copies) and one tick run.
struct Loja : Estrada {
  explicit Loja(int vias = 0) : Estrada(testing::CenarioDaLoja) {
    Configurar(Configuracao(false, vias));
    Controlador().Consulta().ExecutarCiclo();
  }
  // What the service was told since the requests were last cleared.
  std::vector<std::string> Relatos() {
    std::vector<std::string> relatos;
    for (const auto& r : sim->Requisicoes()) {
      if (r.metodo != "GET") relatos.push_back(r.caminho + " " + r.corpo);
    }
    return relatos;
  }
};

TEST(Historico, ListsHighestCodeFirstItemsWithAPrinterAllMarkedAndPausesPolling) {
  Loja e;
  app::Controlador& c = e.Controlador();
  const auto& sets = c.Estado().sets;
  ASSERT_TRUE(c.Interruptor().Ligado());

  c.MostrarVista(app::Vista::ComandasImpressas);
  EXPECT_FALSE(c.Interruptor().Ligado());
  EXPECT_EQ(e.console.status.back(), "Em Pausa para reimpressão manual.");
  EXPECT_EQ(Coluna(sets.RMDComandaImpressao, "CodigoComanda"), (std::vector<int>{2, 1}));
  // The first comanda is selected; the item without a printer and the half-configured one are
  // left out.
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "CodigoComandaProduto"),
            (std::vector<int>{31}));
  ASSERT_TRUE(c.Operador().SelecionarNoHistorico(dispatch::kTicketComanda, 1));
  EXPECT_EQ(sets.RMDComandaImpressao.Texto("DATA"), "05/01/2021 09:07:03");
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "CodigoComandaProduto"),
            (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "MARCAR"), (std::vector<int>{1, 1, 1}));
  // Clicking a row twice leaves its mark as it was; selecting the comanda again marks all.
  ASSERT_TRUE(c.Operador().AlternarMarca(dispatch::kTicketComanda, 1));
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "MARCAR"), (std::vector<int>{1, 0, 1}));
  c.Operador().AlternarMarca(dispatch::kTicketComanda, 0);
  c.Operador().AlternarMarca(dispatch::kTicketComanda, 0);
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "MARCAR"), (std::vector<int>{1, 0, 1}));
  c.Operador().SelecionarNoHistorico(dispatch::kTicketComanda, 1);
  EXPECT_EQ(Coluna(sets.RMDComandaProdutoImpressao, "MARCAR"), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(c.Operador().SelecionarNoHistorico(dispatch::kTicketComanda, 2));
  EXPECT_FALSE(c.Operador().AlternarMarca(dispatch::kTicketComanda, 3));

  // Pending orders leave polling paused; pending comandas switch it on.
  c.MostrarVista(app::Vista::PedidosPendentes);
  EXPECT_FALSE(c.Interruptor().Ligado());
  c.MostrarVista(app::Vista::ComandasPendentes);
  EXPECT_TRUE(c.Interruptor().Ligado());

  c.MostrarVista(app::Vista::PedidosImpressos);
  EXPECT_FALSE(c.Interruptor().Ligado());
  EXPECT_EQ(Coluna(sets.RMDPedidoImpressao, "CodigoPedido"), (std::vector<int>{600, 500}));
  EXPECT_EQ(Coluna(sets.RMDPedidoProdutoImpressao, "CodigoPedidoProduto"), (std::vector<int>{601}));
  c.Operador().SelecionarNoHistorico(dispatch::kTicketPedido, 1);
  EXPECT_EQ(Coluna(sets.RMDPedidoProdutoImpressao, "CodigoPedidoProduto"),
            (std::vector<int>{501, 502, 503}));
  c.MostrarVista(app::Vista::Log);
  EXPECT_TRUE(c.Interruptor().Ligado());
  EXPECT_EQ(e.log.Mensagens("imgImprimirClick"),
            (std::vector<std::string>{"Clicou no botao \"Comandas Impressos\"",
                                      "Clicou no botao \"Pedidos Pendentes\"",
                                      "Clicou no botao \"Pedidos Impressos\""}));
}

struct Reimpressao {
  const char* nome;
  bool pedido;
  std::vector<std::size_t> desmarcar;  // rows of the item list
  // The new jobs of the kitchen and the bar, each as the item names it holds.
  std::vector<std::string> cozinha;
  std::vector<std::string> bar;
};

void PrintTo(const Reimpressao& r, std::ostream* os) {
  *os << r.nome;
}

class Reimprimir : public ::testing::TestWithParam<Reimpressao> {};

TEST_P(Reimprimir, PrintsTheMarkedItemsOnlyAndNeverMarksNorReports) {
  const Reimpressao& caso = GetParam();
  Loja e;
  app::Controlador& c = e.Controlador();
  const std::vector<int> marcas = Codigos(c.Estado().banco, kMarcas);
  const int cozinha = Estrada::Trabalhos(e.cozinha);
  const int bar = Estrada::Trabalhos(e.bar);
  e->LimparRequisicoes();

  store::RecordSet& itens = caso.pedido ? c.Estado().sets.RMDPedidoProdutoImpressao
                                        : c.Estado().sets.RMDComandaProdutoImpressao;
  if (caso.pedido) {
    c.MostrarVista(app::Vista::PedidosImpressos);
    c.Operador().SelecionarNoHistorico(dispatch::kTicketPedido, 1);  // order 500
  } else {
    c.MostrarVista(app::Vista::ComandasImpressas);
    c.Operador().SelecionarNoHistorico(dispatch::kTicketComanda, 1);  // comanda 1
  }
  for (const std::size_t linha : caso.desmarcar) {
    caso.pedido ? c.Operador().AlternarMarca(dispatch::kTicketPedido, linha)
                : c.Operador().AlternarMarca(dispatch::kTicketComanda, linha);
  }
  const std::vector<int> marcasNaLista = Coluna(itens, "MARCAR");
  const auto r = caso.pedido ? c.Operador().Reimprimir(dispatch::kTicketPedido)
                             : c.Operador().Reimprimir(dispatch::kTicketComanda);

  const int novos = static_cast<int>(caso.cozinha.size() + caso.bar.size());
  EXPECT_EQ(r.tickets, novos);
  EXPECT_EQ(r.impressos, novos);
  for (auto [impressora, antes, esperados] :
       {std::tuple{&e.cozinha, cozinha, &caso.cozinha}, std::tuple{&e.bar, bar, &caso.bar}}) {
    if (!esperados->empty()) {
      ASSERT_EQ(impressora->Aguardar("trabalhos", antes + static_cast<long>(esperados->size()))
                    .rfind("ok", 0),
                0u);
    }
    EXPECT_EQ(Estrada::Trabalhos(*impressora), antes + static_cast<int>(esperados->size()));
    for (std::size_t k = 0; k < esperados->size(); ++k) {
      EXPECT_EQ(Nomes(impressora->Trabalho(antes + static_cast<int>(k) + 1)), (*esperados)[k]);
    }
  }
  // Nothing marked, nothing reported; the list shows every item again with its marks.
  EXPECT_EQ(Codigos(c.Estado().banco, kMarcas), marcas);
  EXPECT_TRUE(e.Relatos().empty());
  EXPECT_FALSE(itens.FiltroLigado());
  EXPECT_EQ(Coluna(itens, "MARCAR"), marcasNaLista);
  EXPECT_EQ(e.log.Mensagens("Botao Reimprimir"),
            (std::vector<std::string>{"Clicou no botao \"Reimprimir\""}));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Reimprimir,
    ::testing::Values(
        // One ticket per marked item, with its add-ons, on the item's own printer.
        Reimpressao{"ComandaTodos", false, {}, {"Pizza+Borda recheada", "Pudim"}, {"Coca-Cola"}},
        Reimpressao{"ComandaSemCoca", false, {1}, {"Pizza+Borda recheada", "Pudim"}, {}},
        // One ticket with every marked item and their add-ons, on the printer of the first.
        Reimpressao{"PedidoSemSorvete", true, {2}, {"Calabresa+Catupiry+Mate"}, {}},
        Reimpressao{"PedidoSemCalabresa", true, {0}, {}, {"Mate+Sorvete"}}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST(Reimprimir, ReceiptOfTheSelectedOrderLeavesItsMark) {
  Loja e(1);
  app::Controlador& c = e.Controlador();
  ASSERT_EQ(e.recibos.Aguardar("trabalhos", 2).rfind("ok", 0), 0u);
  e->LimparRequisicoes();
  c.MostrarVista(app::Vista::PedidosImpressos);
  c.Operador().SelecionarNoHistorico(dispatch::kTicketPedido, 1);
  EXPECT_TRUE(c.Operador().ReimprimirRecibo());
  ASSERT_EQ(e.recibos.Aguardar("trabalhos", 3).rfind("ok", 0), 0u);
  EXPECT_NE(e.recibos.Trabalho(3).find("Ana"), std::string::npos) << e.recibos.Trabalho(3);
  EXPECT_EQ(
      Codigos(c.Estado().banco, "select coalesce(IMPRESSO,0) from PEDIDO where CODIGOPEDIDO=500"),
      (std::vector<int>{1}));
  EXPECT_TRUE(e.Relatos().empty());

  // An empty history prints nothing.
  ASSERT_TRUE(c.Operador().LimparTabelas());
  c.MostrarVista(app::Vista::PedidosImpressos);
  EXPECT_FALSE(c.Operador().ReimprimirRecibo());
  EXPECT_EQ(Estrada::Trabalhos(e.recibos), 3);
}

TEST(IgnorarPendentes, MarksAndReportsEveryPendingItemWithoutPrinting) {
  Estrada e(testing::CenarioDaLoja);
  // Every printer refuses: the first tick stores everything and prints nothing.
  for (auto* impressora : {&e.cozinha, &e.bar, &e.recibos})
    impressora->Comando("estado recusando");
  e.Configurar(e.Configuracao(false, 1));
  app::Controlador& c = e.Controlador();
  c.Consulta().ExecutarCiclo();
  for (auto* impressora : {&e.cozinha, &e.bar, &e.recibos})
    impressora->Comando("estado online");
  e->LimparRequisicoes();

  // Comandas: the items with a printer and the half-configured one, in one report (the item
  // without a printer was settled by the tick).
  c.MostrarVista(app::Vista::Configuracao);
  const auto comandas = c.Operador().IgnorarPendentes(dispatch::kTicketComanda);
  ASSERT_TRUE(comandas);
  EXPECT_EQ(comandas->itens, 5);
  EXPECT_TRUE(comandas->Completo());
  EXPECT_TRUE(c.Interruptor().Ligado());
  // Orders: one report per item, under its own order code.
  const auto pedidos = c.Operador().IgnorarPendentes(dispatch::kTicketPedido);
  ASSERT_TRUE(pedidos);
  EXPECT_EQ(pedidos->itens, 4);
  EXPECT_TRUE(pedidos->Completo());

  std::vector<std::string> relatos;
  for (const auto& r : e->Requisicoes()) {
    if (r.metodo == "POST") relatos.push_back(r.caminho + " " + r.corpo);
  }
  EXPECT_EQ(
      relatos,
      (std::vector<std::string>{
          R"(comanda/integrar [{"CodigoComandaProduto":"11"},{"CodigoComandaProduto":"12"},)"
          R"({"CodigoComandaProduto":"13"},{"CodigoComandaProduto":"15"},)"
          R"({"CodigoComandaProduto":"31"}])",
          R"(pedido/integrar [{"CodigoPedido":"500","ListaProduto":[{"CodigoProdutoPedido":"501"}]}])",
          R"(pedido/integrar [{"CodigoPedido":"500","ListaProduto":[{"CodigoProdutoPedido":"502"}]}])",
          R"(pedido/integrar [{"CodigoPedido":"500","ListaProduto":[{"CodigoProdutoPedido":"503"}]}])",
          R"(pedido/integrar [{"CodigoPedido":"600","ListaProduto":[{"CodigoProdutoPedido":"601"}]}])"}));
  EXPECT_EQ(
      Codigos(c.Estado().banco, "select count(*) from COMANDAPRODUTO where coalesce(IMPRESSO,0)=0"),
      (std::vector<int>{0}));
  EXPECT_EQ(e.log.Mensagens("RegistraImpressoProdutoPendentes"),
            (std::vector<std::string>{
                "Verificado produtos sem grupo Inicio", "Verificado produtos sem grupo Fim",
                "Verificado produtos sem grupo Inicio", "Verificado produtos sem grupo Fim"}));

  // The next tick prints no kitchen ticket, but the receipts still due.
  c.Consulta().ExecutarCiclo();
  ASSERT_EQ(e.recibos.Aguardar("trabalhos", 2).rfind("ok", 0), 0u);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 0);
}

TEST(IgnorarPendentes, ALostReportIsCountedAndPollingGoesOn) {
  Loja e;
  app::Controlador& c = e.Controlador();
  c.Estado().banco.Executar("update COMANDAPRODUTO set IMPRESSO=0 where CODIGOCOMANDAPRODUTO=12");
  simulador::Falha falha;
  falha.caminho = "comanda/integrar";
  falha.derrubar = true;
  e->AdicionarFalha(falha);
  c.MostrarVista(app::Vista::ComandasImpressas);
  // The report that got no answer is counted (the next cycle reports the item again), the
  // item stays marked, and polling is on again.
  const auto r = c.Operador().IgnorarPendentes(dispatch::kTicketComanda);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->relatosFalhos, 1);
  EXPECT_EQ(r->naoMarcados, 0);
  EXPECT_TRUE(c.Interruptor().Ligado());
  const auto mensagens = e.log.Mensagens("AtualizarComandaProduto");
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens.back().rfind("Except : ", 0), 0u) << mensagens.back();
}

TEST(LimparTabelas, EmptiesFiveTablesInOneTransactionAndKeepsTheRest) {
  Loja e;
  app::Controlador& c = e.Controlador();
  const auto contagens = [&c] {
    std::vector<int> n;
    for (const char* tabela : {"COMANDA", "COMANDAPRODUTO", "PEDIDO", "PEDIDOPRODUTO",
                               "PEDIDOSUBPRODUTO", "COMANDASUBPRODUTO", "APIINTEGRACAO"}) {
      n.push_back(Codigos(c.Estado().banco, std::string("select count(*) from ") + tabela)[0]);
    }
    return n;
  };
  const std::vector<int> antes = contagens();
  ASSERT_EQ(antes, (std::vector<int>{2, 6, 2, 4, 1, 1, 1}));

  // The last statement fails: nothing is deleted.
  c.Estado().banco.Executar("alter table PEDIDOSUBPRODUTO rename to PEDIDOSUBPRODUTO_");
  EXPECT_FALSE(c.Operador().LimparTabelas());
  c.Estado().banco.Executar("alter table PEDIDOSUBPRODUTO_ rename to PEDIDOSUBPRODUTO");
  EXPECT_EQ(contagens(), antes);
  ASSERT_FALSE(e.console.linhasLog.empty());
  EXPECT_NE(e.console.linhasLog.back().find(" : Limpa Tabelas : no such table"), std::string::npos)
      << e.console.linhasLog.back();

  EXPECT_TRUE(c.Operador().LimparTabelas());
  EXPECT_EQ(contagens(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1}));
  EXPECT_TRUE(c.Configurado());
  const auto mensagens = e.log.Mensagens("Limpa Tabelas");
  ASSERT_EQ(mensagens.size(), 4u);
  EXPECT_EQ(mensagens[0], "Excluindo Registro das tabelas");
  EXPECT_EQ(mensagens[1].rfind("Except : no such table", 0), 0u) << mensagens[1];
  EXPECT_EQ(mensagens[3], "Concluido");
}

struct Teste {
  const char* nome;
  int grupo;  // -1: the receipt printer of the settings; else the row of RMDGrupo
  const char* estado;
  bool impresso;
  const char* mensagem;  // with {PORTA} for the printer's port; the text starts with it
};

void PrintTo(const Teste& t, std::ostream* os) {
  *os << t.nome;
}

class TestarImpressora : public ::testing::TestWithParam<Teste> {};

TEST_P(TestarImpressora, PrintsThePageAndShowsTheOutcome) {
  const Teste& caso = GetParam();
  Estrada e(testing::CenarioDaLoja);
  e.Configurar(e.Configuracao());
  app::Controlador& c = e.Controlador();
  testing::ImpressoraVirtual& impressora =
      caso.grupo < 0 ? e.recibos : (caso.grupo == 0 ? e.cozinha : e.bar);
  ASSERT_EQ(impressora.Comando(std::string("estado ") + caso.estado).rfind("ok", 0), 0u);
  e.console.mensagens.clear();

  dispatch::ResultadoTeste r;
  if (caso.grupo < 0) {
    r = c.Operador().TestarImpressora(c.Configuracoes().Atuais().Impressora);
  } else {
    ASSERT_TRUE(c.Operador().BuscarGrupos());
    ASSERT_TRUE(c.Operador().SelecionarGrupo(static_cast<std::size_t>(caso.grupo)));
    r = c.Operador().TestarImpressoraDoGrupo();
  }
  const std::string esperada =
      testing::Substituir(caso.mensagem, {{"{PORTA}", impressora.PortaTcp()}});
  EXPECT_EQ(r.impresso, caso.impresso);
  EXPECT_EQ(r.mensagem.rfind(esperada, 0), 0u) << r.mensagem;
  ASSERT_EQ(e.console.mensagens.size(), 1u);
  EXPECT_EQ(e.console.mensagens[0].titulo, "Teste de Impressão");
  EXPECT_EQ(e.console.mensagens[0].texto, r.mensagem);
  EXPECT_EQ(testing::LerTudo(e.raiz.Temp() / "TesteImpressao.txt"),
            "\r\n\r\nTESTE DE IMPRESSAO\r\nTESTE DE IMPRESSAO\r\nTESTE DE IMPRESSAO\r\n"
            "TESTE DE IMPRESSAO\r\nTESTE DE IMPRESSAO\r\n\r\n\r\n");
  if (caso.impresso) {
    ASSERT_EQ(impressora.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
    EXPECT_NE(impressora.Trabalho(1).find("TESTE DE IMPRESSAO"), std::string::npos);
  } else {
    EXPECT_EQ(Estrada::Trabalhos(impressora), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TestarImpressora,
    ::testing::Values(
        Teste{"Recibo", -1, "online", true,
              "Verifique se saiu a impressão na impressora : {PORTA}\r\nModelo : Elgin\r\n"},
        Teste{"ReciboDesligada", -1, "offline", false,
              "Impressão Teste\r\nImpressora LOCAL : {PORTA}\r\nModelo : Elgin\r\nErro : "
              "Impressora Desligada\r\nStatus : "},
        Teste{"Grupo", 0, "online", true,
              "Verifique se saiu a impressão na impressora : {PORTA}\r\nModelo : Epson\r\n"},
        Teste{"GrupoSemPapel", 0, "sem-papel", false,
              "Impressão Grupo Teste\r\nImpressora : {PORTA}\r\nModelo : Epson\r\nErro : "
              "Impressora Sem Papel\r\nStatus : "},
        // A model outside the test's table prints nothing and asks to look at the printer.
        Teste{"GrupoDaruma", 1, "online", false,
              "Verifique se saiu a impressão na impressora : {PORTA}\r\nModelo : Daruma\r\n"}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST(TestarImpressora, SpoolerPrinterNamesBecomeRawPorts) {
  for (const auto& [nome, porta] :
       {std::pair{"Cozinha", "RAW:Cozinha"}, std::pair{"\\\\CAIXA\\ELGIN I9", "RAW:ELGIN I9"},
        std::pair{"\\\\LOJA\\EPSON", "RAW:EPSON"}}) {
    EXPECT_EQ(dispatch::CaminhoImpressoraSelecionada(nome), porta) << nome;
  }
}

}  // namespace
}  // namespace kelmora::app
