#include "platform/spooler_com_prazo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

namespace kelmora::platform {
namespace {

using std::chrono::milliseconds;

// The queues Cozinha and Bar. A stalled queue holds its documents until released; stalled
// queries hold the queue list and the default queue. Every document is noted as it arrives,
// before any stall, and fails when its bytes are "defeito".
class SpoolerDeFilas final : public Spooler {
 public:
  struct Estado {
    std::mutex mutex;
    std::condition_variable cv;
    bool consultasTravadas = false;
    std::set<std::string> filasTravadas;
    std::vector<std::pair<std::string, std::string>> chegaram;  // queue, document name
    std::atomic<int> consultas{0};

    void Travar(const std::string& fila) {
      const std::lock_guard<std::mutex> trava(mutex);
      filasTravadas.insert(fila);
    }
    void Soltar(const std::string& fila) {
      const std::lock_guard<std::mutex> trava(mutex);
      filasTravadas.erase(fila);
      cv.notify_all();
    }
    void SoltarConsultas() {
      const std::lock_guard<std::mutex> trava(mutex);
      consultasTravadas = false;
      cv.notify_all();
    }
    long Chegaram(const std::string& fila, const std::string& documento) {
      const std::lock_guard<std::mutex> trava(mutex);
      return std::count(chegaram.begin(), chegaram.end(), std::pair(fila, documento));
    }
  };
  explicit SpoolerDeFilas(std::shared_ptr<Estado> estado) : estado_(std::move(estado)) {}

  std::vector<std::string> Impressoras() const override {
    EsperarConsultas();
    return {"Cozinha", "Bar"};
  }
  std::optional<std::string> ImpressoraPadrao() const override {
    EsperarConsultas();
    return "Bar";
  }
  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora,
                                         const std::string& documento,
                                         std::string_view bytes) override {
    {
      std::unique_lock<std::mutex> trava(estado_->mutex);
      estado_->chegaram.emplace_back(impressora, documento);
      estado_->cv.wait(trava, [&] { return estado_->filasTravadas.count(impressora) == 0; });
    }
    if (impressora != "Cozinha" && impressora != "Bar") {
      return ErroSpooler{ErroSpooler::Tipo::ImpressoraNaoEncontrada, ""};
    }
    if (bytes == "defeito") return ErroSpooler{ErroSpooler::Tipo::Falha, "bytes"};
    return std::nullopt;
  }

 private:
  void EsperarConsultas() const {
    ++estado_->consultas;
    std::unique_lock<std::mutex> trava(estado_->mutex);
    estado_->cv.wait(trava, [this] { return !estado_->consultasTravadas; });
  }
  std::shared_ptr<Estado> estado_;
};

bool Esgotado(const std::optional<ErroSpooler>& erro) {
  return erro && erro->tipo == ErroSpooler::Tipo::Falha &&
         erro->detalhe.find("não respondeu em 1 s") != std::string::npos;
}

bool Ocupado(const std::optional<ErroSpooler>& erro) {
  return erro && erro->detalhe.find("documento anterior") != std::string::npos;
}

class SpoolerComPrazoTeste : public ::testing::Test {
 protected:
  void Criar(std::size_t lembrados = kDocumentosAtrasadosLembrados) {
    spooler_ = CriarSpoolerComPrazo(std::make_unique<SpoolerDeFilas>(estado_),
                                    {milliseconds(100), milliseconds(100)}, lembrados);
  }

  // Sends the document until its queue has no call out any more; the answer it then got.
  std::optional<ErroSpooler> QuandoLivre(const std::string& fila, const std::string& documento,
                                         const std::string& bytes = "ticket") {
    std::optional<ErroSpooler> erro;
    for (int i = 0; i < 1000; ++i) {
      erro = spooler_->ImprimirRaw(fila, documento, bytes);
      if (!Ocupado(erro)) break;
      std::this_thread::sleep_for(milliseconds(5));
    }
    return erro;
  }

