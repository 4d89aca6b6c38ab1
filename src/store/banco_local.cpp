#include "store/banco_local.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/texto_do_erro.h"
#include "store/esquema.h"
#include "store/substituir_banco_danificado.h"

namespace kelmora::store {

BancoLocal::BancoLocal(platform::DataRoot raiz, platform::ActivityLog& log,
                       std::chrono::milliseconds esperaOcupado)
    : raiz_(std::move(raiz)), log_(log), espera_(esperaOcupado) {}

bool BancoLocal::ConectarBanco(Verificacao verificacao) {
  const std::filesystem::path arquivo = raiz_.ArquivoBanco();
  std::error_code erro;
  Desconectar();
  // A restore that a stop cut short left the restored copy beside a missing store: it takes its
  // place before anything would make a new, empty store.
  if (!std::filesystem::exists(arquivo, erro) && RetomarRestauracao(raiz_)) {
    log_.RegistrarLog(kFormularioPrincipal, "ConectarBanco",
                      "Restauração interrompida concluída: a cópia restaurada foi posta no lugar "
                      "de " +
                          arquivo.string());
  }
  const bool existia = std::filesystem::exists(arquivo, erro);
  if (existia) {
    conexao_ =
        std::make_unique<ConexaoSqlite>(arquivo, ConexaoSqlite::Modo::AbrirExistente, espera_);
    try {
      DefinirDurabilidade();
      Verificar(verificacao);
    } catch (...) {
      Desconectar();
      throw;
    }
  } else {
    std::filesystem::create_directories(raiz_.PastaPrograma(), erro);
    if (erro) {
      throw ErroBanco("não foi possível criar a pasta " + raiz_.PastaPrograma().string() + ": " +
                      platform::TextoDoErro(erro));
    }
    CriarBanco();
  }
  CriarIndices();
  return existia;
}

bool BancoLocal::ArquivoMovido() noexcept {
  if (!conexao_) return false;
  int movido = 0;
  if (sqlite3_file_control(conexao_->Bruto(), "main", SQLITE_FCNTL_HAS_MOVED, &movido) !=
      SQLITE_OK) {
    return false;
  }
  return movido != 0;
}

void BancoLocal::ConferirArquivo(Verificacao verificacao) {
  ConexaoSqlite& conexao = Conexao();
  conexao.EsquecerPaginas();
  Verificar(verificacao);
}

void BancoLocal::Verificar(Verificacao verificacao) {
  ConexaoSqlite& conexao = Conexao();
  const std::string nome = conexao.Arquivo().filename().string();
  // Reading the schema reads the header first: an overwritten start fails as "file is not a
  // database", a file shorter than its header says as "database disk image is malformed".
  const FieldValue tabelas =
      ComandoSql(conexao, "select count(*) from sqlite_master where type='table'").PrimeiroValor();
  if (ComoInteiro(tabelas) == 0) {
    // Emptied or cut to nothing: a store that holds nothing has nothing to keep.
    throw ErroBanco("o arquivo não contém nenhuma tabela [" + nome + "]", true);
  }
  if (verificacao != Verificacao::Integridade) return;
  if (const auto problema = conexao.ProblemaDeIntegridade()) {
    throw ErroBanco(
        "a verificação de integridade (quick_check) falhou: " + *problema + " [" + nome + "]",
        true);
  }
}

void BancoLocal::DefinirDurabilidade() {
  // A power cut must never take back a line already marked printed: it would print again. The
  // file keeps the rollback journal in DELETE mode (what every release has used, readable by
  // any SQLite) with synchronous EXTRA: the journal reaches the disk before the file is
  // written, the file before the journal is deleted, and the folder after the deletion, so a
  // commit followed at once by a power cut cannot leave the journal behind to roll it back at
  // the next start (FULL skips that last sync). That is one sync of the folder per commit more
  // than FULL; marking a ticket is one commit. Not WAL: the -wal file holds committed pages apart
  // from Banco.sqlite (a copy of the file alone misses them), and a page damaged in the file can
  // be hidden by its newer copy in the -wal, so whether damage shows would hang on when the last
  // checkpoint ran.
  try {
    conexao_->Executar("PRAGMA journal_mode=DELETE");
  } catch (const ErroBanco& e) {
    if (e.Danificado()) throw;
    // Another program holds the file in another mode right now; the next start sets it.
    log_.RegistrarLog(kFormularioPrincipal, "ConectarBanco", std::string("Except : ") + e.what());
  }
  conexao_->Executar("PRAGMA synchronous=EXTRA");
}

void BancoLocal::CriarBanco() {
  conexao_ = std::make_unique<ConexaoSqlite>(raiz_.ArquivoBanco(),
                                             ConexaoSqlite::Modo::CriarSeFaltar, espera_);
  DefinirDurabilidade();
  for (std::string_view comando : ComandosCriacaoTabelas())
    Executar(comando);
}

void BancoLocal::CriarIndices() noexcept {
  for (std::string_view comando : ComandosCriacaoIndices()) {
    try {
      Conexao().Executar(comando);
    } catch (const std::exception& e) {
      // A missing index only costs speed: the file stays usable, so the start goes on.
      log_.RegistrarLog(kFormularioPrincipal, "CriarIndices", std::string("Except : ") + e.what());
    }
  }
}

ConexaoSqlite& BancoLocal::Conexao() {
  if (!conexao_) {
    throw ErroBanco("o banco local não está conectado [" + raiz_.ArquivoBanco().string() + "]");
  }
  return *conexao_;
}

void BancoLocal::Executar(std::string_view sql) noexcept {
  try {
    ConexaoSqlite& conexao = Conexao();
    if (!conexao.EmTransacao()) conexao.Executar("BEGIN");
    log_.RegistrarLog(kFormularioPrincipal, "Executar", "Executar comando  : " + std::string(sql));
    ComandoSql(conexao, sql).Executar();
    if (conexao.EmTransacao()) conexao.Executar("COMMIT");
    log_.RegistrarLog(kFormularioPrincipal, "Executar", "Comando executado");
  } catch (const std::exception& e) {
    log_.RegistrarLog(kFormularioPrincipal, "Executar", std::string("Except : ") + e.what());
    Desfazer();
  }
}

ComandoSql BancoLocal::Preparar(std::string_view sql) {
  return ComandoSql(Conexao(), sql);
}

std::optional<std::pair<std::uint64_t, std::int64_t>> BancoLocal::VersaoDosDados() noexcept {
  if (!conexao_) return std::nullopt;
  try {
    ComandoSql versao(*conexao_, "PRAGMA data_version");
    const FieldValue valor = versao.PrimeiroValor();
    if (EhNulo(valor)) return std::nullopt;
    return std::make_pair(geracao_, ComoInteiro(valor));
  } catch (...) {
    return std::nullopt;
  }
}

void BancoLocal::IniciarTransacao() {
  Conexao().Executar("BEGIN IMMEDIATE");
}

void BancoLocal::Confirmar() {
  Conexao().Executar("COMMIT");
}

void BancoLocal::Desfazer() noexcept {
  try {
    if (conexao_ && conexao_->EmTransacao()) conexao_->Executar("ROLLBACK");
  } catch (...) {
    // Nothing more can be done; the connection closes the transaction when it goes.
  }
}

bool BancoLocal::EmTransacao() const {
  return conexao_ && conexao_->EmTransacao();
}

}  // namespace kelmora::store
