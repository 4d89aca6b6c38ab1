#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/road_fixture.h"
#include "cenario_cozinha_bar.h"
#include "loja_fixture.h"
#include "platform/clock.h"
#include "support/substituir.h"

namespace kelmora::app {
namespace {

using testing::Estrada;

constexpr const char* kConselho =
    "Atenção!\r\nPor favor verifique sua internet, esta apresentando problema conexão.\r\n";

bool TemLinha(const std::vector<std::string>& linhas, const std::string& trecho) {
  return std::any_of(linhas.begin(), linhas.end(),
                     [&](const std::string& l) { return l.find(trecho) != std::string::npos; });
}

// Over the answer size limit.
std::string RespostaEnorme() {
  return "{\"ListaComandas\": [], \"lixo\": \"" + std::string((65u << 20), 'x') + "\"}";
}

// Far deeper than any answer of the service.
std::string RespostaAninhada(const char* lista) {
  constexpr std::size_t kNiveis = 100000;
  return "{\"" + std::string(lista) + "\": " + std::string(kNiveis, '[') +
         std::string(kNiveis, ']') + "}";
}

struct FalhaDeResposta {
  const char* nome;
  const char* caminho;  // below /api/
  int status;
  std::string (*corpo)();
  bool derrubar;
  const char* passo;     // BuscarDadosComanda or BuscarDadosPedidos
  bool excecao;          // a failure of the download: logged after "Except : "
  const char* mensagem;  // the start of the message that reaches the log (screen and alert);
                         // {URL} stands for the service's base address
};

void PrintTo(const FalhaDeResposta& f, std::ostream* os) {
  *os << f.nome;
}

class RespostaComFalha : public ::testing::TestWithParam<FalhaDeResposta> {};

// Error status, malformed JSON and refused login on the comanda list are in the road test.
TEST_P(RespostaComFalha, ReportedPrintsNothingOfThatListKeepsPollingAndRecovers) {
  const FalhaDeResposta& f = GetParam();
  Estrada e(testing::CenarioCozinhaEBar);
  e.Configurar(e.Configuracao());
  simulador::Falha falha;
  falha.caminho = f.caminho;
  falha.status = f.status;
  if (f.corpo != nullptr) falha.corpo = f.corpo();
  falha.derrubar = f.derrubar;
  e->AdicionarFalha(std::move(falha));
  e.Controlador().Consulta().ExecutarCiclo();

  const bool comandas = std::string(f.passo) == "BuscarDadosComanda";
  const std::string mensagem = testing::Substituir(f.mensagem, {{"{URL}", e->UrlBase()}});
  const auto mensagens = e.log.Mensagens(f.passo);
  EXPECT_TRUE(TemLinha(mensagens, (f.excecao ? "Except : " : "Retorno : ") + mensagem))
      << ::testing::PrintToString(mensagens);
  // Whatever failed, the operator is told on screen and in the connection alert.
  EXPECT_TRUE(TemLinha(e.console.linhasLog, std::string(f.passo) + " - ERRO : " + mensagem))
      << ::testing::PrintToString(e.console.linhasLog);
  ASSERT_EQ(e.console.alertas.size(), 1u);
  EXPECT_EQ(e.console.alertas[0].titulo, "Alerta de Conexão KelmoraPDV");
  const std::string texto = std::string(kConselho) + "Mensagem original : " + mensagem;
  EXPECT_EQ(e.console.alertas[0].texto.rfind(texto, 0), 0u) << e.console.alertas[0].texto;
  // The other list printed; this one printed, marked and confirmed nothing.
  EXPECT_EQ(Estrada::Trabalhos(comandas ? e.bar : e.cozinha), 1);
  EXPECT_EQ(Estrada::Trabalhos(comandas ? e.cozinha : e.bar), 0);
  EXPECT_EQ(e.Confirmados(comandas ? "itensComandaConfirmados" : "itensPedidoConfirmados"),
            std::vector<int>{});
  EXPECT_TRUE(e.Controlador().Interruptor().Ligado());

  e->LimparFalhas();
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501}));
}

