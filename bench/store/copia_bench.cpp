// The backups of the local database over a store of 1,000,000 printed comanda items with as
// many add-ons (historico.h; about 280 MB):
//
// BM_CopiaEmPassos: one whole backup as the engine makes it between ticks, a step at a time
//   (CopiaDeSeguranca::kPaginasPorPasso pages), then the check of the copy on its own thread.
//   Reported: the wall time of it all; `passo_max_ms`, the longest step, which is the most a
//   tick or an operator's command waits for a backup; `passos`; and `verificacao_ms`, the
//   check (sync to disk and integrity check), which runs beside the engine (no tick waits for
//   it).
// BM_VerificacaoNaPartida: the quick check of the whole store that the controller's start and
//   `configurar` run before using it.
// BM_IntegrityCheck, BM_QuickCheck: SQLite's two checks of the store alone, side by side, on a
//   read-only connection: the integrity check is what a backup's copy goes through (it also
//   compares every index with its table), the quick check what the start runs.
// BM_ReindexDoMaiorIndice: the REINDEX of the store's largest index (the items by comanda,
//   1,000,000 rows), as the engine runs it on the main connection between ticks when a
//   backup's check found that index damaged: what a tick may wait, once.
// BM_Restauracao: a damaged store replaced by its backup: the backup's check, the copy beside
//   the store and the renames; the start (or the tick that found the damage) waits for it.
// BM_ConferenciaAntesDoCiclo: what every tick adds before its work: the connection's kept pages
//   dropped and the header and schema read again from the file.
//
// The files are fresh copies in the system's cache, as a running shop's store mostly is.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "historico.h"
#include "platform/data_root.h"
#include "store/banco_local.h"
#include "store/conexao_sqlite.h"
#include "store/copia_de_seguranca.h"
#include "store/substituir_banco_danificado.h"

namespace {

using kelmora::bench::Historico;
using kelmora::bench::Log;
using kelmora::bench::PastaDoProcesso;
using kelmora::platform::DataRoot;
using kelmora::platform::LocalDateTime;
using kelmora::store::BancoLocal;
using kelmora::store::CopiaDeSeguranca;
using Relogio = std::chrono::steady_clock;

const LocalDateTime kAgora{2026, 12, 14, 16, 3, 18, 0};

double Ms(Relogio::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// A data root holding a copy of the history store.
struct Loja {
  Loja() : pasta("copia"), raiz(DataRoot::Resolver(pasta.pasta)) {
    std::filesystem::copy_file(Historico(), raiz.ArquivoBanco());
  }
  PastaDoProcesso pasta;
  DataRoot raiz;
};

void BM_CopiaEmPassos(benchmark::State& state) {
  double passoMaximo = 0;
  double verificacao = 0;
  int passos = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Loja loja;
    BancoLocal banco(loja.raiz, Log());
    banco.ConectarBanco();
    CopiaDeSeguranca copia(banco, kelmora::store::PastaDeCopias(loja.raiz), kAgora, 3);
    state.ResumeTiming();
    Relogio::time_point inicioDaVerificacao{};
    for (;;) {
      const auto inicio = Relogio::now();
      const auto situacao = copia.Avancar();
      if (situacao == CopiaDeSeguranca::Situacao::Copiando) {
        passoMaximo = std::max(passoMaximo, Ms(Relogio::now() - inicio));
        ++passos;
        continue;
      }
      if (situacao != CopiaDeSeguranca::Situacao::Verificando) break;
      if (inicioDaVerificacao == Relogio::time_point{}) {
        // The step that finished the copy also started the check.
        passoMaximo = std::max(passoMaximo, Ms(Relogio::now() - inicio));
        ++passos;
        inicioDaVerificacao = Relogio::now();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    verificacao = Ms(Relogio::now() - inicioDaVerificacao);
    if (copia.Estado() != CopiaDeSeguranca::Situacao::Gravada)
      state.SkipWithError(copia.Falha().c_str());
  }
  state.counters["passo_max_ms"] = passoMaximo;
  state.counters["passos"] = passos;
  state.counters["verificacao_ms"] = verificacao;
}

void BM_VerificacaoNaPartida(benchmark::State& state) {
  Loja loja;
  for (auto _ : state) {
    BancoLocal banco(loja.raiz, Log());
    banco.ConectarBanco(kelmora::store::Verificacao::Integridade);
  }
}

void BM_IntegrityCheck(benchmark::State& state) {
  Loja loja;
  kelmora::store::ConexaoSqlite conexao(loja.raiz.ArquivoBanco(),
                                        kelmora::store::ConexaoSqlite::Modo::SomenteLeitura);
  for (auto _ : state) {
    if (!conexao.ProblemasDeIntegridade(100).empty()) state.SkipWithError("integrity_check failed");
  }
}

void BM_QuickCheck(benchmark::State& state) {
  Loja loja;
  kelmora::store::ConexaoSqlite conexao(loja.raiz.ArquivoBanco(),
                                        kelmora::store::ConexaoSqlite::Modo::SomenteLeitura);
  for (auto _ : state) {
    if (conexao.ProblemaDeIntegridade()) state.SkipWithError("quick_check failed");
  }
}

void BM_ReindexDoMaiorIndice(benchmark::State& state) {
  Loja loja;
  BancoLocal banco(loja.raiz, Log());
  banco.ConectarBanco();
  for (auto _ : state)
    banco.ConexaoAberta()->ReconstruirIndices({"IDX_COMANDAPRODUTO_CODIGO"});
}

void BM_Restauracao(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Loja loja;
    const auto pastaDeCopias = kelmora::store::PastaDeCopias(loja.raiz);
    std::filesystem::create_directories(pastaDeCopias);
    std::filesystem::copy_file(loja.raiz.ArquivoBanco(),
                               pastaDeCopias / "Banco-20261214-080000.sqlite");
    state.ResumeTiming();
    const auto feita = kelmora::store::SubstituirBancoDanificado(loja.raiz, kAgora, "bench");
    if (!feita.restaurada) state.SkipWithError("no backup restored");
  }
}

void BM_ConferenciaAntesDoCiclo(benchmark::State& state) {
  Loja loja;
  BancoLocal banco(loja.raiz, Log());
  banco.ConectarBanco();
  for (auto _ : state)
    banco.ConferirArquivo();
}

void Configurar(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
}

BENCHMARK(BM_CopiaEmPassos)->Apply(Configurar);
BENCHMARK(BM_VerificacaoNaPartida)->Apply(Configurar);
BENCHMARK(BM_IntegrityCheck)->Apply(Configurar);
BENCHMARK(BM_QuickCheck)->Apply(Configurar);
BENCHMARK(BM_ReindexDoMaiorIndice)->Apply(Configurar);
BENCHMARK(BM_Restauracao)->Apply(Configurar);
BENCHMARK(BM_ConferenciaAntesDoCiclo)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
