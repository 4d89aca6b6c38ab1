// Rendering speed: a 40-line kitchen ticket with a QR block, per model, with a new renderer per
// ticket as every print job makes one; and 1 MB texts of plain text and of tag soup, to show
// that rendering stays linear whatever the input.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/code_pages.h"
#include "printing/pos_renderer.h"
#include "printing/texto_do_trabalho.h"

namespace {

using kelmora::printing::PosRenderer;
using kelmora::printing::TPosPrinterModelo;

const kelmora::platform::CodePageConverter& Paginas() {
  static const kelmora::platform::CodePageConverter paginas;
  return paginas;
}

std::string TicketDeCozinha() {
  std::string t = "</zera><e><n>       --COMANDA--       </n></e>\r\n";
  t += "<e><n>------------------------</n></e>\r\n";
  t += "<e><n>   14/12/2026 16:03:18   </n></e>\r\n";
  t += "<e><n>      Comanda : 007      </n></e>\r\n\r\n";
  t += "<e><n>Qtde Descri\xE7\xE3o</n></e>\r\n";
  t += "<e><n>------------------------</n></e>\r\n";
  for (int i = 0; i < 16; ++i) {
    t += "<e><n> 2 Fil\xE9 \xE0 parmegiana " + std::to_string(i) + "</n></e>\r\n";
    t += "        + Acrescimo Batata r\xFAstica\r\n";
  }
  t += "<e><n>Obs: sem cebola, bem passado</n></e>\r\n";
  t += "</ce><qrcode>https://www.google.com/maps/dir/?api=1&destination=Rua+das+Flores+123</"
       "qrcode>\r\n";
  t += "\r\n</corte_parcial>\r\n";
  return t;
}

void BM_KitchenTicket(benchmark::State& state) {
  const auto modelo = static_cast<TPosPrinterModelo>(state.range(0));
  const std::string arquivo = TicketDeCozinha();
  std::size_t bytes = 0;
  for (auto _ : state) {
    PosRenderer renderer(Paginas());
    renderer.SetModelo(modelo);
    kelmora::printing::ConfigurarDriverDoFormulario(renderer.Estado());
    const std::string texto =
        kelmora::printing::TextoDoTrabalho(arquivo, modelo, renderer.Estado());
    const std::string saida = renderer.Renderizar(texto, false, true, true);
    bytes += saida.size();
    benchmark::DoNotOptimize(saida.data());
  }
  state.counters["tickets/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_KitchenTicket)->DenseRange(1, 4)->ArgName("modelo");

std::string TextoDeTeste(int tipo, std::size_t alvo) {
  std::string t;
  t.reserve(alvo + 64);
  std::mt19937 gerador(7);
  const char* pedacos[] = {"<ce>", "</ce>", "<qrcode>",       "<e>",   "<",    ">",        "<Foo>",
                           "abc ", "\r\n",  "<ignorar_tags>", "</ae>", "<ae>", "</qrcode>"};
  while (t.size() < alvo) {
    switch (tipo) {
      case 0:
        t += "Linha de texto simples de um ticket\r\n";
        break;
      case 1:
        t += "<ce>";
        break;  // blocks that never close
      case 2:
        t += "<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<";
        break;  // brackets, one ">" at the end
      default:
        t += pedacos[gerador() % std::size(pedacos)];
        break;
    }
  }
  if (tipo == 2) t += ">";
  return t;
}

void BM_LargeText(benchmark::State& state) {
  const std::string texto = TextoDeTeste(static_cast<int>(state.range(0)),
                                         static_cast<std::size_t>(state.range(1)) << 10);
  for (auto _ : state) {
    PosRenderer renderer(Paginas());
    renderer.SetModelo(TPosPrinterModelo::ppEscPosEpson);
    const std::string saida = renderer.Renderizar(texto, false, true, true);
    benchmark::DoNotOptimize(saida.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texto.size()));
}
// texto: 0 plain text, 1 unclosed blocks, 2 nested "<", 3 tag soup; kb: size. Time per byte
// stays flat from 256 KB to 4 MB: rendering is linear in the text.
BENCHMARK(BM_LargeText)
    ->ArgsProduct({{0, 1, 2, 3}, {256, 1024, 4096}})
    ->ArgNames({"texto", "kb"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
