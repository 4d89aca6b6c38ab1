// A kitchen printer that fails must not hold the bar's tickets (the whole road, see bancada.h).
//
// BM_BarComCozinha: one polling tick on the bench's thread finds 20 new comandas, each with one
// kitchen item (the kitchen printer, Epson) and one drink (the bar printer, Bematech). The
// kitchen printer is online, takes every byte but answers no status query (sem-resposta), or
// is switched off (desligada: its address answers nothing, a connect runs into its 3 s
// deadline). Measured on the wall clock from the tick's start: the bar's last ticket (its 20th
// job written, seen by a thread waiting on the bar printer's job counter) and the tick's end.
// The program ends with the bar's last ticket with a failing kitchen against an online one.
// Target: at most 1.25 for each. It also counts the tickets of the switched-off kitchen that
// were tried (a connection attempt each) per tick: one, since a printer whose connection
// failed is not tried again in the cycle.
//
// BM_TickDe100Comandas: a tick of 100 comandas on three healthy printers (300 tickets) against
// ticks of the same 100 comandas holding only one printer's tickets, each printer's share
// alone. Each printer prints on a lane of its own, so the ratio all three / the busiest share
// alone is near 1 (printers taking turns would make it the sum of the shares over the
// busiest: about 3 with equal shares). The engine thread still marks and confirms every ticket
// as it ends, one service request each, so a tick takes at least the sum of those.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <numeric>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bancada.h"

