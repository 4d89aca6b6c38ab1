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

using kelmora::platform::DataRoot;
using kelmora::platform::LocalDateTime;
using kelmora::store::BancoLocal;
using kelmora::store::ConexaoSqlite;
using kelmora::store::GravacaoBancoLocal;
using kelmora::store::RecordSets;

constexpr int kComandas = 200;
constexpr int kItensPorComanda = 5;
constexpr int kLinhasPorDownload = kComandas + 2 * kComandas * kItensPorComanda;
constexpr int kItensAnteriores = 1'000'000;

class LogNulo final : public kelmora::platform::ActivityLog {
 public:
  void RegistrarLog(std::string_view, std::string_view, std::string_view) noexcept override {}
};
class ConsoleNulo final : public kelmora::platform::Console {
 public:
  void AtualizarStatus(std::string_view) override {}
  void AdicionarLinhaLog(std::string_view) override {}
  void MostrarAlerta(std::string_view, std::string_view) override {}
  void MostrarMensagem(std::string_view, std::string_view) override {}
  void AtualizarEmpresa(std::string_view, std::string_view, std::string_view) override {}
  void MostrarConfiguracoes() override {}
};
class RelogioFixo final : public kelmora::platform::Clock {
 public:
  LocalDateTime Agora() const override { return {2026, 12, 14, 16, 3, 18, 42}; }
};

LogNulo& Log() {
  static LogNulo log;
  return log;
}

std::filesystem::path PastaTemporaria(const std::string& nome) {
  std::random_device aleatorio;
  auto pasta = std::filesystem::temp_directory_path() /
               ("kelmora-bench-" + nome + "-" + std::to_string(aleatorio()));
  std::filesystem::create_directories(pasta / DataRoot::kPastaPrograma);
  return pasta;
}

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

// The history file: 200,000 comandas with 1,000,000 printed items and 1,000,000 add-ons, made
// once and copied for each benchmark, with codes below every download's.
// A folder that goes with the process.
struct PastaDoProcesso {
  explicit PastaDoProcesso(const std::string& nome) : pasta(PastaTemporaria(nome)) {}
  ~PastaDoProcesso() {
    std::error_code erro;
    std::filesystem::remove_all(pasta, erro);
  }
  std::filesystem::path pasta;
};

// A new store as the first start makes it, made once and copied for every empty store, so
// that making the tables does not load the disk between timed merges.
const std::filesystem::path& LojaNova() {
  static const PastaDoProcesso modelo("modelo");
  static const std::filesystem::path arquivo = [] {
    BancoLocal banco(DataRoot::Resolver(modelo.pasta), Log());
    banco.ConectarBanco();
    return DataRoot::Resolver(modelo.pasta).ArquivoBanco();
  }();
  return arquivo;
}

// The history file: 200,000 comandas with 1,000,000 printed items and 1,000,000 add-ons, made
// once and copied for each benchmark, with codes below every download's.
const std::filesystem::path& Historico() {
  static const PastaDoProcesso historico("historico");
  static const std::filesystem::path arquivo = [] {
    const auto& pasta = historico.pasta;
    std::filesystem::copy_file(LojaNova(), DataRoot::Resolver(pasta).ArquivoBanco());
    ConexaoSqlite conexao(DataRoot::Resolver(pasta).ArquivoBanco(),
                          ConexaoSqlite::Modo::AbrirExistente);
    const std::string n = std::to_string(kItensAnteriores);
    conexao.Executar(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kItensAnteriores / kItensPorComanda - 1) +
        ") INSERT INTO COMANDA SELECT i, i % 500 + 1, 'Mesa ' || (i % 40), "
        "'2025-06-01 12:00:00', 1, 3 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        " - 1) INSERT INTO COMANDAPRODUTO SELECT i / 5, (i / 5) % 500 + 1, (i / 5) * 10 + i % 5, "
        "100 + i % 5, 1, 'X-Burguer especial da casa', 24.9, 24.9, 0, 'sem cebola', "
        "'2025-06-01 12:00:00', 8, '', 'Cozinha', 'TCP:10.0.0.7:9100', 'Epson', 1 FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        n +
        " - 1) INSERT INTO COMANDASUBPRODUTO SELECT i / 5, (i / 5) % 500 + 1, "
        "(i / 5) * 10 + i % 5, (i / 5) * 10 + i % 5 + 5, 1, 3.5, 3.5, 3.5, 3.5, '', 200, "
        "'Bacon extra', 'UN' FROM n;"
        "COMMIT;");
    return DataRoot::Resolver(pasta).ArquivoBanco();
  }();
  return arquivo;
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
