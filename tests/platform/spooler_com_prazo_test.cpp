#include "platform/spooler_com_prazo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace kelmora::platform {
namespace {

using std::chrono::milliseconds;

// A spooler that answers at once, or holds every call until released.
class SpoolerQueTrava final : public Spooler {
 public:
  struct Estado {
    std::mutex mutex;
    std::condition_variable cv;
    bool travado = false;
    std::atomic<int> documentos{0};
    void Soltar() {
      const std::lock_guard<std::mutex> trava(mutex);
      travado = false;
      cv.notify_all();
    }
  };
  explicit SpoolerQueTrava(std::shared_ptr<Estado> estado) : estado_(std::move(estado)) {}

  std::vector<std::string> Impressoras() const override {
    Esperar();
    return {"Cozinha", "Bar"};
  }
  std::optional<std::string> ImpressoraPadrao() const override {
    Esperar();
    return "Bar";
  }
  std::optional<ErroSpooler> ImprimirRaw(const std::string& impressora, const std::string&,
                                         std::string_view bytes) override {
    Esperar();
    ++estado_->documentos;
    if (impressora != "Cozinha") return ErroSpooler{ErroSpooler::Tipo::ImpressoraNaoEncontrada, ""};
    return bytes == "ticket" ? std::nullopt
                             : std::optional(ErroSpooler{ErroSpooler::Tipo::Falha, "bytes"});
  }

 private:
  void Esperar() const {
    std::unique_lock<std::mutex> trava(estado_->mutex);
    estado_->cv.wait(trava, [this] { return !estado_->travado; });
  }
  std::shared_ptr<Estado> estado_;
};

// What the system's spooler answers comes through unchanged while it answers in time.
TEST(SpoolerComPrazo, RespostasDentroDoPrazoPassamIguais) {
  auto estado = std::make_shared<SpoolerQueTrava::Estado>();
  const auto spooler = CriarSpoolerComPrazo(std::make_unique<SpoolerQueTrava>(estado));
  EXPECT_EQ(spooler->Impressoras(), (std::vector<std::string>{"Cozinha", "Bar"}));
  EXPECT_EQ(spooler->ImpressoraPadrao(), "Bar");
  EXPECT_EQ(spooler->ImprimirRaw("Cozinha", "doc", "ticket"), std::nullopt);
  const auto naoAchada = spooler->ImprimirRaw("Caixa", "doc", "ticket");
  ASSERT_TRUE(naoAchada);
  EXPECT_EQ(naoAchada->tipo, ErroSpooler::Tipo::ImpressoraNaoEncontrada);
  EXPECT_EQ(estado->documentos, 2);
}

// A stalled spooler: each call gives up at its deadline, the next one fails at once without
// reaching the spooler while the stalled call is out, and once it comes back all goes on.
TEST(SpoolerComPrazo, SpoolerParadoNaoPrendeOChamador) {
  auto estado = std::make_shared<SpoolerQueTrava::Estado>();
  estado->travado = true;
  const auto spooler = CriarSpoolerComPrazo(std::make_unique<SpoolerQueTrava>(estado),
                                            {milliseconds(50), milliseconds(50)});
  const auto esgotado = spooler->ImprimirRaw("Cozinha", "doc", "ticket");
  ASSERT_TRUE(esgotado);
  EXPECT_EQ(esgotado->tipo, ErroSpooler::Tipo::Falha);
  EXPECT_NE(esgotado->detalhe.find("não respondeu em 1 s"), std::string::npos) << esgotado->detalhe;

  const auto ocupado = spooler->ImprimirRaw("Cozinha", "doc", "ticket");
  ASSERT_TRUE(ocupado);
  EXPECT_NE(ocupado->detalhe.find("documento anterior"), std::string::npos) << ocupado->detalhe;
  EXPECT_TRUE(spooler->Impressoras().empty());
  EXPECT_EQ(spooler->ImpressoraPadrao(), std::nullopt);

  estado->Soltar();
  // The stalled document went out when the spooler came back, once.
  for (int i = 0; i < 500 && spooler->ImprimirRaw("Cozinha", "doc", "ticket"); ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_EQ(estado->documentos, 2);
  EXPECT_EQ(spooler->Impressoras(), (std::vector<std::string>{"Cozinha", "Bar"}));
}

// The object may go before a stalled call comes back.
TEST(SpoolerComPrazo, ChamadaAtrasadaSobreviveAoObjeto) {
  auto estado = std::make_shared<SpoolerQueTrava::Estado>();
  estado->travado = true;
  {
    const auto spooler = CriarSpoolerComPrazo(std::make_unique<SpoolerQueTrava>(estado),
                                              {milliseconds(20), milliseconds(20)});
    EXPECT_TRUE(spooler->ImprimirRaw("Cozinha", "doc", "ticket"));
  }
  estado->Soltar();
  for (int i = 0; i < 500 && estado->documentos == 0; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  EXPECT_EQ(estado->documentos, 1);
}

}  // namespace
}  // namespace kelmora::platform
