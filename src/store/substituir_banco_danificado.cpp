#include "store/substituir_banco_danificado.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "platform/instancia_unica.h"
#include "store/conexao_sqlite.h"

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

// The backup copied beside the store under a passing name, to be renamed into its place: a
// copy cut short never stands as the store.
std::filesystem::path Passagem(const std::filesystem::path& banco) {
  return ComFinal(banco, ".restaurando");
}

void ApagarPassagem(const std::filesystem::path& banco) {
  std::error_code erro;
  std::filesystem::remove(Passagem(banco), erro);
  std::filesystem::remove(ComFinal(Passagem(banco), "-journal"), erro);
}

// The newest backup that passes its check, copied to the passing name; the others into
// `recusadas`.
std::optional<CopiaGuardada> PrepararCopia(const std::filesystem::path& pasta,
                                           const std::filesystem::path& banco,
                                           std::vector<std::string>& recusadas) {
  for (const CopiaGuardada& copia : CopiasGuardadas(pasta)) {
    if (const auto problema = ProblemaNoArquivo(copia.arquivo)) {
      recusadas.push_back(copia.arquivo.string() + ": " + *problema);
      continue;
    }
    ApagarPassagem(banco);
    try {
      CopiarBanco(copia.arquivo, Passagem(banco));
      SoDoDono(Passagem(banco));
      return copia;
    } catch (const std::exception& e) {
      ApagarPassagem(banco);
      recusadas.push_back(copia.arquivo.string() + ": " + e.what());
    }
  }
  return std::nullopt;
}

}  // namespace

SubstituicaoDoBanco SubstituirBancoDanificado(const platform::DataRoot& raiz,
                                              const platform::LocalDateTime& agora,
                                              std::string motivo) {
  SubstituicaoDoBanco feita;
  feita.motivo = std::move(motivo);
  feita.pastaDeCopias = PastaDeCopias(raiz);
  const std::filesystem::path banco = raiz.ArquivoBanco();

  const std::filesystem::path arquivoDaTrava = raiz.PastaPrograma() / "Recuperacao.lock";
  std::unique_ptr<platform::InstanciaUnica> trava = platform::TentarInstanciaUnica(arquivoDaTrava);
  if (!trava) {
    const auto limite =
        std::chrono::steady_clock::now() + std::chrono::seconds(kSegundosDeEsperaDaRecuperacao);
    while (!trava) {
      if (std::chrono::steady_clock::now() >= limite) {
        throw ErroBanco("outro programa recupera o banco local " + banco.string() + " há mais de " +
                        std::to_string(kSegundosDeEsperaDaRecuperacao) + " s (trava " +
                        arquivoDaTrava.string() + ")");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      trava = platform::TentarInstanciaUnica(arquivoDaTrava);
    }
    // It found the same damage and replaced the file: whatever stands there now is its work.
    feita.feitaPorOutro = true;
    return feita;
  }

  // The backup is made ready first, so that a stop in the middle leaves a store in place or
  // one rename away from it.
  feita.restaurada = PrepararCopia(feita.pastaDeCopias, banco, feita.recusadas);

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
    ApagarPassagem(banco);
    throw;
  }

  if (feita.restaurada) {
    std::error_code erro;
    std::filesystem::rename(Passagem(banco), banco, erro);
    if (erro) {
      const std::string texto = "não foi possível pôr a cópia " +
                                feita.restaurada->arquivo.string() + " no lugar de " +
                                banco.string() + ": " + erro.message();
      ApagarPassagem(banco);
      feita.recusadas.push_back(feita.restaurada->arquivo.string() + ": " + texto);
      feita.restaurada.reset();
    }
  }
  return feita;
}

}  // namespace kelmora::store
