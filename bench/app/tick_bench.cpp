// The polling tick on the whole road (see bancada.h), timed on the thread that runs it.
//
// BM_TickCom100Comandas: a tick that finds 100 new comandas at the service, each with a
// ticket for each of the three printers (300 tickets): download, merge, layout, rendering,
// sending, marking and confirming. Google Benchmark's CPU time is this thread's alone, which is
// the controller's own work per ticket; the printers' parsing and previews, the simulator's
// answers and the disk's flushes of each commit are not in it (the waits for them are in the
// wall time, reported beside it). The kernel's part of that CPU (system calls: sockets, files,
// commits) and the user part are reported apart as well. Target: under 2 ms of CPU per ticket,
// also over a store with a million earlier items. The same over a service in plain HTTP tells
// what the TLS handshake of every service request costs (one request per ticket: the print
// confirmation).
//
// BM_TickOcioso: a tick with nothing new, over a new store and over one holding 1,000,000
// printed comanda items and 1,000,000 printed order items (with as many add-ons), in two
// forms: the service lists nothing, or it lists 20 comandas (100 items) that were all printed
// already. A shop's tables are never pruned, so the idle tick must not grow with them: the
// program ends with the ratio large/new of each form, CPU and wall. Target: under 1.5.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bancada.h"

namespace {

using kelmora::bench::ArquivoComHistorico;
using kelmora::bench::Bancada;

constexpr int kComandasPorTick = 100;
constexpr int kTicketsPorTick = kComandasPorTick * kelmora::bench::kTicketsPorComanda;
constexpr int kAnteriores = 200'000;  // comandas and orders, five items each
constexpr int kListadasJaImpressas = 20;

// This thread's CPU seconds so far, in user mode and in the kernel (system calls: file and
// socket work, commits).
struct CpuDaThread {
  double usuario = 0;
  double nucleo = 0;
};
CpuDaThread CpuAgora() {
  rusage uso{};
  getrusage(RUSAGE_THREAD, &uso);
  const auto segundos = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {segundos(uso.ru_utime), segundos(uso.ru_stime)};
}

std::filesystem::path Historico(bool grande) {
  return grande ? ArquivoComHistorico(kAnteriores, kAnteriores) : std::filesystem::path();
}

void BM_TickCom100Comandas(benchmark::State& state, bool historico, bool https) {
  Bancada bancada(Historico(historico), https);
  // The first tick fetches nothing new but opens what later ticks reuse.
  bancada.NovasComandas(1);
  bancada.Controlador().Consulta().ExecutarCiclo();
  const int antes = bancada.Impressoras().Trabalhos(1);

  std::chrono::steady_clock::duration parede{};
  CpuDaThread cpu;
  for (auto _ : state) {
    state.PauseTiming();
    bancada.NovasComandas(kComandasPorTick);
    state.ResumeTiming();
    const auto inicio = std::chrono::steady_clock::now();
    const CpuDaThread antesDoTick = CpuAgora();
    bancada.Controlador().Consulta().ExecutarCiclo();
    const CpuDaThread depoisDoTick = CpuAgora();
    parede += std::chrono::steady_clock::now() - inicio;
    cpu.usuario += depoisDoTick.usuario - antesDoTick.usuario;
    cpu.nucleo += depoisDoTick.nucleo - antesDoTick.nucleo;
  }

  // Every ticket went out: a tick that failed would look fast.
  const int esperados = antes + static_cast<int>(state.iterations()) * kTicketsPorTick;
  const int feitos =
      bancada.Impressoras().Trabalhos(1 + static_cast<int>(state.iterations()) * kComandasPorTick);
  if (feitos != esperados) {
    state.SkipWithError(
        ("printed " + std::to_string(feitos) + " tickets of " + std::to_string(esperados)).c_str());
    return;
  }
  const double tickets = static_cast<double>(state.iterations()) * kTicketsPorTick;
  state.counters["tickets_por_tick"] = kTicketsPorTick;
  // Seconds of this thread's CPU per ticket (shown in ms as "m").
  state.counters["CPU_por_ticket"] =
      benchmark::Counter(tickets, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["usuario_por_ticket"] = cpu.usuario / tickets;
  state.counters["nucleo_por_ticket"] = cpu.nucleo / tickets;
  state.counters["parede_por_ticket"] = std::chrono::duration<double>(parede).count() / tickets;
}
BENCHMARK_CAPTURE(BM_TickCom100Comandas, LojaNova, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_TickCom100Comandas, Loja1MilhaoDeItens, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_TickCom100Comandas, LojaNova_ServicoHttp, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_TickOcioso(benchmark::State& state, bool historico, bool listarImpressas) {
  std::filesystem::path arquivo = Historico(historico);
  // Over the new store the listed comandas must be there, printed, as in the large one.
  if (listarImpressas && !historico) arquivo = ArquivoComHistorico(kListadasJaImpressas, 0);
  Bancada bancada(arquivo);
  if (listarImpressas) {
    bancada.Simulador().Estado().AdicionarComandas(
        kelmora::bench::ComandasDoHistorico(kListadasJaImpressas));
  }
  bancada.Controlador().Consulta().ExecutarCiclo();
  for (auto _ : state)
    bancada.Controlador().Consulta().ExecutarCiclo();
  if (bancada.Impressoras().Trabalhos(0) != 0)
    state.SkipWithError("an idle tick printed something");
  state.counters["itens_na_loja"] =
      static_cast<double>(bancada.Controlador()
                              .Estado()
                              .banco
                              .Preparar("select (select count(*) from COMANDAPRODUTO) + "
                                        "(select count(*) from PEDIDOPRODUTO) as N")
                              .Abrir()
                              .Inteiro64("N"));
}

// Each figure repeated; the minimum is the least disturbed by the machine's other work.
void Repetir(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->MinTime(2)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}
BENCHMARK_CAPTURE(BM_TickOcioso, NadaListado_LojaNova, false, false)->Apply(Repetir);
BENCHMARK_CAPTURE(BM_TickOcioso, NadaListado_Loja1MilhaoDeItens, true, false)->Apply(Repetir);
BENCHMARK_CAPTURE(BM_TickOcioso, ListadasJaImpressas_LojaNova, false, true)->Apply(Repetir);
BENCHMARK_CAPTURE(BM_TickOcioso, ListadasJaImpressas_Loja1MilhaoDeItens, true, true)
    ->Apply(Repetir);

// The console report, then the idle tick's ratios large store / new store from the minima.
class ComRazoes final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
        minimos_[run.run_name.function_name] = {run.GetAdjustedCPUTime(),
                                                run.GetAdjustedRealTime()};
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* forma : {"NadaListado", "ListadasJaImpressas"}) {
      const std::string base = std::string("BM_TickOcioso/") + forma;
      const auto nova = minimos_.find(base + "_LojaNova");
      const auto grande = minimos_.find(base + "_Loja1MilhaoDeItens");
      if (nova == minimos_.end() || grande == minimos_.end()) continue;
      std::printf("Tick ocioso, %s: 1 milhão de itens / loja nova = %.2f (CPU), %.2f (parede)\n",
                  forma, grande->second.first / nova->second.first,
                  grande->second.second / nova->second.second);
    }
  }

 private:
  std::map<std::string, std::pair<double, double>> minimos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ComRazoes relatorio;
  benchmark::RunSpecifiedBenchmarks(&relatorio);
  benchmark::Shutdown();
  return 0;
}
