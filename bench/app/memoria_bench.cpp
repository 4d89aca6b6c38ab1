// The headless program's memory over 1,000 polling ticks: the program as a shop runs it
// (configurar, then --headless) against the service simulator and the three virtual printers,
// polling every 20 ms, with a new comanda every 10 ticks (a ticket for each printer) and a new
// delivery order every 50 ticks (receipt and kitchen ticket). The figure is the process's
// peak resident set as the kernel counted it (getrusage of the ended child, the same value as
// VmHWM), beside the resident set sampled after its first 100 ticks and at its last, so that
// a steady growth would show. Target: a peak under 30 MB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bancada.h"
#include "harness/child_process.h"

extern char** environ;

namespace {

using kelmora::bench::TresImpressoras;
using kelmora::testing::Executar;

constexpr int kTicks = 1000;
constexpr const char* kIntervalo = "0.02";

// Resident kB from /proc/<pid>/status ("VmRSS:"), 0 once it is gone.
long ResidenteKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string linha;
  while (std::getline(status, linha)) {
    if (linha.rfind("VmRSS:", 0) == 0) return std::stol(linha.substr(6));
  }
  return 0;
}

// The headless program, its standard output into `saida`.
pid_t Iniciar(std::vector<std::string> argumentos, const std::filesystem::path& saida) {
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> ponteiros;
  for (std::string& a : argumentos)
    ponteiros.push_back(a.data());
  ponteiros.push_back(nullptr);
  pid_t pid = -1;
  const int erro = posix_spawn(&pid, ponteiros[0], &acoes, nullptr, ponteiros.data(), environ);
  posix_spawn_file_actions_destroy(&acoes);
  if (erro != 0) throw std::runtime_error("cannot start " + argumentos[0]);
  return pid;
}

// Counts the ticks begun so far from the program's output (each starts the comanda download).
class ContadorDeTicks {
 public:
  explicit ContadorDeTicks(const std::filesystem::path& saida) : saida_(saida) {}
  int Ler() {
    if (!entrada_.is_open()) entrada_.open(saida_);
    std::string linha;
    while (std::getline(entrada_, linha)) {
      const std::string_view marca = " : BuscarDadosComanda";
      if (linha.size() >= marca.size() &&
          linha.compare(linha.size() - marca.size(), marca.size(), marca) == 0) {
        ++ticks_;
      }
      if (linha.rfind("Encerrando após ", 0) == 0) final_ = linha;
    }
    entrada_.clear();  // at the end for now; more may come
    return ticks_;
  }
  // The program's last line ("Encerrando após N ciclo(s) de consulta.").
  const std::string& Final() const { return final_; }

 private:
  std::filesystem::path saida_;
  std::ifstream entrada_;
  int ticks_ = 0;
  std::string final_;
};

void BM_Headless1000Ticks(benchmark::State& state) {
  for (auto _ : state) {
    kelmora::testing::TempDir dir;
    TresImpressoras impressoras(dir.Caminho());
    kelmora::testing::SimuladorNoProcesso sim;
    const std::string dados = (dir.Caminho() / "dados").string();
    const std::vector<std::string> comum = {"--data-dir",   dados,       "--api-url",
                                            sim->UrlBase(), "--ca-file", sim.ArquivoCA()};

    std::string configurar = std::string("echo s3gr3do | '") + KELMORA_PROGRAM +
                             "' configurar --usuario loja --email loja@kelmora.test "
                             "--senha-stdin --modelo Bematech --via 1 --impressora " +
                             impressoras.Bar();
    for (const std::string& a : comum)
      configurar += " '" + a + "'";
    const auto configurado = Executar({"/bin/sh", "-c", configurar});
    if (configurado.status != 0) {
      state.SkipWithError(("configurar failed: " + configurado.saida).c_str());
      return;
    }

    std::vector<std::string> argumentos = {KELMORA_PROGRAM, "--headless"};
    argumentos.insert(argumentos.end(), comum.begin(), comum.end());
    argumentos.insert(argumentos.end(),
                      {"--ticks", std::to_string(kTicks), "--intervalo", kIntervalo});
    const auto saida = dir.Caminho() / "saida.txt";
    const pid_t pid = Iniciar(argumentos, saida);
    ContadorDeTicks contador(saida);

    using Relogio = std::chrono::steady_clock;
    const auto inicio = Relogio::now();
    int comandas = 0;
    int pedidos = 0;
    long rssTick100 = 0;
    long rssUltimo = 0;
    int status = 0;
    rusage uso{};
    for (;;) {
      const pid_t fim = wait4(pid, &status, WNOHANG, &uso);
      if (fim == pid) break;
      if (Relogio::now() - inicio > std::chrono::minutes(15)) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &uso);
        state.SkipWithError("the headless program did not end its ticks in 15 minutes");
        return;
      }
      // A shop's pace, in ticks: a comanda every 10 and an order every 50.
      const int ticks = contador.Ler();
      for (; comandas < (ticks + 9) / 10; ++comandas)
        sim->Estado().AdicionarComandas(kelmora::bench::ComandasNovas(1, impressoras));
      for (; pedidos < (ticks + 49) / 50; ++pedidos)
        sim->Estado().AdicionarPedidos(kelmora::bench::PedidosNovos(1, impressoras), "ACEITO");
      if (const long rss = ResidenteKb(pid); rss > 0) {
        rssUltimo = rss;
        if (rssTick100 == 0 && ticks >= 100) rssTick100 = rss;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto duracao = std::chrono::duration<double>(Relogio::now() - inicio).count();
    const int ticks = contador.Ler();
    const std::string esperado = "Encerrando após " + std::to_string(kTicks) + " ciclo(s)";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        contador.Final().rfind(esperado, 0) != 0) {
      state.SkipWithError(("the headless program ended with status " + std::to_string(status) +
                           " after " + std::to_string(ticks) + " ticks: " + contador.Final())
                              .c_str());
      return;
    }
    constexpr double kMb = 1024.0;
    state.counters["ticks"] = ticks;
    state.counters["comandas"] = comandas;
    state.counters["pedidos"] = pedidos;
    state.counters["trabalhos"] = impressoras.Trabalhos(0);
    state.counters["segundos"] = duracao;
    state.counters["pico_MB"] = static_cast<double>(uso.ru_maxrss) / kMb;
    state.counters["rss_tick100_MB"] = static_cast<double>(rssTick100) / kMb;
    state.counters["rss_final_MB"] = static_cast<double>(rssUltimo) / kMb;
  }
}
BENCHMARK(BM_Headless1000Ticks)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
