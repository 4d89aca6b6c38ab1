// What follows a ticket or receipt that went out when the service or the local database fails
// right after: nothing printed twice, everything reported and accepted in the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "dispatch/ciclo_de_impressao.h"
#include "dispatch/imprimir_recibo_pedido.h"
#include "loja_em_memoria.h"
#include "platform/spooler_com_prazo.h"

namespace kelmora::dispatch {
namespace {

using testing::LojaEmMemoria;

class FalhaDepoisDaImpressao : public ::testing::TestWithParam<const TipoDeTicket*> {
 public:
  const TipoDeTicket& Tipo() const { return *GetParam(); }
  CicloDeImpressao Ciclo() { return CicloDeImpressao(loja.ctx, Tipo()); }
  // One polling cycle of the kind, the service still listing `listados` as unconfirmed.
  void NovoCiclo(const std::vector<int>& listados) {
    loja.memoria.NovoCiclo();
    store::RecordSet& baixados = loja.sets.*Tipo().baixados;
    baixados.Esvaziar();
    for (const int codigo : listados) {
      baixados.Anexar();
      if (&Tipo() == &kTicketComanda) {
        baixados.DefinirInteiro("CodigoComanda", 1);
        baixados.DefinirInteiro("Numero", 101);
        baixados.DefinirInteiro("CodigoComandaProduto", codigo);
      } else {
        baixados.DefinirInteiro("CodigoPedido", 1);
        baixados.DefinirInteiro("CodigoPedidoProduto", codigo);
      }
      baixados.Gravar();
    }
    Ciclo().ImprimirTicketsPendentes();
    Ciclo().ReconfirmarImpressos();
  }
  std::size_t Relatos() { return loja.servico.Para(LojaEmMemoria::Relato(Tipo())).size(); }

  // Two tickets whose reports the service refuses (or drops): both printed and marked; at the
  // next cycle, with the service answering again, both reported again and nothing printed.
  void ReportadoDeNovo(bool derrubar) {
    loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
    loja.Item(Tipo(), 1, 12, "Suco", "LPT2");
    const std::string relato = LojaEmMemoria::Relato(Tipo());
    if (derrubar) {
      loja.servico.Derrubar(relato);
    } else {
      loja.servico.Recusar(relato);
    }
    NovoCiclo({11, 12});
    // A lost report stops nothing: both tickets went out and are marked; none is reported
    // twice in the cycle.
    EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 2);
    EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 12}));
    EXPECT_EQ(Relatos(), 2u);

    loja.servico.Religar();
    NovoCiclo({11, 12});
    EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 2);
    const auto relatos = loja.servico.Para(relato);
    ASSERT_GE(relatos.size(), 3u);
    std::string corpos;
    for (std::size_t i = 2; i < relatos.size(); ++i)
      corpos += relatos[i].corpo;
    EXPECT_NE(corpos.find("\"11\""), std::string::npos) << corpos;
    EXPECT_NE(corpos.find("\"12\""), std::string::npos) << corpos;

    // Once the service stops listing them, nothing more is sent.
    const std::size_t antes = Relatos();
    NovoCiclo({});
    EXPECT_EQ(Relatos(), antes);
  }

  LojaEmMemoria loja;
};

TEST_P(FalhaDepoisDaImpressao, AReportRefusedOrLostIsSentAgainAtTheNextCycleWithoutPrinting) {
  ReportadoDeNovo(false);
}

TEST_P(FalhaDepoisDaImpressao, AReportWithoutAnswerIsSentAgainAtTheNextCycleWithoutPrinting) {
  ReportadoDeNovo(true);
}

TEST_P(FalhaDepoisDaImpressao, AnItemConfirmedInThisCycleIsNotReportedAgainInIt) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  NovoCiclo({11});
  EXPECT_EQ(Relatos(), 1u);
  Ciclo().ReconfirmarImpressos();
  EXPECT_EQ(Relatos(), 1u);
}

