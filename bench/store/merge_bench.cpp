// Merge speed: a download of 200 comandas with 1,000 items and 1,000 add-ons merged into an
// empty store and into one that holds 1,000,000 earlier (printed) items with as many add-ons,
// in rows per second (headers + items + add-ons). A shop's tables are never pruned, so the
// second figure must stay close to the first: the ratio empty/large should stay under 1.5.
// The re-merge of an unchanged download is what most ticks do. The "SemIndices" runs drop the
// store's indexes after connecting, to show what they buy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "historico.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/data_root.h"
#include "store/banco_local.h"
#include "store/conexao_sqlite.h"
#include "store/esquema.h"
#include "store/gravacao_banco_local.h"
#include "store/record_sets.h"

namespace {

using kelmora::bench::Historico;
using kelmora::bench::Log;
using kelmora::bench::LojaNova;
using kelmora::bench::PastaTemporaria;
using kelmora::platform::DataRoot;
using kelmora::platform::LocalDateTime;
using kelmora::store::BancoLocal;
using kelmora::store::ConexaoSqlite;
using kelmora::store::GravacaoBancoLocal;
using kelmora::store::RecordSets;

constexpr int kComandas = 200;
constexpr int kItensPorComanda = kelmora::bench::kItensPorComandaDoHistorico;
constexpr int kLinhasPorDownload = kComandas + 2 * kComandas * kItensPorComanda;
constexpr int kItensAnteriores = kelmora::bench::kItensDoHistorico;

class ConsoleNulo final : public kelmora::platform::Console {
 public:
  void AtualizarStatus(std::string_view) override {}
  void AdicionarLinhaLog(std::string_view) override {}
  void MostrarAlerta(const kelmora::platform::Alerta&) override {}
  void MostrarMensagem(std::string_view, std::string_view) override {}
  void AtualizarEmpresa(std::string_view, std::string_view, std::string_view) override {}
  void MostrarConfiguracoes() override {}
};
class RelogioFixo final : public kelmora::platform::Clock {
 public:
  LocalDateTime Agora() const override { return {2026, 12, 14, 16, 3, 18, 42}; }
};

// A download as the comanda download leaves it: comandas from `primeira` on, five items each,
// one add-on per item.
RecordSets Download(int primeira) {
  RecordSets sets;
  const LocalDateTime data{2026, 12, 14, 12, 30, 0, 0};
  for (int c = primeira; c < primeira + kComandas; ++c) {
    auto& comanda = sets.RMDComanda;
    comanda.Anexar();
    comanda.DefinirInteiro("CodigoComanda", c);
    comanda.DefinirInteiro("Numero", c % 500 + 1);
    comanda.DefinirTexto("Observacao", "Mesa " + std::to_string(c % 40));
    comanda.DefinirDataHora("Data", data);
    comanda.DefinirLogico("Baixado", false);
    comanda.DefinirInteiro("CodigoUsuario", 3);
    for (int i = 0; i < kItensPorComanda; ++i) {
      const int codigo = c * 10 + i;
      auto& item = sets.RMDComandaProduto;
      item.Anexar();
      item.DefinirInteiro("CodigoComanda", c);
      item.DefinirInteiro("Numero", c % 500 + 1);
      item.DefinirInteiro("CodigoComandaProduto", codigo);
      item.DefinirTexto("NomeProduto", "X-Burguer especial da casa " + std::to_string(i));
      item.DefinirInteiro("CodigoProduto", 100 + i);
      item.DefinirReal("Quantidade", 1 + i % 3);
      item.DefinirReal("ValorTotal", 24.9 * (1 + i % 3));
      item.DefinirTexto("Observacao", "sem cebola");
      item.DefinirDataHora("DataCriacao", data);
      item.DefinirInteiro("CodigoProdutoGrupo", 8);
      item.DefinirTexto("Nome", "Cozinha");
      item.DefinirTexto("Caminho", "TCP:10.0.0.7:9100");
      item.DefinirTexto("Modelo", "Epson");
      auto& adicional = sets.RMDComandaSubProdutos;
      adicional.Anexar();
      adicional.DefinirInteiro("CodigoComanda", c);
      adicional.DefinirInteiro("Numero", c % 500 + 1);
      adicional.DefinirInteiro("CodigoComandaProduto", codigo);
      adicional.DefinirInteiro("CodigoComandaSubProduto", codigo + 5);
      adicional.DefinirReal("Quantidade", 1);
      adicional.DefinirReal("ValorUnitario", 3.5);
      adicional.DefinirTexto("Nome", "Bacon extra");
      adicional.DefinirTexto("UnidadeMedida", "UN");
    }
  }
  sets.RMDComanda.Gravar();
  sets.RMDComandaProduto.Gravar();
  sets.RMDComandaSubProdutos.Gravar();
  return sets;
}

void SemIndices(BancoLocal& banco) {
  auto indices =
      banco.Preparar("select name from sqlite_master where type='index' and name like 'IDX_%'")
          .Abrir();
  for (; !indices.Fim(); indices.Proximo())
    banco.Preparar("DROP INDEX " + indices.Texto("name")).Executar();
}

struct Loja {
  explicit Loja(bool comHistorico, bool indices)
      : pasta(PastaTemporaria("loja")), banco(DataRoot::Resolver(pasta), Log()) {
    std::filesystem::copy_file(comHistorico ? Historico() : LojaNova(),
                               DataRoot::Resolver(pasta).ArquivoBanco());
    banco.ConectarBanco();
    if (!indices) SemIndices(banco);
    // The copy sits unwritten in the system's cache; without a commit now, the first timed
    // merge would wait for all of it to reach the disk.
    banco.Executar("CREATE TABLE SINCRONIZA (X INT)");
    banco.Executar("DROP TABLE SINCRONIZA");
  }
  ~Loja() {
    banco.Desconectar();
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
  }
  std::filesystem::path pasta;
  BancoLocal banco;
  ConsoleNulo console;
  RelogioFixo relogio;
};

// Codes above the history's, new in each iteration.
int PrimeiraComandaNova(int iteracao) {
  return kItensAnteriores / kItensPorComanda + 1000 + iteracao * kComandas;
}

void BM_DownloadNovo(benchmark::State& state, bool comHistorico, bool indices) {
  auto loja = std::make_unique<Loja>(comHistorico, indices);
  int iteracao = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!comHistorico) loja = std::make_unique<Loja>(false, indices);
    const RecordSets download = Download(PrimeiraComandaNova(iteracao++));
    GravacaoBancoLocal gravacao(loja->banco, loja->console, Log(), loja->relogio);
    state.ResumeTiming();
    gravacao.GravarBancoLocal(download);
  }
  state.SetItemsProcessed(state.iterations() * kLinhasPorDownload);
}

