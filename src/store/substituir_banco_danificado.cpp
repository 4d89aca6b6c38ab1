#include "store/substituir_banco_danificado.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/instancia_unica.h"
#include "platform/sincronizar_pasta.h"
#include "store/conexao_sqlite.h"
#include "store/conferencia_apos_restauracao.h"

namespace kelmora::store {

namespace {

// The journal files SQLite may keep beside a database, in the order they are moved.
constexpr const char* kJornais[] = {"-journal", "-wal", "-shm"};

std::filesystem::path ComFinal(const std::filesystem::path& arquivo, const char* final) {
  return arquivo.string() + final;
}

bool Existe(const std::filesystem::path& arquivo) {
  std::error_code erro;
  return std::filesystem::exists(arquivo, erro);
}

void Mover(const std::filesystem::path& de, const std::filesystem::path& para) {
  std::error_code erro;
  std::filesystem::rename(de, para, erro);
  if (erro) {
    throw ErroBanco("não foi possível guardar o banco local danificado " + de.string() + " como " +
                    para.filename().string() + ": " + erro.message());
  }
  SoDoDono(para);
}

void ApagarPassagem(const std::filesystem::path& passagem) {
  std::error_code erro;
  std::filesystem::remove(passagem, erro);
  std::filesystem::remove(ComFinal(passagem, "-journal"), erro);
}

// Whole megabytes, rounded up: "13 MB".
std::string Megabytes(std::uintmax_t bytes) {
  return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// What is left to do when the machine keeps the restore from finishing.
constexpr const char* kNadaMudou =
    "; nada foi mudado: o banco danificado e as cópias de segurança continuam onde estão, e a "
    "restauração será tentada de novo";

// Room for a whole copy of the backup beside the store, and some more for the copy's journal.
void ExigirEspaco(const CopiaGuardada& copia, const std::filesystem::path& pasta) {
  std::error_code erro;
  const std::uintmax_t tamanho = std::filesystem::file_size(copia.arquivo, erro);
  if (erro) return;
  const std::filesystem::space_info espaco = std::filesystem::space(pasta, erro);
  if (erro) return;
  const std::uintmax_t precisa = tamanho + tamanho / 10 + (1u << 20);
  if (espaco.available >= precisa) return;
  throw ErroBanco("disco cheio: restaurar a cópia de segurança " + copia.arquivo.string() +
                  " precisa de " + Megabytes(precisa) + " livres em " + pasta.string() + " e há " +
                  Megabytes(espaco.available) + kNadaMudou);
}

// The backup copied to `destino` with SQLite's backup API. Raises ErroBanco with Danificado()
// when the backup itself cannot be read as a database (an older backup may do), otherwise for
// a failure of the machine (the disk full, a write that failed), which no other backup would
// mend.
void CopiarParaRestaurar(const std::filesystem::path& origem,
                         const std::filesystem::path& destino) {
  std::unique_ptr<ConexaoSqlite> de;
  try {
    de = std::make_unique<ConexaoSqlite>(origem, ConexaoSqlite::Modo::SomenteLeitura);
  } catch (const ErroBanco& e) {
    throw ErroBanco(e.what(), true);
  }
  ConexaoSqlite para(destino, ConexaoSqlite::Modo::CriarSeFaltar);
  sqlite3_backup* copia = sqlite3_backup_init(para.Bruto(), "main", de->Bruto(), "main");
  if (copia == nullptr) {
    throw ErroBanco("não foi possível copiar " + origem.string() + " para " + destino.string() +
                    ": " + sqlite3_errmsg(para.Bruto()) + kNadaMudou);
  }
  const int passo = sqlite3_backup_step(copia, -1);
  const int fim = sqlite3_backup_finish(copia);
  const int rc = passo != SQLITE_DONE ? passo : fim;
  if (rc == SQLITE_DONE || rc == SQLITE_OK) return;
  const int primario = rc & 0xff;
  if (primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB) {
    throw ErroBanco("a cópia " + origem.string() + " não pôde ser lida: " + sqlite3_errstr(rc),
                    true);
  }
  const std::string causa =
      primario == SQLITE_FULL ? std::string("disco cheio") : std::string(sqlite3_errstr(rc));
  throw ErroBanco(causa + " ao copiar " + origem.string() + " para " + destino.string() +
                  kNadaMudou);
}

// The newest backup that passes its check, copied to the passing name; the others into
// `recusadas`. A failure of the machine stops it (ErroBanco), with nothing left behind.
std::optional<CopiaGuardada> PrepararCopia(const std::filesystem::path& pasta,
                                           const std::filesystem::path& passagem,
                                           std::vector<std::string>& recusadas) {
  for (const CopiaGuardada& copia : CopiasGuardadas(pasta)) {
    if (const auto problema = ProblemaNoArquivo(copia.arquivo)) {
      recusadas.push_back(copia.arquivo.string() + ": " + *problema);
      continue;
    }
    ExigirEspaco(copia, passagem.parent_path());
    ApagarPassagem(passagem);
    try {
      CopiarParaRestaurar(copia.arquivo, passagem);
      SoDoDono(passagem);
      return copia;
    } catch (const ErroBanco& e) {
      ApagarPassagem(passagem);
      if (!e.Danificado()) throw;
      recusadas.push_back(copia.arquivo.string() + ": " + e.what());
    }
  }
  return std::nullopt;
}

// What tells one file from another at the same name: another program that replaced the store
// changed it.
struct Identidade {
  bool existe = false;
  std::uintmax_t tamanho = 0;
  std::filesystem::file_time_type alterado{};
  bool operator==(const Identidade&) const = default;
};

Identidade IdentidadeDe(const std::filesystem::path& arquivo) {
  Identidade identidade;
  std::error_code erro;
  identidade.existe = std::filesystem::exists(arquivo, erro);
  if (!identidade.existe) return identidade;
  identidade.tamanho = std::filesystem::file_size(arquivo, erro);
  identidade.alterado = std::filesystem::last_write_time(arquivo, erro);
  return identidade;
}

std::filesystem::path ArquivoDaTrava(const platform::DataRoot& raiz) {
  return raiz.PastaPrograma() / "Recuperacao.lock";
}

// The recovery lock, waiting for another program that holds it. `esperou` tells whether it
// had to. Throws ErroBanco when the wait outlasts its limit.
std::unique_ptr<platform::InstanciaUnica> TravaDaRecuperacao(const platform::DataRoot& raiz,
                                                             bool& esperou) {
  const std::filesystem::path arquivo = ArquivoDaTrava(raiz);
  std::unique_ptr<platform::InstanciaUnica> trava = platform::TentarInstanciaUnica(arquivo);
  esperou = trava == nullptr;
  const auto limite =
      std::chrono::steady_clock::now() + std::chrono::seconds(kSegundosDeEsperaDaRecuperacao);
  while (!trava) {
    if (std::chrono::steady_clock::now() >= limite) {
      throw ErroBanco("outro programa recupera o banco local " + raiz.ArquivoBanco().string() +
                      " há mais de " + std::to_string(kSegundosDeEsperaDaRecuperacao) +
                      " s (trava " + arquivo.string() + ")");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    trava = platform::TentarInstanciaUnica(arquivo);
  }
  return trava;
}

}  // namespace

std::filesystem::path PassagemDaRestauracao(const platform::DataRoot& raiz) {
  return ComFinal(raiz.ArquivoBanco(), ".restaurando");
}

SubstituicaoDoBanco SubstituirBancoDanificado(const platform::DataRoot& raiz,
                                              const platform::LocalDateTime& agora,
                                              std::string motivo) {
  SubstituicaoDoBanco feita;
  feita.motivo = std::move(motivo);
  feita.pastaDeCopias = PastaDeCopias(raiz);
  const std::filesystem::path banco = raiz.ArquivoBanco();
  const std::filesystem::path passagem = PassagemDaRestauracao(raiz);

  const Identidade vista = IdentidadeDe(banco);
  bool esperou = false;
  const std::unique_ptr<platform::InstanciaUnica> trava = TravaDaRecuperacao(raiz, esperou);
  // Another program found the same damage and replaced the file, before this one came to the
  // lock or while it waited: whatever stands there now is its work.
  if (esperou || IdentidadeDe(banco) != vista) {
    feita.feitaPorOutro = true;
    return feita;
  }

  // The backup is made ready first, so that a stop in the middle leaves a store in place or
  // the copy one rename away from it.
  feita.restaurada = PrepararCopia(feita.pastaDeCopias, passagem, feita.recusadas);
  if (feita.restaurada) {
    // Before anything moves: a restore that a stop cuts short is still conferred.
    try {
      AnotarConferenciaAposRestauracao(raiz);
    } catch (...) {
      ApagarPassagem(passagem);
      throw;
    }
  }

  // The journals go before the file: one left beside a new Banco.sqlite would be played into
  // it.
  const std::filesystem::path guardado =
      NomeLivreComDataHora(raiz.PastaPrograma(), "Banco-danificado-", agora, ".sqlite",
                           {kJornais[0], kJornais[1], kJornais[2]});
  try {
    for (const char* jornal : kJornais) {
      if (!Existe(ComFinal(banco, jornal))) continue;
      Mover(ComFinal(banco, jornal), ComFinal(guardado, jornal));
      feita.guardados.push_back(ComFinal(guardado, jornal));
    }
    if (Existe(banco)) {
      Mover(banco, guardado);
      feita.guardados.insert(feita.guardados.begin(), guardado);
    }
  } catch (...) {
    ApagarPassagem(passagem);
    throw;
  }

  if (feita.restaurada) {
    std::error_code erro;
    std::filesystem::rename(passagem, banco, erro);
    if (erro) {
      // The copy stays under its passing name: the next connection takes it up.
      platform::SincronizarPasta(raiz.PastaPrograma());
      throw ErroBanco("não foi possível pôr a cópia " + feita.restaurada->arquivo.string() +
                      " no lugar de " + banco.string() + ": " + erro.message() + "; ela fica em " +
                      passagem.string() + " e entra no lugar na próxima abertura do banco");
    }
  }
  platform::SincronizarPasta(raiz.PastaPrograma());
  return feita;
}

std::optional<std::vector<std::string>> ReconstruirIndicesDanificados(
    const std::filesystem::path& banco) {
  try {
    ConexaoSqlite conexao(banco, ConexaoSqlite::Modo::AbrirExistente);
    std::vector<std::string> reconstruidos;
    // The check names a bounded number of complaints: an index it did not reach shows in the
    // next round.
    for (int rodada = 0; rodada < 10; ++rodada) {
      const std::vector<std::string> problemas = conexao.ProblemasDeIntegridade(100);
      if (problemas.empty()) {
        if (reconstruidos.empty()) return std::nullopt;
        return reconstruidos;
      }
      const auto indices = IndicesAReconstruir(problemas);
      if (!indices || indices->empty()) return std::nullopt;
      conexao.ReconstruirIndices(*indices);
      reconstruidos.insert(reconstruidos.end(), indices->begin(), indices->end());
    }
  } catch (...) {
  }
  return std::nullopt;
}

bool ExisteBanco(const platform::DataRoot& raiz) {
  return Existe(raiz.ArquivoBanco()) || Existe(PassagemDaRestauracao(raiz));
}

bool RetomarRestauracao(const platform::DataRoot& raiz) {
  const std::filesystem::path banco = raiz.ArquivoBanco();
  const std::filesystem::path passagem = PassagemDaRestauracao(raiz);
  if (Existe(banco) || !Existe(passagem)) return false;
  try {
    bool esperou = false;
    const std::unique_ptr<platform::InstanciaUnica> trava = TravaDaRecuperacao(raiz, esperou);
    // Under the lock, again: another program may have finished it meanwhile.
    if (Existe(banco) || !Existe(passagem)) return false;
    if (ProblemaNoArquivo(passagem)) {
      ApagarPassagem(passagem);
      return false;
    }
    std::error_code erro;
    std::filesystem::rename(passagem, banco, erro);
    if (erro) return false;
    platform::SincronizarPasta(raiz.PastaPrograma());
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace kelmora::store