INSTANTIATE_TEST_SUITE_P(
    Matriz, RespostaComFalha,
    ::testing::Values(
        FalhaDeResposta{"PedidosComErro", "pedido/integracao", 503,
                        [] { return std::string("{}"); }, false, "BuscarDadosPedidos", false,
                        "HTTP/1.1 503 Service Unavailable"},
        FalhaDeResposta{"PedidosJsonMalformado", "pedido/integracao", 200,
                        [] { return std::string("{\"ListaPedidos\": ["); }, false,
                        "BuscarDadosPedidos", true,
                        "Sem resposta do serviço para pedido/integracao/ACEITO"},
        FalhaDeResposta{"ComandasConexaoDerrubada", "comanda/listar", 0, nullptr, true,
                        "BuscarDadosComanda", false,
                        "GET {URL}comanda/listar/integracao: Transferred a partial file"},
        FalhaDeResposta{"ComandasRespostaEnorme", "comanda/listar", 200, RespostaEnorme, false,
                        "BuscarDadosComanda", false,
                        "GET {URL}comanda/listar/integracao: Resposta maior que o limite de 64 MB"},
        FalhaDeResposta{"ComandasRespostaAninhada", "comanda/listar", 200,
                        [] { return RespostaAninhada("ListaComandas"); }, false,
                        "BuscarDadosComanda", true,
                        "Sem resposta do serviço para comanda/listar/integracao"},
        FalhaDeResposta{"PedidosRespostaAninhada", "pedido/integracao", 200,
                        [] { return RespostaAninhada("ListaPedidos"); }, false,
                        "BuscarDadosPedidos", true,
                        "Sem resposta do serviço para pedido/integracao/ACEITO"}),
    [](const auto& p) { return std::string(p.param.nome); });

struct FalhaDeEndereco {
  const char* nome;
  const char* url;
  const char* mensagem;  // after "GET <url><path>: " when `comCaminho`
  bool comCaminho;
};

void PrintTo(const FalhaDeEndereco& f, std::ostream* os) {
  *os << f.nome;
}

class EnderecoComFalha : public ::testing::TestWithParam<FalhaDeEndereco> {};

// A second controller on the same store, pointed at an address that does not answer; then the
// first, pointed at the service, prints what waited.
TEST_P(EnderecoComFalha, BothListsReportItNothingPrintsPollingGoesOnAndTheServicePrintsAll) {
  const FalhaDeEndereco& f = GetParam();
  Estrada e(testing::CenarioCozinhaEBar);
  e.Configurar(e.Configuracao());
  std::ofstream(Implantacao::Caminho(e.raiz)) << R"({"tempoConexaoMs": 3000})";
  // The real clock, under which the stored communication code is still valid: the lists are
  // asked for without a new login.
  platform::SystemClock relogio;
  Controlador semServico(e.Dependencias(relogio),
                         OpcoesDoControlador{f.url, std::nullopt, std::nullopt});
  semServico.Consulta().AbrirSistema();
  semServico.Consulta().VerificarDadosIniciais();
  e.console = {};
  e.log.linhas.clear();
  semServico.Consulta().ExecutarCiclo();

  for (const auto& [passo, caminho] :
       {std::pair{"BuscarDadosComanda", "comanda/listar/integracao"},
        std::pair{"BuscarDadosPedidos", "pedido/integracao/ACEITO"}}) {
    const std::string mensagem = f.comCaminho
                                     ? std::string("GET ") + f.url + caminho + ": " + f.mensagem
                                     : std::string(f.mensagem);
    EXPECT_TRUE(TemLinha(e.log.Mensagens(passo), "Retorno : " + mensagem))
        << ::testing::PrintToString(e.log.Mensagens(passo));
    EXPECT_TRUE(TemLinha(e.console.linhasLog, std::string(passo) + " - ERRO : " + mensagem))
        << ::testing::PrintToString(e.console.linhasLog);
    const std::string texto = std::string(kConselho) + "Mensagem original : " + mensagem;
    EXPECT_TRUE(std::any_of(e.console.alertas.begin(), e.console.alertas.end(), [&](const auto& a) {
      return a.titulo == "Alerta de Conexão KelmoraPDV" && a.texto.rfind(texto, 0) == 0;
    })) << texto;
  }
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha) + Estrada::Trabalhos(e.bar), 0);
  EXPECT_TRUE(semServico.Interruptor().Ligado());

  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  EXPECT_EQ(Estrada::Trabalhos(e.bar), 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501}));
}