TEST_P(FalhaDepoisDaImpressao, ATicketTheDatabaseCouldNotMarkIsNeverPrintedAgain) {
  loja.Item(Tipo(), 1, 11, "Pizza", "LPT1");
  loja.Item(Tipo(), 2, 21, "Suco", "LPT2");
  loja.Sql(std::string("CREATE TRIGGER cheio BEFORE UPDATE ON ") + Tipo().tabelaItens +
           " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  NovoCiclo({11, 21});
  // A ticket went out and could not be marked: the operator is told once, no ticket starts
  // after it (the other printer's, already under way on its own lane, may have gone out too,
  // and is remembered the same way), nothing is reported.
  const int impressos = loja.impressoras.TotalDeTrabalhos();
  EXPECT_GE(impressos, 1);
  EXPECT_LE(impressos, 2);
  ASSERT_EQ(loja.console.alertas.size(), 1u);
  EXPECT_EQ(loja.console.alertas[0].titulo, api::kAlertaDoBanco);
  EXPECT_NE(loja.console.alertas[0].texto.find("database or disk is full"), std::string::npos);
  EXPECT_EQ(Relatos(), 0u);

  // Still full: no ticket is printed again, and none starts.
  NovoCiclo({11, 21});
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), impressos);
  EXPECT_EQ(loja.console.alertas.size(), 2u);

  // Room again: the first ticket is marked and reported, the second prints, once each.
  loja.Sql("DROP TRIGGER cheio");
  NovoCiclo({11, 21});
  EXPECT_EQ(loja.impressoras.TotalDeTrabalhos(), 2);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 1u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT2").size(), 1u);
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11, 21}));
  EXPECT_EQ(Relatos(), 2u);
}

// A spooler queue that takes a ticket only after the controller gave up on it (a print server
// slow to answer): the ticket counts as not printed then, and its next try, under the same
// document name, is not sent again once the spooler's late answer came: it is marked and
// confirmed, and the queue got the ticket once.
TEST_P(FalhaDepoisDaImpressao, ATicketTheSpoolerTookLateIsNotSentAgain) {
  struct FilaLenta final : platform::Spooler {
    struct Estado {
      std::mutex mutex;
      std::condition_variable cv;
      bool travada = true;
      std::vector<std::string> documentos;
    };
    explicit FilaLenta(std::shared_ptr<Estado> e) : estado(std::move(e)) {}
    std::vector<std::string> Impressoras() const override { return {"Cozinha"}; }
    std::optional<std::string> ImpressoraPadrao() const override { return std::nullopt; }
    std::optional<platform::ErroSpooler> ImprimirRaw(const std::string&,
                                                     const std::string& documento,
                                                     std::string_view) override {
      std::unique_lock<std::mutex> trava(estado->mutex);
      estado->documentos.push_back(documento);
      estado->cv.wait(trava, [this] { return !estado->travada; });
      return std::nullopt;
    }
    std::shared_ptr<Estado> estado;
  };
  auto fila = std::make_shared<FilaLenta::Estado>();
  const auto spooler = platform::CriarSpoolerComPrazo(
      std::make_unique<FilaLenta>(fila),
      {std::chrono::milliseconds(2000), std::chrono::milliseconds(200)});
  ContextoDeImpressao ctx = loja.ctx;
  ctx.formulario.spooler = spooler.get();
  ctx.formulario.portas = nullptr;
  loja.Item(Tipo(), 1, 11, "Pizza", "RAW:Cozinha");

  CicloDeImpressao(ctx, Tipo()).ImprimirTicketsPendentes();
  EXPECT_TRUE(loja.Impressos(Tipo()).empty());
  ASSERT_EQ(loja.console.alertas.size(), 1u);
  EXPECT_NE(loja.console.alertas[0].texto.find("o spooler não respondeu"), std::string::npos)
      << loja.console.alertas[0].texto;

  {
    const std::lock_guard<std::mutex> trava(fila->mutex);
    fila->travada = false;
    fila->cv.notify_all();
  }
  // Until the late answer is in, the queue is busy and the ticket waits; then it counts as
  // printed without another document.
  for (int ciclo = 0; ciclo < 200 && loja.Impressos(Tipo()).empty(); ++ciclo) {
    loja.memoria.NovoCiclo();
    CicloDeImpressao(ctx, Tipo()).ImprimirTicketsPendentes();
  }
  EXPECT_EQ(loja.Impressos(Tipo()), (std::vector<int>{11}));
  EXPECT_EQ(Relatos(), 1u);
  const std::lock_guard<std::mutex> trava(fila->mutex);
  const std::string ticket = std::string("KelmoraPDV ") +
                             (&Tipo() == &kTicketComanda ? "Comanda 101" : "Pedido 1") + " (11)";
  EXPECT_EQ(std::count(fila->documentos.begin(), fila->documentos.end(), ticket), 1)
      << ::testing::PrintToString(fila->documentos);
}

