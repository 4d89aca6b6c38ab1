/*
 * Drives the controller through whole polling ticks against a simulated service and virtual
 * printers, then reads the outcome from outside: job counts, ticket text, confirmed codes,
 * requests, alerts and the local database. Each test builds an Estrada from a JSON scenario, saves
 * settings through Configurar, which also starts the controller, and runs ExecutarCiclo. Results
 * are read straight after that call, so a tick has to finish printing and reporting before it
 * returns. Job counts are running totals, so an unchanged number shows that a repeated tick
 * printed nothing.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <utility>

#include "api/capturar_valor_json.h"
#include "road_fixture.h"
#include "support/hex.h"
#include "support/substituir.h"
#include "support/ticket_cozinha_de_exemplo.h"

namespace kelmora::app {
namespace {

using testing::Estrada;
using testing::ImpressoraVirtual;

// The base scenario with `extra` members (comandas, pedidos) whose "{COZINHA}" and "{BAR}"
// stand for the printers' port texts.
api::JsonValue Cenario(const Estrada& e, std::string extra) {
  // Estrada calls this while it is still being constructed: the printers are declared before
  // `sim`, so their ports exist, but the simulator does not yet and must not be touched here.
  // Replacing the placeholders in the raw text, ahead of parsing, lets one constant serve whatever
  // ports the printers got.
  extra = testing::Substituir(std::move(extra),
                              {{"{COZINHA}", e.cozinha.PortaTcp()}, {"{BAR}", e.bar.PortaTcp()}});
  api::JsonValue cenario = testing::CenarioBasico();
  const auto adicionais = api::LerJson(extra);
  // Thrown because a gtest ASSERT needs a void function; the exception leaves the Estrada
  // constructor and fails the test.
  if (!adicionais) throw std::runtime_error("scenario is not JSON: " + extra);
  for (const auto& [nome, valor] : adicionais->Membros())
    cenario.Definir(nome, valor);
  return cenario;
}

// Items 11 and 13 share the kitchen printer but not the group, so they split only when grouping by
// group. 12 goes to the other printer, 14 has no group and so no printer, and 15 has a printer
// path but an empty model. Add-on 21 sits inside item 11 and travels on its ticket.
const char* const kComandaMista = R"({"comandas": [{"CodigoComanda": 1, "Numero": 7,
  "ListaComandaProduto": [
    {"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 0.5,
     "Grupo": {"CodigoProdutoGrupo": 1, "Nome": "Cozinha",
               "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}},
     "ListaSubProduto": [{"CodigoComandaProduto": 21, "Nome": "Borda recheada", "Quantidade": 1}]},
    {"CodigoComandaProduto": 12, "Nome": "Coca-Cola", "Quantidade": 2,
     "Grupo": {"CodigoProdutoGrupo": 2, "Nome": "Bar",
               "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}},
    {"CodigoComandaProduto": 13, "Nome": "Pudim", "Quantidade": 1,
     "Grupo": {"CodigoProdutoGrupo": 3, "Nome": "Sobremesa",
               "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}},
    {"CodigoComandaProduto": 14, "Nome": "Água", "Quantidade": 1, "Grupo": null},
    {"CodigoComandaProduto": 15, "Nome": "Gelo", "Quantidade": 1,
     "Grupo": {"CodigoProdutoGrupo": 4, "Nome": "Meio configurado",
               "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": ""}}}]}]})";

// The parameter is Configuracao's porGrupo: false makes tickets by printer, true by product group.
class ComandasPorAgrupamento : public ::testing::TestWithParam<bool> {};

TEST_P(ComandasPorAgrupamento, OneTicketPerPrinterOrGroupAndEachItemSettledOnce) {
  const bool porGrupo = GetParam();
  Estrada e([](Estrada& estrada) { return Cenario(estrada, kComandaMista); });
  e.Configurar(e.Configuracao(porGrupo));
  e.Controlador().Consulta().ExecutarCiclo();

  // By printer the kitchen gets pizza (with its add-on) and pudding on one ticket; by group
  // they are two tickets on the same printer.
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), porGrupo ? 2 : 1);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 1);
  // Job 1 is read in both modes: by group, the ticket of group 1 has to come out before that of
  // group 3, or the add-on would be looked for on the pudding's ticket.
  const std::string cozinha = e.cozinha.Trabalho(1);
  EXPECT_NE(cozinha.find("Borda recheada"), std::string::npos) << cozinha;
  // Printed items and the item without a printer are confirmed (add-on lines carry their own
  // code); the half-configured one is neither printed nor confirmed.
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11, 12, 13, 14, 21}));
  EXPECT_TRUE(e.Controlador().Interruptor().Ligado());

  // The service still lists the half-configured item: a second tick prints nothing new.
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), porGrupo ? 2 : 1);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 1);
  // A null flag reads as 0 through coalesce, and the fixed order lets the rows be compared as one
  // string. Add-on 21 has no row here, though the service receives its code.
  store::RecordSet marcas = e.Controlador()
                                .Estado()
                                .banco
                                .Preparar(
                                    "select CODIGOCOMANDAPRODUTO, coalesce(IMPRESSO,0) "
                                    "as IMPRESSO from COMANDAPRODUTO order by 1")
                                .Abrir();
  std::string impressos;
  for (marcas.Primeiro(); !marcas.Fim(); marcas.Proximo()) {
    impressos += marcas.Texto("CODIGOCOMANDAPRODUTO") + "=" + marcas.Texto("IMPRESSO") + " ";
  }
  EXPECT_EQ(impressos, "11=1 12=1 13=1 14=1 15=0 ");
}

INSTANTIATE_TEST_SUITE_P(Agrupamento, ComandasPorAgrupamento, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "PorGrupo" : "PorImpressora"; });

// Both items share group and printer, so they make one ticket, whose work file is compared in
// full. The scenario mixes a whole quantity, a fraction and an add-on with no quantity.
TEST(Estrada, KitchenTicketWorkFileIsTheWorkedExample) {
  Estrada e([](Estrada& estrada) {
    return Cenario(estrada, R"({"comandas": [{"CodigoComanda": 1, "Numero": 7,
      "ListaComandaProduto": [
        {"CodigoComandaProduto": 1, "Nome": "Coca-Cola", "Quantidade": 2,
         "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}},
        {"CodigoComandaProduto": 2, "Nome": "Pizza", "Quantidade": 0.5,
         "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}},
         "ListaSubProduto": [{"CodigoComandaProduto": 3, "Nome": "Borda recheada"}]}]}]})");
  });
  e.Configurar(e.Configuracao());
  e.Controlador().Consulta().ExecutarCiclo();
  ASSERT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  EXPECT_EQ(testing::LerTudo(e.raiz.Temp() / "ImpressaoPedido.txt"),
            testing::TicketCozinhaDeExemplo());
}

const char* const kPedidos = R"({"pedidos": [
  {"Situacao": "AGUARDANDO", "CodigoPedido": 500, "ValorTotal": 59.9, "ValorFrete": 7,
   "Pessoa": {"Nome": "Ana", "Endereco": {"Logradouro": "Rua das Flores", "Numero": "120",
              "Bairro": "Centro", "Cidade": "São Paulo", "Uf": "SP"}},
   "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "ValorUnitario": 52.9,
     "Total": 52.9, "Produto": {"CodigoProduto": 12, "Nome": "Pizza Grande",
       "UnidadeMedida": {"Sigla": "UN"},
       "Grupo": {"CodigoProdutoGrupo": 1, "Nome": "Cozinha",
                 "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}}}]},
  {"Situacao": "ACEITO", "CodigoPedido": 600, "RetirarLocal": true, "ValorTotal": 12,
   "Pessoa": {"Nome": "Bruno"},
   "ListaProduto": [{"CodigoPedidoProduto": 601, "Quantidade": 1, "Total": 12,
     "Produto": {"Nome": "Guaraná",
       "Grupo": {"CodigoProdutoGrupo": 2, "Nome": "Bar",
                 "ImpressoraGrupo": {"Caminho": "{BAR}", "Modelo": "Bematech"}}}}]}]})";

class Pedidos : public ::testing::TestWithParam<bool> {};

// The parameter is aceitarAutomaticamente, and Configuracao sets SomenteAceitos to its opposite.
// Receipt jobs are orders times copies: 2 x 2 = 4 with automatic acceptance, 1 x 2 = 2 without.
TEST_P(Pedidos, ReceiptsInTwoCopiesAcceptanceAndKitchenTickets) {
  const bool aceitar = GetParam();
  Estrada e([](Estrada& estrada) { return Cenario(estrada, kPedidos); });
  e.Configurar(e.Configuracao(false, 2, aceitar));
  // Has to follow Configurar, which starts the controller, so that the log holds only the requests
  // of the tick below.
  e->LimparRequisicoes();
  e.Controlador().Consulta().ExecutarCiclo();

  std::vector<std::string> pedidos;
  for (const auto& r : e->Requisicoes()) {
    if (r.caminho.rfind("pedido/", 0) == 0) pedidos.push_back(r.metodo + " " + r.caminho);
  }
  if (aceitar) {
    // Waiting orders first; after each list, its new orders' acceptances (once their receipts
    // ended) and their kitchen tickets' reports, in the order the receipt printer and the
    // kitchen printers finish side by side.
    const auto depois = [&pedidos](const std::string& lista) {
      // A multiset ignores the order in which the printers finish but still counts repeats, so an
      // acceptance sent twice fails the comparison.
      std::multiset<std::string> seguintes;
      auto i = std::find(pedidos.begin(), pedidos.end(), lista);
      // Collects from just after the list's own GET up to the next GET or the end: the calls that
      // belong to that list alone.
      for (++i; i < pedidos.end() && i->rfind("GET ", 0) != 0; ++i)
        seguintes.insert(*i);
      return seguintes;
    };
    // Two lists of three calls each: the GET, one PATCH and one POST. Asserted first because
    // pedidos[0] needs an element.
    ASSERT_EQ(pedidos.size(), 6u) << ::testing::PrintToString(pedidos);
    EXPECT_EQ(pedidos[0], "GET pedido/integracao/AGUARDANDO");
    EXPECT_EQ(depois("GET pedido/integracao/AGUARDANDO"),
              (std::multiset<std::string>{"PATCH pedido/aceitar/500", "POST pedido/integrar"}));
    // Order 600 is already accepted at the service, yet the automatic mode sends its PATCH as
    // well.
    EXPECT_EQ(depois("GET pedido/integracao/ACEITO"),
              (std::multiset<std::string>{"PATCH pedido/aceitar/600", "POST pedido/integrar"}));
    EXPECT_EQ(Estrada::Trabalhos(e.recibos), 4);
    EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
    EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501, 601}));
  } else {
    // Only accepted orders: the waiting one is never fetched, nothing is accepted.
    EXPECT_EQ(pedidos,
              (std::vector<std::string>{"GET pedido/integracao/ACEITO", "POST pedido/integrar"}));
    EXPECT_EQ(Estrada::Trabalhos(e.recibos), 2);
    EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
    EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{601}));
  }
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 1);
  // Receipts are marked once: a second tick prints no receipt again.
  const int recibos = Estrada::Trabalhos(e.recibos);
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.recibos), recibos);
}

INSTANTIATE_TEST_SUITE_P(Aceite, Pedidos, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Automatico" : "SomenteAceitos"; });

// Needs automatic acceptance so that the waiting order 500 is fetched too; otherwise the direct
// call below would have no such order to lay out.
TEST(Estrada, ReceiptWorkFileCarriesTheDirectionsAndTheItemLine) {
  Estrada e([](Estrada& estrada) { return Cenario(estrada, kPedidos); });
  e.Configurar(e.Configuracao(false, 1, true));
  e.Controlador().Consulta().ExecutarCiclo();
  // The last receipt laid out is order 600's (pick-up); lay out 500's again to read it.
  const std::string recibo = testing::LerTudo(e.raiz.Temp() / "PedidoDelivery.txt");
  EXPECT_NE(recibo.find("**RETIRADA NO LOCAL**"), std::string::npos);
  // Asserted because after a failure the file could still hold order 600's receipt, and the checks
  // below would read the wrong text.
  ASSERT_TRUE(dispatch::ImprimirReciboPedido(e.Controlador().Estado().Impressao(), 500));
  const std::string entrega = testing::LerTudo(e.raiz.Temp() / "PedidoDelivery.txt");
  // Address parts are joined with plus signs and lose their accents: São Paulo becomes Sao+Paulo.
  EXPECT_NE(entrega.find("destination=Rua+das+Flores+120+Centro+Sao+Paulo+SP&dir_action="),
            std::string::npos)
      << entrega;
  // The leading number is the product's code 12, not the order item's 501. Amounts take a decimal
  // comma and two places, so 52.9 prints as 52,90. The blanks are part of the check, since they
  // align the columns.
  EXPECT_NE(entrega.find("   12 Pizza Grande          1 UN X 52,90  52,90\r\n"), std::string::npos)
      << entrega;
}

TEST(Estrada, CompanyUnknownAtStartUpIsFetchedOnceTheServiceAnswers) {
  struct Caso {
    const char* nome;
    int status;
    bool derrubar;
    // Must exceed the 1500 ms total time-out written below: with 4000 the client gives up before
    // the answer arrives.
    int atrasoMs;
  };
  const Caso casos[] = {
      {"Derrubada", 0, true, 0},
      {"Recusada", 500, false, 0},
      {"SemResposta", 0, false, 4000},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    Estrada e([](Estrada& estrada) { return Cenario(estrada, kPedidos); });
    // Saved by the fixture's own controller while the service still answers; the one built further
    // down finds the settings in the same data root. Only order 600 is fetched in this mode, and
    // one copy means one job per order.
    e.Configurar(e.Configuracao(false, 1));
    // A later run starts while every company request fails; the orders still come. A short
    // total time-out ends the wait for an answer that never comes.
    std::ofstream(e.raiz.PastaPrograma() / "Implantacao.json") << R"({"tempoTotalMs": 1500})";
    simulador::Falha falha;
    falha.caminho = "pessoa";
    falha.status = caso.status;
    falha.corpo = R"({"success": false, "message": "indisponível"})";
    falha.derrubar = caso.derrubar;
    falha.atrasoMs = caso.atrasoMs;
    e->AdicionarFalha(falha);
    auto c = e.NovoControlador(OpcoesDoControlador{e->UrlBase(), e.sim.ArquivoCA(), std::nullopt});
    c->Consulta().Iniciar();
    c->Consulta().ExecutarCiclo();
    ASSERT_EQ(Estrada::Trabalhos(e.recibos), 1);
    const std::string semEmpresa = e.recibos.Trabalho(1);
    EXPECT_EQ(semEmpresa.find("Cantina da Nona"), std::string::npos) << semEmpresa;
    EXPECT_NE(semEmpresa.find("Obrigado e volte sempre!"), std::string::npos) << semEmpresa;

    // Once the service answers, the next cycle fetches the company: the next receipt carries
    // it, with the footer.
    e->LimparFalhas();
    // Added as ACEITO because these settings fetch accepted orders only. The product has no group,
    // so the order names no kitchen printer.
    e->Estado().AdicionarPedidos(*api::LerJson(R"([{"CodigoPedido": 700, "ValorTotal": 9,
    "Pessoa": {"Nome": "Caio"}, "ListaProduto": [{"CodigoPedidoProduto": 701, "Quantidade": 1,
      "Total": 9, "Produto": {"Nome": "Água"}}]}])"),
                                 "ACEITO");
    // Within this one cycle the company has to arrive before the receipt is laid out, or job 2
    // would still lack it.
    c->Consulta().ExecutarCiclo();
    ASSERT_EQ(Estrada::Trabalhos(e.recibos), 2);
    const std::string comEmpresa = e.recibos.Trabalho(2);
    EXPECT_NE(comEmpresa.find("Cantina da Nona"), std::string::npos) << comEmpresa;
    EXPECT_NE(comEmpresa.find("CNPJ : 12.345.678/0001-99"), std::string::npos) << comEmpresa;
    EXPECT_NE(comEmpresa.find("Obrigado e volte sempre!"), std::string::npos) << comEmpresa;
    EXPECT_EQ(c->Estado().sets.RMDEmpresa.Quantidade(), 1u);

    // Known now: later cycles do not ask again.
    e->LimparRequisicoes();
    c->Consulta().ExecutarCiclo();
    for (const auto& r : e->Requisicoes()) {
      EXPECT_NE(r.caminho.rfind("pessoa", 0), 0u) << r.caminho;
    }
  }
}

// One printer state and the alert text it has to give; unlike simulador::Falha, it describes no
// request. An empty erro leaves the reason's wording unchecked.
struct Falha {
  const char* estado;
  const char* erro;  // the alert's "Erro : " line
};

// gtest finds this by argument-dependent lookup, so it has to stay in Falha's namespace.
void PrintTo(const Falha& f, std::ostream* os) {
  *os << f.estado;
}

class ImpressoraComFalha : public ::testing::TestWithParam<Falha> {};

// Three ticks: the first meets the broken printer and may only alert, the second finds it online
// and prints the held ticket, the third shows that the confirmed item is not printed again.
TEST_P(ImpressoraComFalha, AlertsMarksNothingAndPrintsOnceBack) {
  Estrada e([](Estrada& estrada) {
    return Cenario(estrada, R"({"comandas": [{"CodigoComanda": 1, "Numero": 7,
      "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
        "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}}]}]})");
  });
  e.Configurar(e.Configuracao());
  // Asserted because a state the virtual printer did not take would leave it online, and the rest
  // would test the normal path.
  ASSERT_EQ(e.cozinha.Comando(std::string("estado ") + GetParam().estado).rfind("ok", 0), 0u);
  e.Controlador().Consulta().ExecutarCiclo();

  ASSERT_EQ(e.console.alertas.size(), 1u);
  const auto& alerta = e.console.alertas[0];
  EXPECT_EQ(alerta.titulo, "Alerta Impressão KelmoraPDV");
  EXPECT_EQ(alerta.texto.rfind("Comanda : 7\r\nImpressora : " + e.cozinha.PortaTcp() +
                                   "\r\nModelo : Epson\r\nErro : " + GetParam().erro,
                               0),
            0u)
      << alerta.texto;
  // Then how many of that printer's tickets wait and when it was last tried.
  EXPECT_NE(alerta.texto.find("\r\nTickets aguardando: 1\r\nÚltima tentativa: "), std::string::npos)
      << alerta.texto;
  // The six fields checked above need five line breaks, so exactly one more is allowed; an extra
  // line fails here.
  EXPECT_EQ(std::count(alerta.texto.begin(), alerta.texto.end(), '\n'), 6);
  EXPECT_TRUE(e.Confirmados("itensComandaConfirmados").empty());
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
  EXPECT_TRUE(e.Controlador().Interruptor().Ligado());

  e.cozinha.Comando("estado online");
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
}

INSTANTIATE_TEST_SUITE_P(Estados, ImpressoraComFalha,
                         ::testing::Values(Falha{"offline", "Impressora Desligada"},
                                           Falha{"sem-papel", "Impressora Sem Papel"},
                                           Falha{"tampa-aberta", "Impressora com Tampa Aberta"},
                                           Falha{"recusando", ""}),
                         [](const auto& p) {
                           // gtest names take no hyphens, so sem-papel becomes sempapel.
                           std::string nome = p.param.estado;
                           std::erase(nome, '-');
                           return nome;
                         });

struct FalhaDoServico {
  const char* nome;
  const char* caminho;
  int status;
  const char* corpo;
  const char* logContem;  // in the last BuscarDadosComanda line of the activity log
  bool alerta;
};

void PrintTo(const FalhaDoServico& f, std::ostream* os) {
  *os << f.nome;
}

class ServicoComFalha : public ::testing::TestWithParam<FalhaDoServico> {};

// The failing tick must leave a log line and no ticket. Once the failure is lifted, the same
// controller has to print at its next tick, without a restart.
TEST_P(ServicoComFalha, ReportsItAndPollingGoesOn) {
  Estrada e([](Estrada& estrada) {
    return Cenario(estrada, R"({"comandas": [{"CodigoComanda": 1, "Numero": 7,
      "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
        "Grupo": {"CodigoProdutoGrupo": 1, "ImpressoraGrupo": {"Caminho": "{COZINHA}", "Modelo": "Epson"}}}]}]})");
  });
  e.Configurar(e.Configuracao());
  // No stored code: the tick logs in first, so a refused login is met.
  e.Controlador().Estado().banco.Executar("DELETE FROM APIINTEGRACAOUSUARIO");
  simulador::Falha falha;
  falha.caminho = GetParam().caminho;
  falha.status = GetParam().status;
  falha.corpo = GetParam().corpo;
  e->AdicionarFalha(falha);
  e.Controlador().Consulta().ExecutarCiclo();

  const auto mensagens = e.log.Mensagens("BuscarDadosComanda");
  ASSERT_FALSE(mensagens.empty());
  EXPECT_NE(mensagens.back().find(GetParam().logContem), std::string::npos) << mensagens.back();
  EXPECT_EQ(!e.console.alertas.empty(), GetParam().alerta);
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 0);
  EXPECT_TRUE(e.Controlador().Interruptor().Ligado());

  e->LimparFalhas();
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, ServicoComFalha,
    ::testing::Values(FalhaDoServico{"ErrorStatus", "comanda/listar", 500, "{}",
                                     "Retorno : HTTP/1.1 500 Internal Server Error", true},
                      FalhaDoServico{
                          "RefusedLogin", "autenticar", 401,
                          "{\"message\":\"N\\u00e3o existe dados para autentica\\u00e7\\u00e3o\"}",
                          "Retorno : Não existe dados para autenticação", true},
                      FalhaDoServico{"MalformedJson", "comanda/listar", 200,
                                     "{\"ListaComandas\": [", "Except : ", true}),
    [](const auto& p) { return std::string(p.param.nome); });

TEST(Estrada, UnreachableServiceIsAConnectionAlert) {
  Estrada e([](Estrada& estrada) { return Cenario(estrada, "{}"); });
  e.Configurar(e.Configuracao());
  // A second controller on the same store, pointed at a port where nothing listens.
  Controlador semServico(e.Dependencias(), OpcoesDoControlador{"https://127.0.0.1:1/api/",
                                                               std::nullopt, std::nullopt});
  semServico.Consulta().AbrirSistema();
  semServico.Consulta().VerificarDadosIniciais();
  // Start-up may have raised alerts of its own; dropping them makes sure that the one checked
  // below comes from the tick.
  e.console.alertas.clear();
  semServico.Consulta().ExecutarCiclo();
  ASSERT_FALSE(e.console.alertas.empty());
  EXPECT_EQ(e.console.alertas.back().titulo, "Alerta de Conexão KelmoraPDV");
  EXPECT_TRUE(semServico.Interruptor().Ligado());
}

}  // namespace
}  // namespace kelmora::app