  // A document whose call gives up at its deadline on the stalled `fila`, then comes back with
  // its answer; returns once that answer has been taken in (another document went through).
  void Atrasar(const std::string& fila, const std::string& documento, const std::string& bytes) {
    estado_->Travar(fila);
    EXPECT_TRUE(Esgotado(spooler_->ImprimirRaw(fila, documento, bytes)));
    estado_->Soltar(fila);
    EXPECT_EQ(QuandoLivre(fila, "sonda"), std::nullopt);
  }

  std::shared_ptr<SpoolerDeFilas::Estado> estado_ = std::make_shared<SpoolerDeFilas::Estado>();
  std::unique_ptr<Spooler> spooler_;
};

// What the system's spooler answers comes through unchanged while it answers in time.
TEST_F(SpoolerComPrazoTeste, RespostasDentroDoPrazoPassamIguais) {
  Criar();
  EXPECT_EQ(spooler_->Impressoras(), (std::vector<std::string>{"Cozinha", "Bar"}));
  EXPECT_EQ(spooler_->ImpressoraPadrao(), "Bar");
  EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "doc", "ticket"), std::nullopt);
  const auto naoAchada = spooler_->ImprimirRaw("Caixa", "doc", "ticket");
  ASSERT_TRUE(naoAchada);
  EXPECT_EQ(naoAchada->tipo, ErroSpooler::Tipo::ImpressoraNaoEncontrada);
  const auto falha = spooler_->ImprimirRaw("Cozinha", "doc", "defeito");
  ASSERT_TRUE(falha);
  EXPECT_EQ(falha->detalhe, "bytes");
  EXPECT_EQ(estado_->Chegaram("Cozinha", "doc"), 2);
}

// A stalled queue holds only its own documents: the next one for it fails without reaching the
// spooler, naming the queue (in any case), while another queue and the queries go on.
TEST_F(SpoolerComPrazoTeste, FilaParadaNaoPrendeAsOutras) {
  Criar();
  estado_->Travar("Cozinha");
  EXPECT_TRUE(Esgotado(spooler_->ImprimirRaw("Cozinha", "Comanda 7", "ticket")));

  EXPECT_EQ(spooler_->ImprimirRaw("Bar", "Comanda 8", "ticket"), std::nullopt);
  EXPECT_EQ(estado_->Chegaram("Bar", "Comanda 8"), 1);
  EXPECT_EQ(spooler_->Impressoras(), (std::vector<std::string>{"Cozinha", "Bar"}));
  for (const std::string fila : {"Cozinha", "COZINHA"}) {
    const auto ocupada = spooler_->ImprimirRaw(fila, "Comanda 9", "ticket");
    ASSERT_TRUE(ocupada) << fila;
    EXPECT_EQ(ocupada->tipo, ErroSpooler::Tipo::Falha);
    EXPECT_EQ(ocupada->detalhe,
              "o spooler ainda não respondeu ao documento anterior da fila " + fila);
  }
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 9") + estado_->Chegaram("COZINHA", "Comanda 9"),
            0);

  estado_->Soltar("Cozinha");
  EXPECT_EQ(QuandoLivre("Cozinha", "Comanda 9"), std::nullopt);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 9"), 1);
}

// Stalled queries: the next query of the same kind gives the spooler's "no answer" at once
// without reaching it, documents go on, and the queries answer again once the stalled one is
// back.
TEST_F(SpoolerComPrazoTeste, ConsultaParadaNaoPrendeOsDocumentos) {
  Criar();
  estado_->consultasTravadas = true;
  EXPECT_TRUE(spooler_->Impressoras().empty());
  EXPECT_TRUE(spooler_->Impressoras().empty());
  EXPECT_EQ(estado_->consultas, 1);
  EXPECT_EQ(spooler_->ImpressoraPadrao(), std::nullopt);
  EXPECT_EQ(spooler_->ImpressoraPadrao(), std::nullopt);
  EXPECT_EQ(estado_->consultas, 2);
  EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "Comanda 7", "ticket"), std::nullopt);

  estado_->SoltarConsultas();
  std::optional<std::string> padrao;
  for (int i = 0; i < 1000 && !padrao; ++i) {
    padrao = spooler_->ImpressoraPadrao();
    if (!padrao) std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_EQ(padrao, "Bar");
}

