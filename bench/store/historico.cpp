/*
 * Builds the SQLite stores that the benchmarks copy: an empty one with the schema, and one filled
 * with printed comandas, items and add-ons. The filled store starts as a copy of the empty one, so
 * both share the same tables. Each is built on first use, kept for the rest of the process, and
 * its folder is deleted at exit.
 */
#include "historico.h"

#include <random>
#include <system_error>

#include "platform/data_root.h"
#include "store/banco_local.h"
#include "store/conexao_sqlite.h"

namespace kelmora::bench {

using platform::DataRoot;

LogNulo& Log() {
  static LogNulo log;
  return log;
}

// The program's folder is created too, because copying a store into the root does not create
// missing directories.
std::filesystem::path PastaTemporaria(const std::string& nome) {
  std::random_device aleatorio;
  auto pasta = std::filesystem::temp_directory_path() /
               ("kelmora-bench-" + nome + "-" + std::to_string(aleatorio()));
  std::filesystem::create_directories(pasta / DataRoot::kPastaPrograma);
  return pasta;
}

PastaDoProcesso::~PastaDoProcesso() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code erro;
  std::filesystem::remove_all(pasta, erro);
}

const std::filesystem::path& LojaNova() {
  static const PastaDoProcesso modelo("modelo");
  // The connection is closed when the lambda ends, before a caller can copy the file.
  static const std::filesystem::path arquivo = [] {
    store::BancoLocal banco(DataRoot::Resolver(modelo.pasta), Log());
    banco.ConectarBanco();
    return DataRoot::Resolver(modelo.pasta).ArquivoBanco();
  }();
  return arquivo;
}

const std::filesystem::path& Historico() {
  static const PastaDoProcesso historico("historico");
  static const std::filesystem::path arquivo = [] {
    const auto& pasta = historico.pasta;
    std::filesystem::copy_file(LojaNova(), DataRoot::Resolver(pasta).ArquivoBanco());
    store::ConexaoSqlite conexao(DataRoot::Resolver(pasta).ArquivoBanco(),
                                 store::ConexaoSqlite::Modo::AbrirExistente);
    const std::string n = std::to_string(kItensDoHistorico);
    // The recursion stops at count - 1 because i starts at 0. Item i = 7 gets comanda 7 / 5 = 1,
    // number 2, code 1 * 10 + 2 = 12 and product 102; its add-on gets 17. Items end in 0 to 4 and
    // add-ons in 5 to 9, so codes never collide.
    conexao.Executar(
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(kItensDoHistorico / kItensPorComandaDoHistorico - 1) +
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

}  // namespace kelmora::bench