INSTANTIATE_TEST_SUITE_P(
    Matriz, EnderecoComFalha,
    ::testing::Values(
        // A label longer than DNS allows, under the reserved top-level name: the resolver
        // refuses it at once, without asking a name server, so no network is needed.
        FalhaDeEndereco{
            "NomeNaoResolve",
            "https://servico-de-pedidos-e-de-comandas-do-restaurante-kelmora-pdv-de-teste"
            ".invalid/api/",
            "Ocorreu queda de conexão", false},
        FalhaDeEndereco{"ConexaoRecusada", "https://127.0.0.1:1/api/", "Couldn't connect to server",
                        true}),
    [](const auto& p) { return std::string(p.param.nome); });

// A report or an acceptance that fails after a ticket or receipt went out: refused, dropped,
// or never answered. While it lasts the operator is alerted; once it clears, every printed
// item ends confirmed and every order accepted, and nothing is printed a second time.
struct FalhaDepoisDaImpressao {
  const char* nome;
  const char* caminho;  // the request that fails, below /api/
  int status;           // 0: the real answer (delayed or dropped)
  bool derrubar;
  int atrasoMs;
};

void PrintTo(const FalhaDepoisDaImpressao& f, std::ostream* os) {
  *os << f.nome;
}

class PedidoDepoisDaImpressao : public ::testing::TestWithParam<FalhaDepoisDaImpressao> {};

TEST_P(PedidoDepoisDaImpressao, AlertsThenEndsConfirmedAndAcceptedWithNothingPrintedTwice) {
  const FalhaDepoisDaImpressao& f = GetParam();
  Estrada e(testing::CenarioCozinhaEBar);
  // A short total time-out, so that an answer that never comes ends the wait quickly.
  std::filesystem::create_directories(e.raiz.PastaPrograma());
  std::ofstream(e.raiz.PastaPrograma() / "Implantacao.json") << R"({"tempoTotalMs": 1500})";
  e->Estado().AdicionarPedidos(
      *api::LerJson(R"([{"CodigoPedido": 600, "Pessoa": {"Nome": "Ana"},
    "ListaProduto": [{"CodigoPedidoProduto": 601, "Quantidade": 1, "Total": 9,
      "Produto": {"Nome": "Suco", "Grupo": )" +
                    api::EscreverJson(testing::Grupo(2, "Bar", e.bar.PortaTcp(), "Bematech")) +
                    "}}]}]"),
      "AGUARDANDO");
  e.Configurar(e.Configuracao(false, 1, true));
  simulador::Falha falha;
  falha.caminho = f.caminho;
  falha.status = f.status;
  falha.corpo = R"({"success": false, "message": "recusado"})";
  falha.derrubar = f.derrubar;
  falha.atrasoMs = f.atrasoMs;
  e->AdicionarFalha(falha);
  e.Controlador().Consulta().ExecutarCiclo();

  const std::vector<int> trabalhos = {Estrada::Trabalhos(e.cozinha), Estrada::Trabalhos(e.bar),
                                      Estrada::Trabalhos(e.recibos)};
  EXPECT_EQ(trabalhos, (std::vector<int>{1, 2, 2}));
  ASSERT_FALSE(e.console.alertas.empty());
  EXPECT_EQ(e.console.alertas.front().titulo, "Alerta de Conexão KelmoraPDV");
  EXPECT_TRUE(e.Controlador().Interruptor().Ligado());

  e->LimparFalhas();
  e.Controlador().Consulta().ExecutarCiclo();
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501, 601}));
  EXPECT_EQ(e.Confirmados("pedidosAceitos"), (std::vector<int>{600}));
  EXPECT_EQ((std::vector<int>{Estrada::Trabalhos(e.cozinha), Estrada::Trabalhos(e.bar),
                              Estrada::Trabalhos(e.recibos)}),
            trabalhos);
}

