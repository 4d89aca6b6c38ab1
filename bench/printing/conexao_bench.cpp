// One print job of the ticket form (what `imprimir` and every kitchen ticket do) against a
// virtual network printer that closes its end of the connection after each job, and against
// one that keeps it open, on both port forms ("TCP:" opens a connection per send, "tcp:" one
// per job). A send is done when the printer has acknowledged every byte, so how the printer
// ends the connection must not change the job's time: the program ends with the ratio
// kept-open / closes of each form. Target: under 1.1.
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

std::map<std::string, double>& Medias() {
  static std::map<std::string, double> medias;
  return medias;
}

void BM_Trabalho(benchmark::State& state, const char* forma, const char* conexao) {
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
        kelmora::printing::AmbienteDoFormulario{raiz, relogio, paginas, log, nullptr});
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
  Medias()[std::string(forma) + conexao] = msPorTrabalho;
}

BENCHMARK_CAPTURE(BM_Trabalho, TCP_fecha, "TCP:", "fecha")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Trabalho, TCP_mantem, "TCP:", "mantem")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_fecha, "tcp:", "fecha")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Trabalho, tcp_mantem, "tcp:", "mantem")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* forma : {"TCP:", "tcp:"}) {
    const auto fecha = Medias().find(std::string(forma) + "fecha");
    const auto mantem = Medias().find(std::string(forma) + "mantem");
    if (fecha == Medias().end() || mantem == Medias().end() || fecha->second <= 0) continue;
    std::printf("%s impressora que mantém a conexão / que fecha: %.3f (meta: abaixo de 1,1)\n",
                forma, mantem->second / fecha->second);
  }
  return 0;
}