void BM_DownloadRepetido(benchmark::State& state, bool indices) {
  Loja loja(true, indices);
  const RecordSets download = Download(PrimeiraComandaNova(0));
  GravacaoBancoLocal gravacao(loja.banco, loja.console, Log(), loja.relogio);
  gravacao.GravarBancoLocal(download);
  for (auto _ : state)
    gravacao.GravarBancoLocal(download);
  state.SetItemsProcessed(state.iterations() * kLinhasPorDownload);
}

// Wall-clock time is what a tick waits for, commits to disk included; on a shared machine it
// varies from run to run, so each figure is repeated and its minimum and median reported.
void Configurar(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

BENCHMARK_CAPTURE(BM_DownloadNovo, LojaVazia, false, true)->Apply(Configurar);
BENCHMARK_CAPTURE(BM_DownloadNovo, Loja1MilhaoDeItens, true, true)->Apply(Configurar);
BENCHMARK_CAPTURE(BM_DownloadRepetido, Loja1MilhaoDeItens, true)->Apply(Configurar);
BENCHMARK_CAPTURE(BM_DownloadNovo, LojaVaziaSemIndices, false, false)->Apply(Configurar);
// Without indexes every probe reads the whole history (minutes per merge): one run says enough.
BENCHMARK_CAPTURE(BM_DownloadNovo, Loja1MilhaoDeItensSemIndices, true, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
