#include <gtest/gtest.h>

#include "app/road_fixture.h"
#include "cenario_cozinha_bar.h"
#include "harness/private_cupsd.h"
#include "loja_fixture.h"
#include "support/substituir.h"

namespace kelmora::app {
namespace {

using testing::Estrada;
using testing::ImpressoraVirtual;

constexpr const char* kStatusIlegivel =
    "Erro na leitura da Impressora/Porta de comunicação. Verifique!";

// The printed mark of a row of COMANDAPRODUTO, PEDIDOPRODUTO or PEDIDO.
int Marca(Estrada& e, const std::string& tabela, const std::string& coluna, int codigo) {
  store::ComandoSql q = e.Controlador().Estado().banco.Preparar(
      "select coalesce(IMPRESSO,0) as I from " + tabela + " where " + coluna + "=:C");
  q.Vincular("C", store::FieldValue(std::int64_t{codigo}));
  store::RecordSet r = q.Abrir();
  r.Primeiro();
  return r.Vazio() ? -1 : r.Inteiro("I");
}

enum class Papel { Cozinha, Recibo };

struct FalhaDeImpressora {
  const char* nome;
  Papel papel;
  const char* comando;  // the state, on the printer's control channel
  bool imprime;         // the job still goes out (the status read only complains)
  // The start of the alert's and the summary's "Erro : " text; "|" between the starts a fault
  // may show, as the moment it strikes decides.
  const char* erro;
  const char* status;  // their "Status : " text; null when it depends on that moment as well
};

void PrintTo(const FalhaDeImpressora& f, std::ostream* os) {
  *os << f.nome;
}

class ImpressoraComDefeito : public ::testing::TestWithParam<FalhaDeImpressora> {};

// Kitchen-ticket faults of the off line, paper, cover and refusing kinds are in the road test;
// these are the rest, and every fault of the receipt printer. The tickets are ordinary ones: a
// printer that resets the connection after its network stack took a whole ticket has not printed
// it either.
TEST_P(ImpressoraComDefeito, AlertsLogsMarksNothingKeepsPollingAndPrintsOnceWhenFixed) {
  const FalhaDeImpressora& f = GetParam();
  Estrada e([&](const Estrada& estrada) { return testing::CenarioCozinhaEBar(estrada); });
  e.Configurar(e.Configuracao(false, 1));
  ImpressoraVirtual& defeituosa = f.papel == Papel::Cozinha ? e.cozinha : e.recibos;
  ASSERT_EQ(defeituosa.Comando(std::string("estado ") + f.comando).rfind("ok", 0), 0u);

  const bool cozinha = f.papel == Papel::Cozinha;
  const std::string porta = defeituosa.PortaTcp();
  const std::string todosOsErros = testing::Substituir(
      f.erro, {{"{ONDE}", "impressora de rede 127.0.0.1:" + std::to_string(defeituosa.Porta())}});
  const std::string cabecalhoDoResumo =
      cozinha
          ? "Comanda : 7 Verificar Impressora : " + porta + " Modelo : Epson Erro : "
          : "Recibo Pedido : 500 Verificar Impressora LOCAL : " + porta + " Modelo : Elgin Erro : ";
  // The error this fault showed: the first summary of the printer that starts with one of the
  // expected starts.
  std::string erro;
  auto resumoDaFalha = [&]() -> std::string {
    for (const std::string& m : e.log.Mensagens("LocalImpressao")) {
      if (m.rfind(cabecalhoDoResumo, 0) != 0) continue;
      for (std::size_t inicio = 0; inicio <= todosOsErros.size();) {
        std::size_t fim = todosOsErros.find('|', inicio);
        if (fim == std::string::npos) fim = todosOsErros.size();
        const std::string alternativa = todosOsErros.substr(inicio, fim - inicio);
        if (m.compare(cabecalhoDoResumo.size(), alternativa.size(), alternativa) == 0) {
          erro = alternativa;
          return m;
        }
        inicio = fim + 1;
      }
    }
    return {};
  };
  auto marcaDaFalha = [&] {
    return cozinha ? Marca(e, "COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11)
                   : Marca(e, "PEDIDO", "CODIGOPEDIDO", 500);
  };

  // Two ticks with the fault: one alert each, nothing of that printer marked or confirmed,
  // the other printers' work done, polling on.
  for (int tick = 1; tick <= (f.imprime ? 1 : 2); ++tick) {
    e.Controlador().Consulta().ExecutarCiclo();
    EXPECT_TRUE(e.Controlador().Interruptor().Ligado());
  }
  const std::string resumo = resumoDaFalha();
  ASSERT_FALSE(resumo.empty()) << ::testing::PrintToString(e.log.Mensagens("LocalImpressao"));
  const std::string status =
      f.status != nullptr ? f.status : resumo.substr(resumo.rfind(" Status : ") + 10);
  if (f.status == nullptr) {
    EXPECT_TRUE(status.empty() || status == kStatusIlegivel) << resumo;
  }
  const std::string fimDoResumo = " Status : " + status;
  EXPECT_EQ(resumo.substr(resumo.size() - fimDoResumo.size()), fimDoResumo) << resumo;
  const std::string inicioDoAlerta =
      cozinha ? "Comanda : 7\r\nImpressora : " + porta + "\r\nModelo : Epson\r\nErro : " + erro
              : "Recibo Pedido : 500\r\nImpressora LOCAL : " + porta +
                    "\r\nModelo : Elgin\r\nErro : " + erro;
  const std::string fimDoAlerta =
      "\r\nStatus : " + status + "\r\nTickets aguardando: 1\r\nÚltima tentativa: ";
  EXPECT_NE(std::find_if(e.console.linhasLog.begin(), e.console.linhasLog.end(),
                         [&](const std::string& l) { return l.find(resumo) != std::string::npos; }),
            e.console.linhasLog.end());
  EXPECT_EQ(e.Confirmados("itensPedidoConfirmados"), (std::vector<int>{501}));
  if (cozinha) {
    EXPECT_EQ(Marca(e, "PEDIDO", "CODIGOPEDIDO", 500), 1);
  }

  if (f.imprime) {
    // A printer that does not answer its status queries still prints: no alert, marked once.
    EXPECT_TRUE(e.console.alertas.empty());
    EXPECT_EQ(marcaDaFalha(), 1);
    EXPECT_EQ(Estrada::Trabalhos(defeituosa), 1);
    EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
    return;
  }
  ASSERT_EQ(e.console.alertas.size(), 2u)
      << ::testing::PrintToString(e.log.Mensagens("LocalImpressao"));
  for (const auto& alerta : e.console.alertas) {
    EXPECT_EQ(alerta.titulo,
              cozinha ? "Alerta Impressão KelmoraPDV" : "Alerta Impressão Recibo KelmoraPDV");
    EXPECT_EQ(std::count(alerta.texto.begin(), alerta.texto.end(), '\n'), 6) << alerta.texto;
  }
  // A printer switched off in the middle refuses the second tick's connection; the others
  // say the same both times.
  const auto& primeiro = e.console.alertas[0].texto;
  EXPECT_EQ(primeiro.rfind(inicioDoAlerta, 0), 0u) << primeiro;
  EXPECT_NE(primeiro.find(fimDoAlerta), std::string::npos) << primeiro;
  const std::string cabecalho = inicioDoAlerta.substr(0, inicioDoAlerta.find("\r\nErro : "));
  EXPECT_EQ(e.console.alertas[1].texto.rfind(cabecalho, 0), 0u) << e.console.alertas[1].texto;
  EXPECT_EQ(marcaDaFalha(), 0);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"),
            cozinha ? std::vector<int>{} : std::vector<int>{11});
  // A printer switched off in the middle keeps what it got before; nothing else came out.
  const int cortados = Estrada::Trabalhos(defeituosa);
  EXPECT_LE(cortados, std::string(f.comando).rfind("queda", 0) == 0 ? 1 : 0);

  ASSERT_EQ(defeituosa.Comando("estado online").rfind("ok", 0), 0u);
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(defeituosa), cortados + 1);
  EXPECT_EQ(marcaDaFalha(), 1);
  const std::string recuperado = defeituosa.Trabalho(cortados + 1);
  EXPECT_NE(recuperado.find(cozinha ? "Pizza" : "CODIGO DO PEDIDO : 500"), std::string::npos)
      << recuperado;
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados"), (std::vector<int>{11}));
  e.Controlador().Consulta().ExecutarCiclo();
  EXPECT_EQ(Estrada::Trabalhos(defeituosa), cortados + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Matriz, ImpressoraComDefeito,
    ::testing::Values(
        FalhaDeImpressora{"CozinhaCaiNoMeio", Papel::Cozinha, "queda 100", false,
                          "A {ONDE} interrompeu o trabalho: ", ""},
        // Its address answers nothing: one connection deadline per tick.
        FalhaDeImpressora{"CozinhaApagada", Papel::Cozinha, "desligada", false,
                          "{ONDE}: tempo esgotado", ""},
        // A print server whose printer is gone: it takes the connection and resets it, before
        // the connection is seen as made or after.
        FalhaDeImpressora{"CozinhaServidorSemImpressora", Papel::Cozinha, "derrubando", false,
                          "A {ONDE} interrompeu o trabalho: |{ONDE}: conexão interrompida",
                          nullptr},
        FalhaDeImpressora{"CozinhaEmErro", Papel::Cozinha, "erro", false, "Impressora em Erro",
                          kStatusIlegivel},
        FalhaDeImpressora{"CozinhaSemResposta", Papel::Cozinha, "sem-resposta", true, "",
                          kStatusIlegivel},
        FalhaDeImpressora{"ReciboRecusando", Papel::Recibo, "recusando", false,
                          "{ONDE}: conexão recusada (Connection refused)", ""},
        FalhaDeImpressora{"ReciboCaiNoMeio", Papel::Recibo, "queda 100", false,
                          "A {ONDE} interrompeu o trabalho: ", ""},
        FalhaDeImpressora{"ReciboSemResposta", Papel::Recibo, "sem-resposta", true, "",
                          kStatusIlegivel},
        FalhaDeImpressora{"ReciboSemPapel", Papel::Recibo, "sem-papel", false,
                          "Impressora Sem Papel", kStatusIlegivel},
        FalhaDeImpressora{"ReciboTampaAberta", Papel::Recibo, "tampa-aberta", false,
                          "Impressora com Tampa Aberta", kStatusIlegivel},
        FalhaDeImpressora{"ReciboDesligada", Papel::Recibo, "offline", false,
                          "Impressora Desligada", kStatusIlegivel},
        // The Elgin status byte has no error bit: a printer in error reads as off line.
        FalhaDeImpressora{"ReciboEmErro", Papel::Recibo, "erro", false, "Impressora Desligada",
                          kStatusIlegivel}),
    [](const auto& p) { return std::string(p.param.nome); });

// A slow printer (an impact kitchen printer still busy, one with a small input) that needs far
// more than the device time-out to take a large ticket: the job waits as long as the printer
// keeps taking bytes, so the ticket prints once and is confirmed once, however many ticks pass.
TEST(ImpressoraLenta, ALargeTicketPrintsOnceAndIsConfirmedOnceOverThreeTicks) {
  Estrada e([](const Estrada& estrada) {
    api::JsonValue itens = api::JsonValue::Lista();
    for (int i = 1; i <= 60; ++i) {
      api::JsonValue item = *api::LerJson(
          R"({"Quantidade": 1, "Observacao": "bem passado, sem cebola, molho a parte, )"
          R"(talheres extras e guardanapos"})");
      item.Adicionar("CodigoComandaProduto", api::JsonValue::Numero(std::to_string(100 + i)));
      item.Adicionar("Nome",
                     api::JsonValue::Texto("Prato executivo da casa numero " + std::to_string(i)));
      item.Adicionar("Grupo", testing::Grupo(1, "Cozinha", estrada.cozinha.PortaTcp(), "Epson"));
      itens.Adicionar(std::move(item));
    }
    api::JsonValue comanda = *api::LerJson(R"({"CodigoComanda": 1, "Numero": 7})");
    comanda.Adicionar("ListaComandaProduto", std::move(itens));
    api::JsonValue comandas = api::JsonValue::Lista();
    comandas.Adicionar(std::move(comanda));
    api::JsonValue cenario = testing::CenarioBasico();
    cenario.Definir("comandas", std::move(comandas));
    return cenario;
  });
  e.Configurar(e.Configuracao(true));
  ASSERT_EQ(e.cozinha.Comando("estado lenta 1500").rfind("ok", 0), 0u);
  e->LimparRequisicoes();
  for (int tick = 0; tick < 3; ++tick)
    e.Controlador().Consulta().ExecutarCiclo();