INSTANTIATE_TEST_SUITE_P(Tipos, FalhaDepoisDaImpressao,
                         ::testing::Values(&kTicketComanda, &kTicketPedido), testing::NomeDoTipo);

// Orders accepted automatically: an acceptance refused or lost is tried again without a new
// receipt, and stops nothing else.
class AceiteTest : public ::testing::Test {
 public:
  AceiteTest() {
    loja.configuracao.EscolherSituacaoPedido(false);
    loja.Item(kTicketPedido, 500, 501, "Calabresa", "LPT1");
    loja.Item(kTicketPedido, 600, 601, "Chope", "LPT2");
  }
  void Ciclo(std::vector<int> aguardando) {
    loja.memoria.NovoCiclo();
    loja.sets.PedidosAguardando = std::move(aguardando);
    BuscarDadosPedidosImpressao(loja.ctx);
  }
  std::vector<std::string> Aceites() {
    std::vector<std::string> caminhos;
    for (const auto& r : loja.servico.Para("pedido/aceitar/"))
      caminhos.push_back(r.caminho);
    return caminhos;
  }

  LojaEmMemoria loja;
};

TEST_F(AceiteTest, ARefusedAcceptanceIsAlertedAndTriedAgainWithoutANewReceipt) {
  loja.configuracao.Via = 1;
  loja.servico.Recusar("pedido/aceitar/600");
  Ciclo({500, 600});
  EXPECT_EQ(Aceites(), (std::vector<std::string>{"pedido/aceitar/600", "pedido/aceitar/500"}));
  ASSERT_EQ(loja.console.alertas.size(), 1u);
  EXPECT_NE(loja.console.alertas[0].texto.find("600"), std::string::npos);
  // Both receipts and both kitchen tickets went out all the same.
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT3").size(), 2u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 1u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT2").size(), 1u);

  // The service still lists 600 as waiting: accepted again, its receipt not printed again.
  loja.servico.Religar();
  Ciclo({600});
  EXPECT_EQ(Aceites().back(), "pedido/aceitar/600");
  EXPECT_EQ(Aceites().size(), 3u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT3").size(), 2u);
  // Listed twice in one cycle (two lists), accepted once.
  Ciclo({600});
  EXPECT_EQ(Aceites().size(), 4u);
}

TEST_F(AceiteTest, WithoutReceiptsOrdersAreAcceptedWithoutWaitingForOne) {
  struct Caso {
    const char* nome;
    int vias;
    const char* impressora;
  };
  for (const Caso& c : {Caso{"no copies", 0, "LPT3"}, Caso{"no receipt printer", 1, ""}}) {
    SCOPED_TRACE(c.nome);
    LojaEmMemoria outra;
    outra.configuracao.EscolherSituacaoPedido(false);
    outra.configuracao.Via = c.vias;
    outra.configuracao.Impressora = c.impressora;
    outra.Item(kTicketPedido, 500, 501, "Calabresa", "LPT1");
    outra.sets.PedidosAguardando = {500};
    BuscarDadosPedidosImpressao(outra.ctx);
    EXPECT_EQ(outra.servico.Para("pedido/aceitar/500").size(), 1u);
    EXPECT_TRUE(outra.impressoras.Trabalhos("LPT3").empty());
  }
}

TEST_F(AceiteTest, AReceiptTheDatabaseCouldNotMarkIsNeverPrintedAgain) {
  loja.configuracao.Via = 1;
  loja.Sql(
      "CREATE TRIGGER cheio BEFORE UPDATE ON PEDIDO BEGIN SELECT RAISE(ABORT, 'disk I/O error'); "
      "END");
  Ciclo({});
  // The first receipt went out unmarked; the second may have started on the receipt printer's
  // lane before that was known, and is remembered the same way. None is printed again.
  const std::size_t recibos = loja.impressoras.Trabalhos("LPT3").size();
  EXPECT_GE(recibos, 1u);
  EXPECT_LE(recibos, 2u);
  Ciclo({});
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT3").size(), recibos);
  loja.Sql("DROP TRIGGER cheio");
  Ciclo({});
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT3").size(), 2u);  // each order's receipt, once
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT1").size(), 1u);
  EXPECT_EQ(loja.impressoras.Trabalhos("LPT2").size(), 1u);
  EXPECT_EQ(loja.banco.Preparar("select count(*) from PEDIDO where IMPRESSO=1").PrimeiroValor(),
            store::FieldValue(std::int64_t{2}));
}

}  // namespace
}  // namespace kelmora::dispatch
