#include "store/banco_local.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "store/esquema.h"

namespace kelmora::store {

BancoLocal::BancoLocal(platform::DataRoot raiz, platform::ActivityLog& log,
                       std::chrono::milliseconds esperaOcupado)
    : raiz_(std::move(raiz)), log_(log), espera_(esperaOcupado) {}

bool BancoLocal::ConectarBanco() {
  const std::filesystem::path arquivo = raiz_.ArquivoBanco();
  std::error_code erro;
  const bool existia = std::filesystem::exists(arquivo, erro);
  conexao_.reset();
  if (existia) {
    conexao_ =
        std::make_unique<ConexaoSqlite>(arquivo, ConexaoSqlite::Modo::AbrirExistente, espera_);
  } else {
    std::filesystem::create_directories(raiz_.PastaPrograma(), erro);
    if (erro) {
      throw ErroBanco("não foi possível criar a pasta " + raiz_.PastaPrograma().string() + ": " +
                      erro.message());
    }
    CriarBanco();
  }
  CriarIndices();
  return existia;
}

void BancoLocal::CriarBanco() {
  conexao_ = std::make_unique<ConexaoSqlite>(raiz_.ArquivoBanco(),
                                             ConexaoSqlite::Modo::CriarSeFaltar, espera_);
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