  EXPECT_TRUE(e.console.alertas.empty()) << e.console.alertas[0].texto;
  EXPECT_EQ(Estrada::Trabalhos(e.cozinha), 1);
  const std::string info = e.cozinha.Comando("info");
  const long bytes = std::stol(info.substr(info.find(" bytes=") + 7));
  // Over 8 KB: more than five seconds of this printer, and the device time-out is three.
  EXPECT_GT(bytes, 8192) << info;
  EXPECT_NE(e.cozinha.Trabalho(1).find("Prato executivo da casa numero 60"), std::string::npos);
  int relatos = 0;
  for (const auto& r : e->Requisicoes()) {
    if (r.caminho == "comanda/integrar") ++relatos;
  }
  EXPECT_EQ(relatos, 1);
  EXPECT_EQ(e.Confirmados("itensComandaConfirmados").size(), 60u);
  EXPECT_EQ(Marca(e, "COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 160), 1);
}

// A spooler queue that is not installed, for a group's printer and for the receipts, run by
// the program itself against a scheduler of the test's own: an alert per ticket and tick,
// nothing marked, and both print once the queues exist.
TEST(FilaDoSpooler, MissingQueuesAlertAtEveryTickAndPrintOnceInstalled) {
  testing::Loja loja;
  testing::CupsdPrivado cupsd(loja.dir.Caminho() / "cups");
  loja.sim->Estado().AdicionarComandas(*api::LerJson(R"([{"CodigoComanda": 1, "Numero": 7,
    "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
      "Grupo": {"CodigoProdutoGrupo": 1, "Nome": "Cozinha",
                "ImpressoraGrupo": {"Caminho": "RAW:Cozinha", "Modelo": "Epson"}}}]}])"));
  loja.sim->Estado().AdicionarPedidos(
      *api::LerJson(R"([{"CodigoPedido": 500,
    "RetirarLocal": true, "ValorTotal": 12, "Pessoa": {"Nome": "Bruno"},
    "ListaProduto": [{"CodigoPedidoProduto": 501, "Quantidade": 1, "Total": 12,
      "Produto": {"Nome": "Guaraná", "Grupo": )" +
                    api::EscreverJson(testing::Grupo(2, "Bar", loja.bar.PortaTcp(), "Bematech")) +
                    "}}]}]"),
      "ACEITO");
  const auto configurado = loja.Configurar({"--impressora", "RAW:Recibos"});
  ASSERT_EQ(configurado.status, 0) << configurado.saida;

  const auto comFalha = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(comFalha.status, 0) << comFalha.saida;
  auto vezes = [&](const std::string& trecho) {
    int n = 0;
    for (std::size_t p = 0; (p = comFalha.saida.find(trecho, p)) != std::string::npos; ++p)
      ++n;
    return n;
  };
  EXPECT_EQ(vezes("[ALERTA] Alerta Impressão KelmoraPDV\n    Comanda : 7\n"
                  "    Impressora : RAW:Cozinha\n    Modelo : Epson\n"
                  "    Erro : Impressora não encontrada [Cozinha]\n    Status : \n"),
            2)
      << comFalha.saida;
  EXPECT_EQ(vezes("[ALERTA] Alerta Impressão Recibo KelmoraPDV\n    Recibo Pedido : 500\n"
                  "    Impressora LOCAL : RAW:Recibos\n    Modelo : Elgin\n"
                  "    Erro : Impressora não encontrada [Recibos]\n    Status : \n"),
            2)
      << comFalha.saida;
  const std::string log = loja.LogDeAtividades();
  EXPECT_NE(log.find("FPrincipalCI.LocalImpressao - Comanda : 7 Verificar Impressora : "
                     "RAW:Cozinha Modelo : Epson Erro : Impressora n\xE3o encontrada [Cozinha] "
                     "Status : \r\n"),
            std::string::npos);
  EXPECT_NE(log.find("FPrincipalCI.LocalImpressao - Recibo Pedido : 500 Verificar Impressora "
                     "LOCAL : RAW:Recibos Modelo : Elgin Erro : Impressora n\xE3o encontrada "
                     "[Recibos] Status : \r\n"),
            std::string::npos);
  EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 0);
  EXPECT_EQ(loja.Marca("PEDIDO", "CODIGOPEDIDO", 500), 0);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{});
  // The order's kitchen ticket went out on the bar all the same, once.
  EXPECT_EQ(loja.Codigos("itensPedidoConfirmados"), std::set<int>{501});
  EXPECT_EQ(Estrada::Trabalhos(loja.bar), 1);

  cupsd.CriarFilaRaw("Cozinha", "socket://127.0.0.1:" + std::to_string(loja.cozinha.Porta()));
  cupsd.CriarFilaRaw("Recibos", "socket://127.0.0.1:" + std::to_string(loja.recibos.Porta()));
  const auto recuperado = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(recuperado.status, 0) << recuperado.saida;
  EXPECT_EQ(recuperado.saida.find("[ALERTA]"), std::string::npos) << recuperado.saida;
  ASSERT_EQ(loja.cozinha.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  ASSERT_EQ(loja.recibos.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_NE(loja.cozinha.Trabalho(1).find("Pizza"), std::string::npos);
  EXPECT_NE(loja.recibos.Trabalho(1).find("CODIGO DO PEDIDO : 500"), std::string::npos);
  EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 1);
  EXPECT_EQ(loja.Marca("PEDIDO", "CODIGOPEDIDO", 500), 1);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{11});
  // Printed once: the second tick found nothing left.
  EXPECT_EQ(Estrada::Trabalhos(loja.cozinha), 1);
  EXPECT_EQ(Estrada::Trabalhos(loja.recibos), 1);
  EXPECT_EQ(Estrada::Trabalhos(loja.bar), 1);
}

}  // namespace
}  // namespace kelmora::app