// Printers print side by side and look their queues up at the same time: callers that come
// while a query is out wait for its answer and share it, rather than getting no queues.
TEST_F(SpoolerComPrazoTeste, ConsultasAoMesmoTempoDividemAResposta) {
  spooler_ = CriarSpoolerComPrazo(std::make_unique<SpoolerDeFilas>(estado_),
                                  {milliseconds(10000), milliseconds(10000)});
  estado_->consultasTravadas = true;
  std::vector<std::string> primeira;
  std::vector<std::string> segunda;
  std::thread a([&] { primeira = spooler_->Impressoras(); });
  while (estado_->consultas.load() == 0)
    std::this_thread::sleep_for(milliseconds(1));
  std::thread b([&] { segunda = spooler_->Impressoras(); });
  // Time for the second caller to reach the query out; had it asked the spooler itself, the
  // count below would show it.
  std::this_thread::sleep_for(milliseconds(200));
  estado_->SoltarConsultas();
  a.join();
  b.join();
  EXPECT_EQ(primeira, (std::vector<std::string>{"Cozinha", "Bar"}));
  EXPECT_EQ(segunda, (std::vector<std::string>{"Cozinha", "Bar"}));
  EXPECT_EQ(estado_->consultas, 1);
}

// After a document's late answer, a retry of it (same queue, same name, new bytes): a late
// success is taken as the print, so the retry is not sent; a late failure changes nothing.
TEST_F(SpoolerComPrazoTeste, RepeticaoDepoisDeRespostaAtrasada) {
  struct Caso {
    const char* respostaAtrasada;
    std::string bytes;
    long chegadasDaRepeticao;
  };
  for (const Caso& caso : {Caso{"sucesso", "ticket", 0}, Caso{"falha", "defeito", 1}}) {
    SCOPED_TRACE(caso.respostaAtrasada);
    estado_ = std::make_shared<SpoolerDeFilas::Estado>();
    Criar();
    Atrasar("Cozinha", "Comanda 7", caso.bytes);
    EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "Comanda 7", "ticket impresso de novo"),
              std::nullopt);
    EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 7"), 1 + caso.chegadasDaRepeticao);
  }
}

// A late success stands for one document only: of its name, on its queue, and once.
TEST_F(SpoolerComPrazoTeste, SucessoAtrasadoValeUmaVezParaAFilaEONome) {
  Criar();
  Atrasar("Cozinha", "Comanda 7", "ticket");
  EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "Comanda 8", "ticket"), std::nullopt);
  EXPECT_EQ(spooler_->ImprimirRaw("Bar", "Comanda 7", "ticket"), std::nullopt);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 8"), 1);
  EXPECT_EQ(estado_->Chegaram("Bar", "Comanda 7"), 1);

  EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "Comanda 7", "ticket"), std::nullopt);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 7"), 1);
  EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", "Comanda 7", "ticket"), std::nullopt);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 7"), 2);
}

// Late successes are kept up to the limit, the oldest forgotten first.
TEST_F(SpoolerComPrazoTeste, SucessosAtrasadosLembradosAteOLimite) {
  Criar(2);
  for (const char* documento : {"Comanda 1", "Comanda 2", "Comanda 3"}) {
    Atrasar("Cozinha", documento, "ticket");
  }
  for (const char* documento : {"Comanda 1", "Comanda 2", "Comanda 3"}) {
    EXPECT_EQ(spooler_->ImprimirRaw("Cozinha", documento, "ticket"), std::nullopt);
  }
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 1"), 2);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 2"), 1);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "Comanda 3"), 1);
}

// The object may go before a stalled call comes back.
TEST_F(SpoolerComPrazoTeste, ChamadaAtrasadaSobreviveAoObjeto) {
  Criar();
  estado_->Travar("Cozinha");
  EXPECT_TRUE(Esgotado(spooler_->ImprimirRaw("Cozinha", "doc", "ticket")));
  spooler_.reset();
  estado_->Soltar("Cozinha");
  // The call's thread still holds the spooler; once it is done, the state is ours alone.
  for (int i = 0; i < 1000 && estado_.use_count() > 1; ++i) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_EQ(estado_.use_count(), 1);
  EXPECT_EQ(estado_->Chegaram("Cozinha", "doc"), 1);
}

}  // namespace
}  // namespace kelmora::platform
