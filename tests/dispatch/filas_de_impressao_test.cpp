// The lanes of a print batch: printers never wait for each other, each printer keeps its order,
// a printer that fails its connection is not tried again in the cycle, and a stop starts
// nothing new. What follows each job runs on the caller's thread.
#include "dispatch/filas_de_impressao.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelmora::dispatch {
namespace {

using namespace std::chrono_literals;
using Situacao = ResultadoDoTrabalho::Situacao;

ResultadoDoTrabalho Impresso() {
  ResultadoDoTrabalho r;
  r.situacao = Situacao::Impresso;
  return r;
}

ResultadoDoTrabalho SemConexao(const std::string& erro) {
  ResultadoDoTrabalho r;
  r.situacao = Situacao::Falhou;
  r.erro = erro;
  r.falhaDeConexao = true;
  return r;
}

// A gate a job waits at until the test opens it (or 10 s pass, so a fault fails the test
// instead of hanging it).
class Portao {
 public:
  void Abrir() {
    const std::lock_guard<std::mutex> trava(mutex_);
    aberto_ = true;
    cv_.notify_all();
  }
  bool Esperar() {
    std::unique_lock<std::mutex> trava(mutex_);
    return cv_.wait_for(trava, 10s, [this] { return aberto_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool aberto_ = false;
};

// The results each job's follow-up saw, in the order they ran.
struct Terminados {
  std::vector<std::pair<std::string, Situacao>> ordem;
  std::thread::id thread;
  FilasDeImpressao::AoTerminar Anotar(std::string nome) {
    return [this, nome](const ResultadoDoTrabalho& r) {
      ordem.emplace_back(nome, r.situacao);
      thread = std::this_thread::get_id();
    };
  }
};

TEST(FilasDeImpressao, AStalledPrinterHoldsNoOtherAndEachKeepsItsOrder) {
  FilasDeImpressao::SemConexao semConexao;
  Terminados terminados;
  Portao cozinhaLiberada;
  std::vector<std::string> barImprimiu;
  std::mutex mutex;
  {
    FilasDeImpressao filas(nullptr, semConexao);
    // The kitchen's first job holds until every bar job has printed: with one lane for all,
    // it would wait for ever (the gate gives up after 10 s and the job reports the fault).
    filas.Enfileirar(
        "TCP:10.0.0.5:9100",
        [&] {
          ResultadoDoTrabalho r = Impresso();
          if (!cozinhaLiberada.Esperar()) r.situacao = Situacao::Falhou;
          return r;
        },
        terminados.Anotar("cozinha 1"));
    filas.Enfileirar(
        "tcp:10.0.0.5", [] { return Impresso(); }, terminados.Anotar("cozinha 2"));
    for (const char* nome : {"bar 1", "bar 2", "bar 3"}) {
      filas.Enfileirar(
          "TCP:10.0.0.6:9100",
          [&, nome] {
            const std::lock_guard<std::mutex> trava(mutex);
            barImprimiu.push_back(nome);
            if (barImprimiu.size() == 3) cozinhaLiberada.Abrir();
            return Impresso();
          },
          terminados.Anotar(nome));
    }
    filas.Concluir();
  }
  EXPECT_EQ(barImprimiu, (std::vector<std::string>{"bar 1", "bar 2", "bar 3"}));
  std::vector<std::string> cozinha;
  std::vector<std::string> todos;
  for (const auto& [nome, situacao] : terminados.ordem) {
    EXPECT_EQ(situacao, Situacao::Impresso) << nome;
    if (nome.rfind("cozinha", 0) == 0) cozinha.push_back(nome);
    todos.push_back(nome);
  }
  // Two spellings of one printer are one lane, in its order.
  EXPECT_EQ(cozinha, (std::vector<std::string>{"cozinha 1", "cozinha 2"}));
  EXPECT_EQ(todos.size(), 5u);
  EXPECT_EQ(terminados.thread, std::this_thread::get_id());
}

TEST(FilasDeImpressao, APrinterThatFailsItsConnectionIsNotTriedAgainInTheCycle) {
  FilasDeImpressao::SemConexao semConexao;
  int tentativas = 0;
  Terminados terminados;
  std::vector<std::string> erros;
  const auto desligada = [&] {
    ++tentativas;
    return SemConexao("impressora de rede 10.0.0.5:9100: conexão recusada");
  };
  {
    FilasDeImpressao filas(nullptr, semConexao);
    for (int i = 0; i < 3; ++i) {
      filas.Enfileirar("TCP:10.0.0.5:9100", desligada, [&](const ResultadoDoTrabalho& r) {
        terminados.ordem.emplace_back("cozinha", r.situacao);
        erros.push_back(r.erro);
      });
    }
    filas.Enfileirar(
        "TCP:10.0.0.6:9100", [] { return Impresso(); }, terminados.Anotar("bar"));
    filas.Concluir();
  }
  EXPECT_EQ(tentativas, 1);
  // The tickets not tried carry the failure that closed their printer.
  EXPECT_EQ(erros,
            std::vector<std::string>(3, "impressora de rede 10.0.0.5:9100: conexão recusada"));
  int naoTentados = 0;
  for (const auto& [nome, situacao] : terminados.ordem) {
    if (situacao == Situacao::NaoTentado) ++naoTentados;
  }
  EXPECT_EQ(naoTentados, 2);
  ASSERT_EQ(semConexao.count("TCP:10.0.0.5:9100"), 1u);

  // A later batch of the same cycle does not try it either; another printer's failure that is
  // not about the connection (paper out) closes nothing.
  {
    FilasDeImpressao filas(nullptr, semConexao);
    filas.Enfileirar("TCP:10.0.0.5:9100", desligada, [](const ResultadoDoTrabalho& r) {
      EXPECT_EQ(r.situacao, Situacao::NaoTentado);
    });
    int semPapel = 0;
    for (int i = 0; i < 2; ++i) {
      filas.Enfileirar(
          "LPT1",
          [&] {
            ++semPapel;
            ResultadoDoTrabalho r;
            r.erro = "Impressora Sem Papel";
            return r;
          },
          [](const ResultadoDoTrabalho& r) { EXPECT_EQ(r.situacao, Situacao::Falhou); });
    }
    filas.Concluir();
    EXPECT_EQ(semPapel, 2);
  }
  EXPECT_EQ(tentativas, 1);
  EXPECT_EQ(semConexao.count("LPT1"), 0u);
}

TEST(FilasDeImpressao, AStopLetsTheJobUnderWayEndAndStartsNoOther) {
  FilasDeImpressao::SemConexao semConexao;
  std::atomic<bool> parada{false};
  Portao emAndamento;
  Portao liberado;
  Terminados terminados;
  int executados = 0;
  {
    FilasDeImpressao filas(&parada, semConexao);
    filas.Enfileirar(
        "COM1",
        [&] {
          ++executados;
          emAndamento.Abrir();
          liberado.Esperar();
          return Impresso();
        },
        terminados.Anotar("primeiro"));
    filas.Enfileirar(
        "COM1",
        [&] {
          ++executados;
          return Impresso();
        },
        terminados.Anotar("segundo"));
    ASSERT_TRUE(emAndamento.Esperar());
    parada = true;
    liberado.Abrir();
    filas.Concluir();
  }
  EXPECT_EQ(executados, 1);
  EXPECT_EQ(terminados.ordem,
            (std::vector<std::pair<std::string, Situacao>>{{"primeiro", Situacao::Impresso},
                                                           {"segundo", Situacao::Cancelado}}));
}

TEST(FilasDeImpressao, AFollowUpThatThrowsDoesNotKeepTheOthersFromRunning) {
  FilasDeImpressao::SemConexao semConexao;
  int seguidos = 0;
  FilasDeImpressao filas(nullptr, semConexao);
  filas.Enfileirar(
      "LPT1", [] { return Impresso(); },
      [](const ResultadoDoTrabalho&) { throw std::runtime_error("banco travado"); });
  filas.Enfileirar(
      "LPT2", [] { return Impresso(); }, [&](const ResultadoDoTrabalho&) { ++seguidos; });
  filas.Enfileirar(
      "LPT1", [] { return Impresso(); }, [&](const ResultadoDoTrabalho&) { ++seguidos; });
  EXPECT_THROW(filas.Concluir(), std::runtime_error);
  EXPECT_EQ(seguidos, 2);
}

TEST(FilasDeImpressao, OnePrinterWhateverItsPortTextsSpelling) {
  struct Caso {
    const char* porta;
    const char* chave;
  };
  for (const Caso& c :
       {Caso{"TCP:10.0.0.5", "TCP:10.0.0.5:9100"}, Caso{"tcp:10.0.0.5:9100", "TCP:10.0.0.5:9100"},
        Caso{" TCP:10.0.0.5:4000 ", "TCP:10.0.0.5:4000"}, Caso{"RAW:Cozinha", "RAW:COZINHA"},
        Caso{"raw:cozinha", "RAW:COZINHA"}, Caso{"com3", "COM3"}, Caso{"LPT1", "LPT1"}}) {
    EXPECT_EQ(ChaveDaImpressora(c.porta), c.chave) << c.porta;
  }
}

}  // namespace
}  // namespace kelmora::dispatch