namespace kelmora::app {
namespace {

// A spooler queue that is stopped (CUPS stops a queue after a backend error; a Windows queue is
// paused or offline): the ticket fails with the queue's state instead of waiting in it unseen,
// nothing is handed to the queue, and it prints once the queue runs again.
TEST(FilaDoSpooler, AStoppedQueueFailsTheTicketNamingItsStateUntilItRunsAgain) {
  testing::Loja loja;
  testing::CupsdPrivado cupsd(loja.dir.Caminho() / "cups");
  cupsd.CriarFilaRaw("Cozinha", "socket://127.0.0.1:" + std::to_string(loja.cozinha.Porta()));
  cupsd.PararFila("Cozinha", "sem papel");
  loja.sim->Estado().AdicionarComandas(*api::LerJson(R"([{"CodigoComanda": 1, "Numero": 7,
    "ListaComandaProduto": [{"CodigoComandaProduto": 11, "Nome": "Pizza", "Quantidade": 1,
      "Grupo": {"CodigoProdutoGrupo": 1, "Nome": "Cozinha",
                "ImpressoraGrupo": {"Caminho": "RAW:Cozinha", "Modelo": "Epson"}}}]}])"));
  const auto configurado = loja.Configurar({"--via", "0"});
  ASSERT_EQ(configurado.status, 0) << configurado.saida;