namespace {

using kelmora::bench::Bancada;
using kelmora::bench::ItensDaComanda;
using kelmora::testing::ImpressoraVirtual;
using Relogio = std::chrono::steady_clock;

constexpr int kComandasComFalha = 20;
constexpr int kComandasDoTickCheio = 100;

// Each case's samples in ms, one per tick, for the table at the end.
struct Amostras {
  std::vector<double> ultimoDoBar;
  std::vector<double> tick;
  long tentativasNaCozinha = 0;
  long ticks = 0;
};
std::map<std::string, Amostras>& Medidas() {
  static std::map<std::string, Amostras> medidas;
  return medidas;
}

double Ms(Relogio::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

long Contador(ImpressoraVirtual& impressora, const std::string& nome) {
  const std::string info = impressora.Comando("info");
  const auto pos = info.find(" " + nome + "=");
  if (pos == std::string::npos)
    throw std::runtime_error("printer info without " + nome + ": " + info);
  return std::stol(info.substr(pos + nome.size() + 2));
}

// The tickets tried on the printer at `porta` that the console reported as failed: the
// on-screen log has a line per ticket ("... Verificar Impressora : <port> Modelo : ... Erro :
// <error> Status : ..."); a ticket not tried says so in its error.
long FalhasTentadas(const std::string& saida, const std::string& porta) {
  std::istringstream linhas(saida);
  long tentadas = 0;
  for (std::string linha; std::getline(linhas, linha);) {
    if (linha.find("Impressora : " + porta + " ") == std::string::npos) continue;
    const auto erro = linha.find("Erro : ");
    if (erro == std::string::npos) continue;
    std::string texto = linha.substr(erro + 7);
    texto.erase(0, texto.find_first_not_of(' '));
    if (texto.rfind("Status :", 0) == 0 || texto.rfind("não tentado", 0) == 0) continue;
    ++tentadas;
  }
  return tentadas;
}

// The moment the printer has written `alvo` jobs, from a thread of its own.
class Vigia {
 public:
  Vigia(ImpressoraVirtual& impressora, long alvo)
      : thread_([this, &impressora, alvo] {
          pronta_ = true;
          // Each wait is bounded by the control channel's own deadline: wait again until the
          // count is reached or the printer stops answering.
          for (int i = 0; i < 30; ++i) {
            const std::string resposta =
                impressora.Comando("aguardar trabalhos " + std::to_string(alvo) + " 20000");
            if (resposta.rfind("ok", 0) == 0) {
              quando_ = Relogio::now();
              alcancado_ = true;
              return;
            }
          }
        }) {
    while (!pronta_)
      std::this_thread::yield();
  }
  ~Vigia() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the thread; false when the count was never reached.
  bool Aguardar() {
    thread_.join();
    return alcancado_;
  }
  Relogio::time_point Quando() const { return quando_; }

 private:
  std::atomic<bool> pronta_{false};
  bool alcancado_ = false;
  Relogio::time_point quando_{};
  std::thread thread_;
};

void BM_BarComCozinha(benchmark::State& state, const char* estadoDaCozinha) {
  Bancada bancada;
  auto& impressoras = bancada.Impressoras();
  ImpressoraVirtual& cozinha = impressoras.DaCozinha();
  ImpressoraVirtual& bar = impressoras.DoBar();
  // The first tick, with every printer online, opens what later ticks reuse.
  bancada.NovasComandas(1);
  bancada.Controlador().Consulta().ExecutarCiclo();
  impressoras.Trabalhos(1);
  const std::string resposta = cozinha.Comando(std::string("estado ") + estadoDaCozinha);
  if (resposta.rfind("ok", 0) != 0) {
    state.SkipWithError(("kitchen printer state not set: " + resposta).c_str());
    return;
  }
  const long trabalhosDaCozinha = Contador(cozinha, "trabalhos");
  const long falhasAntes = FalhasTentadas(bancada.Saida(), impressoras.Cozinha());
  long trabalhosDoBar = Contador(bar, "trabalhos");

  Amostras amostras;
  for (auto _ : state) {
    bancada.NovasComandas(kComandasComFalha, ItensDaComanda{1, true, false});
    trabalhosDoBar += kComandasComFalha;
    Vigia vigia(bar, trabalhosDoBar);
    const auto inicio = Relogio::now();
    bancada.Controlador().Consulta().ExecutarCiclo();
    const auto fim = Relogio::now();
    if (!vigia.Aguardar()) {
      state.SkipWithError("the bar printer did not print every ticket of the tick");
      return;
    }
    amostras.ultimoDoBar.push_back(Ms(vigia.Quando() - inicio));
    amostras.tick.push_back(Ms(fim - inicio));
    state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
  }
  const long ticks = static_cast<long>(state.iterations());
  amostras.ticks = ticks;
  amostras.tentativasNaCozinha =
      FalhasTentadas(bancada.Saida(), impressoras.Cozinha()) - falhasAntes;
  const double n = static_cast<double>(ticks);
  state.counters["ultimo_do_bar_ms"] =
      std::accumulate(amostras.ultimoDoBar.begin(), amostras.ultimoDoBar.end(), 0.0) / n;
  state.counters["impressos_na_cozinha_por_tick"] =
      static_cast<double>(Contador(cozinha, "trabalhos") - trabalhosDaCozinha) / n;
  state.counters["falhas_tentadas_na_cozinha_por_tick"] =
      static_cast<double>(amostras.tentativasNaCozinha) / n;
  Amostras& todas = Medidas()[estadoDaCozinha];
  todas.ultimoDoBar.insert(todas.ultimoDoBar.end(), amostras.ultimoDoBar.begin(),
                           amostras.ultimoDoBar.end());
  todas.tick.insert(todas.tick.end(), amostras.tick.begin(), amostras.tick.end());
  todas.tentativasNaCozinha += amostras.tentativasNaCozinha;
  todas.ticks += ticks;
}
BENCHMARK_CAPTURE(BM_BarComCozinha, online, "online")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_BarComCozinha, sem_resposta, "sem-resposta")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_BarComCozinha, desligada, "desligada")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

void BM_TickDe100Comandas(benchmark::State& state, const char* caso, ItensDaComanda itens) {
  Bancada bancada;
  bancada.NovasComandas(1);
  bancada.Controlador().Consulta().ExecutarCiclo();
  const int antes = bancada.Impressoras().Trabalhos(1);
  const int ticketsPorComanda =
      (itens.cozinha > 0 ? 1 : 0) + (itens.bar ? 1 : 0) + (itens.sobremesa ? 1 : 0);

  Amostras amostras;
  for (auto _ : state) {
    bancada.NovasComandas(kComandasDoTickCheio, itens);
    const auto inicio = Relogio::now();
    bancada.Controlador().Consulta().ExecutarCiclo();
    const auto fim = Relogio::now();
    amostras.tick.push_back(Ms(fim - inicio));
    state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
  }
  // Every ticket went out: a tick that failed would look fast.
  const int ticks = static_cast<int>(state.iterations());
  const int esperados = antes + ticks * kComandasDoTickCheio * ticketsPorComanda;
  const int feitos = bancada.Impressoras().Trabalhos(
      itens.bar && itens.sobremesa ? 1 + ticks * kComandasDoTickCheio : 1);
  if (feitos != esperados) {
    state.SkipWithError(
        ("printed " + std::to_string(feitos) + " tickets of " + std::to_string(esperados)).c_str());
    return;
  }
  state.counters["tickets_por_tick"] = kComandasDoTickCheio * ticketsPorComanda;
  Amostras& todas = Medidas()[caso];
  todas.tick.insert(todas.tick.end(), amostras.tick.begin(), amostras.tick.end());
  todas.ticks += ticks;
}
// Each printer's share alone (the same tickets as in the tick of all three), then all three.
void TickDe100(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}
BENCHMARK_CAPTURE(BM_TickDe100Comandas, so_cozinha, "so_cozinha", ItensDaComanda{2, false, false})
    ->Apply(TickDe100);
