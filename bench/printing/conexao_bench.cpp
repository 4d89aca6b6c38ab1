// One print job of the ticket form (what `imprimir` and every kitchen ticket do) against a
// virtual network printer that closes its end of the connection after each job, and against
// one that keeps it open, on both port forms ("TCP:" opens a connection per send: the ticket
// and the beep, "tcp:" one per job). A job counts as printed once the printer's end closes in
// answer to ours; a printer that keeps its end open is waited for up to the deployment setting
// esperaDoFimDaConexaoMs on each connection whose delivery is proven. That wait is the price of
// knowing the printer kept the ticket, paid on purpose, so the program ends with its cost per
// job (kept-open minus closes, in ms) for each form, with the wait at 0 ms and at its default
// (300 ms), and the cost in waits of that length. The cost follows the setting: none at 0 ms,
// at most one wait per connection that carried print data at 300 ms. A printer that closes its
// end at once costs the same with either setting (the ratio of its two times, near 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "harness/virtual_printer_process.h"
#include "platform/activity_log.h"
#include "platform/code_pages.h"
#include "platform/data_root.h"
#include "platform/regional_formats.h"
#include "printing/f_impressao_pedidos.h"
#include "support/temp_dir.h"

namespace {

using kelmora::testing::ImpressoraVirtual;

const char* const kTicket =
    "</zera><e><n>       --COMANDA--       </n></e>\r\n"
    "<e><n>      Comanda : 007      </n></e>\r\n"
    "<e><n> 2 Coca-Cola</n></e>\r\n"
    "        + Acrescimo Borda recheada\r\n"
    "<e><n> 1 Pizza Calabresa</n></e>\r\n"
    "<e><n>Obs: sem cebola</n></e>\r\n"
    "\r\n"
    "</corte_parcial>\r\n";

// "TCP:fecha/300".
std::string Chave(const char* forma, const char* conexao, kelmora::printing::Milissegundos espera) {
  return std::string(forma) + conexao + "/" + std::to_string(espera.count());
}

std::map<std::string, double>& Medias() {
  static std::map<std::string, double> medias;
  return medias;
}

void BM_Trabalho(benchmark::State& state, const char* forma, const char* conexao,
                 kelmora::printing::Milissegundos esperaDoFim) {
  kelmora::testing::TempDir dir;
  const kelmora::platform::DataRoot raiz = dir.Raiz();
  std::filesystem::create_directories(raiz.Temp());
  const std::filesystem::path arquivo = raiz.Temp() / "ImpressaoPedido.txt";
  std::ofstream(arquivo, std::ios::binary) << kTicket;
  const kelmora::platform::CodePageConverter paginas;
  kelmora::testing::ManualClock relogio;
  kelmora::platform::FileActivityLog log(
      kelmora::platform::FileActivityLog::Variante::FormularioImpressao, raiz, relogio,
      kelmora::platform::RegionalFormats(), paginas, "ControleImpressaoKelmoraPDV");
  ImpressoraVirtual impressora(dir.Caminho() / "vp", {"--conexao", conexao});
  const std::string porta = std::string(forma) + "127.0.0.1:" + std::to_string(impressora.Porta());

  long trabalhos = 0;
  const auto inicio = std::chrono::steady_clock::now();
  for (auto _ : state) {
    kelmora::printing::TfImpressaoPedidos formulario(
        kelmora::printing::AmbienteDoFormulario{.raiz = raiz,
                                                .relogio = relogio,
                                                .paginas = paginas,
                                                .log = log,
                                                .esperaDoFim = esperaDoFim});
    formulario.AtribuirPortaImpressora(porta);
    formulario.ImprimirArquivo(arquivo, kelmora::printing::TPosPrinterModelo::ppEscPosEpson, true,
                               false, false);
    if (!formulario.vSaiuImpressao) {
      state.SkipWithError(("o trabalho não saiu: " + formulario.vMensageRetornoErro).c_str());
      return;
    }
    ++trabalhos;
  }
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const double msPorTrabalho = trabalhos > 0 ? segundos * 1000.0 / trabalhos : 0;
  state.counters["ms_por_trabalho"] = msPorTrabalho;
  Medias()[Chave(forma, conexao, esperaDoFim)] = msPorTrabalho;
}

// Jobs per case: at 300 ms a job against a printer that keeps its end open takes a wait or two.
constexpr int kTrabalhos = 20;
constexpr kelmora::printing::Milissegundos kSemEspera{0};
constexpr kelmora::printing::Milissegundos kPadrao = kelmora::printing::kEsperaDoFimPadrao;

BENCHMARK_CAPTURE(BM_Trabalho, TCP_fecha_espera0, "TCP:", "fecha", kSemEspera)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, TCP_mantem_espera0, "TCP:", "mantem", kSemEspera)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_fecha_espera0, "tcp:", "fecha", kSemEspera)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_mantem_espera0, "tcp:", "mantem", kSemEspera)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, TCP_fecha_padrao, "TCP:", "fecha", kPadrao)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, TCP_mantem_padrao, "TCP:", "mantem", kPadrao)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_fecha_padrao, "tcp:", "fecha", kPadrao)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_mantem_padrao, "tcp:", "mantem", kPadrao)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kTrabalhos);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const auto media = [](const char* forma, const char* conexao,
                        kelmora::printing::Milissegundos espera) -> const double* {
    const auto it = Medias().find(Chave(forma, conexao, espera));
    return it == Medias().end() ? nullptr : &it->second;
  };
  std::printf(
      "\nCusto por trabalho de uma impressora que mantém a conexão aberta "
      "(mantém - fecha, ms):\n");
  for (const char* forma : {"TCP:", "tcp:"}) {
    for (const kelmora::printing::Milissegundos espera : {kSemEspera, kPadrao}) {
      const double* fecha = media(forma, "fecha", espera);
      const double* mantem = media(forma, "mantem", espera);
      if (fecha == nullptr || mantem == nullptr) continue;
      const double custo = *mantem - *fecha;
      std::printf("  %s espera do fim %3lld ms: fecha %7.1f, mantém %7.1f, custo %7.1f", forma,
                  static_cast<long long>(espera.count()), *fecha, *mantem, custo);
      if (espera.count() > 0) {
        std::printf(" = %.2f esperas de %lld ms", custo / static_cast<double>(espera.count()),
                    static_cast<long long>(espera.count()));
      }
      std::printf("\n");
    }
    const double* fecha0 = media(forma, "fecha", kSemEspera);
    const double* fechaPadrao = media(forma, "fecha", kPadrao);
    if (fecha0 != nullptr && fechaPadrao != nullptr && *fecha0 > 0) {
      std::printf("  %s impressora que fecha, espera de %lld ms / de 0 ms: %.2f (perto de 1)\n",
                  forma, static_cast<long long>(kPadrao.count()), *fechaPadrao / *fecha0);
    }
  }
  return 0;
}