  const auto parada = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(parada.status, 0) << parada.saida;
  const std::string alerta =
      "[ALERTA] Alerta Impressão KelmoraPDV\n    Comanda : 7\n    Impressora : RAW:Cozinha\n"
      "    Modelo : Epson\n    Erro : Não foi possível imprimir: a fila Cozinha está parada "
      "(sem papel)\n";
  int vezes = 0;
  for (std::size_t p = 0; (p = parada.saida.find(alerta, p)) != std::string::npos; ++p)
    ++vezes;
  EXPECT_EQ(vezes, 2) << parada.saida;
  EXPECT_EQ(cupsd.Trabalhos("Cozinha"), 0);
  EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 0);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{});

  cupsd.RetomarFila("Cozinha");
  const auto retomada = testing::Executar(loja.Headless({"--ticks", "2", "--intervalo", "1"}));
  ASSERT_EQ(retomada.status, 0) << retomada.saida;
  EXPECT_EQ(retomada.saida.find("[ALERTA]"), std::string::npos) << retomada.saida;
  ASSERT_EQ(loja.cozinha.Aguardar("trabalhos", 1).rfind("ok", 0), 0u);
  EXPECT_NE(loja.cozinha.Trabalho(1).find("Pizza"), std::string::npos);
  EXPECT_EQ(loja.Marca("COMANDAPRODUTO", "CODIGOCOMANDAPRODUTO", 11), 1);
  EXPECT_EQ(loja.Codigos("itensComandaConfirmados"), std::set<int>{11});
  EXPECT_EQ(Estrada::Trabalhos(loja.cozinha), 1);
}

}  // namespace
}  // namespace kelmora::app