BENCHMARK_CAPTURE(BM_TickDe100Comandas, so_bar, "so_bar", ItensDaComanda{0, true, false})
    ->Apply(TickDe100);
BENCHMARK_CAPTURE(BM_TickDe100Comandas, so_sobremesa, "so_sobremesa",
                  ItensDaComanda{0, false, true})
    ->Apply(TickDe100);
BENCHMARK_CAPTURE(BM_TickDe100Comandas, tres_impressoras, "tres_impressoras", ItensDaComanda{})
    ->Apply(TickDe100);

double Mediana(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

double Minimo(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

void Relatar() {
  const auto& m = Medidas();
  const auto online = m.find("online");
  if (online != m.end() && !online->second.ultimoDoBar.empty()) {
    const double barOnline = Mediana(online->second.ultimoDoBar);
    const double tickOnline = Mediana(online->second.tick);
    std::printf("\nÚltimo ticket do bar e tick (mediana e mínimo, ms), cozinha em cada estado:\n");
    for (const char* estado : {"online", "sem-resposta", "desligada"}) {
      const auto caso = m.find(estado);
      if (caso == m.end() || caso->second.ultimoDoBar.empty()) continue;
      const Amostras& a = caso->second;
      std::printf("  %-13s bar: %8.1f (mín %8.1f)  tick: %9.1f (mín %9.1f)", estado,
                  Mediana(a.ultimoDoBar), Minimo(a.ultimoDoBar), Mediana(a.tick), Minimo(a.tick));
      if (caso != online) {
        std::printf("  bar/online = %.2f (meta: até 1,25)  tick/online = %.1f",
                    Mediana(a.ultimoDoBar) / barOnline, Mediana(a.tick) / tickOnline);
      }
      std::printf("\n");
    }
    if (const auto desligada = m.find("desligada");
        desligada != m.end() && desligada->second.ticks > 0) {
      std::printf("  cozinha desligada: %ld tentativas em %ld ticks (%.2f por tick; meta: 1)\n",
                  desligada->second.tentativasNaCozinha, desligada->second.ticks,
                  static_cast<double>(desligada->second.tentativasNaCozinha) /
                      static_cast<double>(desligada->second.ticks));
    }
  }
  const auto tres = m.find("tres_impressoras");
  if (tres == m.end() || tres->second.tick.empty()) return;
  const double todas = Mediana(tres->second.tick);
  double maior = 0;
  double soma = 0;
  const char* maiorNome = nullptr;
  std::printf("\nTick de 100 comandas (mediana, ms):");
  for (const char* caso : {"so_cozinha", "so_bar", "so_sobremesa"}) {
    const auto uma = m.find(caso);
    if (uma == m.end() || uma->second.tick.empty()) continue;
    const double tick = Mediana(uma->second.tick);
    std::printf(" %s %.1f,", caso, tick);
    soma += tick;
    if (tick > maior) {
      maior = tick;
      maiorNome = caso;
    }
  }
  std::printf(" três impressoras %.1f\n", todas);
  if (maiorNome != nullptr) {
    // Printers taking turns would add their shares up: about 3 with three equal shares.
    std::printf(
        "  três / a mais ocupada sozinha (%s) = %.2f (perto de 1 com uma fila por impressora); "
        "soma das três sozinhas / a mais ocupada = %.2f (o que seria sem filas)\n",
        maiorNome, todas / maior, soma / maior);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Relatar();
  return 0;
}