INSTANTIATE_TEST_SUITE_P(
    Matriz, PedidoDepoisDaImpressao,
    ::testing::Values(
        FalhaDepoisDaImpressao{"ItensDeComandaRecusados", "comanda/integrar", 500, false, 0},
        FalhaDepoisDaImpressao{"ItensDeComandaDerrubados", "comanda/integrar", 0, true, 0},
        FalhaDepoisDaImpressao{"ItensDeComandaSemResposta", "comanda/integrar", 0, false, 4000},
        FalhaDepoisDaImpressao{"ItensDePedidoRecusados", "pedido/integrar", 500, false, 0},
        FalhaDepoisDaImpressao{"ItensDePedidoDerrubados", "pedido/integrar", 0, true, 0},
        FalhaDepoisDaImpressao{"ItensDePedidoSemResposta", "pedido/integrar", 0, false, 4000},
        FalhaDepoisDaImpressao{"AceiteRecusado", "pedido/aceitar", 500, false, 0},
        FalhaDepoisDaImpressao{"AceiteDerrubado", "pedido/aceitar", 0, true, 0},
        FalhaDepoisDaImpressao{"AceiteSemResposta", "pedido/aceitar", 0, false, 4000}),
    [](const auto& p) { return std::string(p.param.nome); });

// An answer that never comes, with the program itself: the deployment settings' total
// request time-out ends the wait, the alert carries it, the order half of the tick goes on,
// and the next ticks poll again and print once the service answers.
TEST(ServicoSemResposta, TimesOutAlertsAtEveryTickAndPrintsOnceItAnswers) {
  testing::Loja loja;
  loja.sim->Estado().AdicionarComandas(*api::LerJson(
      R"([{"CodigoComanda": 1, "Numero": 7,
    "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
      "Grupo": )" +
      api::EscreverJson(testing::Grupo(1, "Cozinha", loja.cozinha.PortaTcp(), "Epson")) + "}]}]"));
  loja.sim->Estado().AdicionarPedidos(
      *api::LerJson(R"([{"CodigoPedido": 500, "RetirarLocal": true, "Pessoa": {"Nome": "Bruno"},
    "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
      "Produto": {"Nome": "Guaraná", "Grupo": )" +
                    api::EscreverJson(testing::Grupo(2, "Bar", loja.bar.PortaTcp(), "Bematech")) +
                    "}}]}]"),
      "ACEITO");
  const auto configurado = loja.Configurar({"--via", "0"});
  ASSERT_EQ(configurado.status, 0) << configurado.saida;
  loja.Implantacao(R"({"tempoTotalMs": 3000})");
  simulador::Falha falha;
  falha.caminho = "comanda/listar";
  falha.atrasoMs = 8000;
  loja.sim->AdicionarFalha(falha);

  const auto comFalha = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(comFalha.status, 0) << comFalha.saida;
  const std::string mensagem =
      "GET " + loja.sim->UrlBase() + "comanda/listar/integracao: Timeout was reached";
  const std::string alerta =
      "[ALERTA] Alerta de Conexão KelmoraPDV\n    Atenção!\n    Por favor verifique sua "
      "internet, esta apresentando problema conexão.\n    Mensagem original : " +
      mensagem;
  int alertas = 0;
  for (std::size_t p = 0; (p = comFalha.saida.find(alerta, p)) != std::string::npos; ++p)
    ++alertas;
  EXPECT_EQ(alertas, 2) << comFalha.saida;
  EXPECT_NE(comFalha.saida.find(" : BuscarDadosComanda - ERRO : " + mensagem), std::string::npos);
  EXPECT_NE(loja.LogDeAtividades().find("FPrincipalCI.BuscarDadosComanda - Retorno : " + mensagem),
            std::string::npos);
  EXPECT_EQ(Estrada::Trabalhos(loja.cozinha), 0);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{});
  EXPECT_EQ(Estrada::Trabalhos(loja.bar), 1);
  EXPECT_EQ(loja.Codigos("itensPedidoConfirmados"), std::set<int>{501});

  loja.sim->LimparFalhas();
  const auto recuperado = testing::Executar(loja.Headless({"--ticks", "1", "--intervalo", "1"}));
  ASSERT_EQ(recuperado.status, 0) << recuperado.saida;
  EXPECT_EQ(recuperado.saida.find("[ALERTA]"), std::string::npos) << recuperado.saida;
  EXPECT_EQ(loja.cozinha.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{11});
  EXPECT_EQ(Estrada::Trabalhos(loja.bar), 1);
}

}  // namespace
}  // namespace kelmora::app
