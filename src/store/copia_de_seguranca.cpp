#include "store/copia_de_seguranca.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <tuple>

#include "platform/regional_formats.h"

namespace kelmora::store {

namespace {

constexpr const char* kPrefixo = "Banco-";
constexpr const char* kExtensao = ".sqlite";
constexpr const char* kParcial = ".parcial";

// "20261214-160318".
std::string Carimbo(const platform::LocalDateTime& t) {
  return platform::QuatroDigitos(t.ano) + platform::DoisDigitos(t.mes) +
         platform::DoisDigitos(t.dia) + "-" + platform::DoisDigitos(t.hora) +
         platform::DoisDigitos(t.minuto) + platform::DoisDigitos(t.segundo);
}

bool SoDigitos(std::string_view texto) {
  return !texto.empty() &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int Numero(std::string_view texto) {
  int valor = 0;
  for (char c : texto)
    valor = valor * 10 + (c - '0');
  return valor;
}

// "Banco-20261214-160318.sqlite" or "Banco-20261214-160318-2.sqlite": the date-time and the
// sequence (1 when none).
std::optional<std::pair<platform::LocalDateTime, int>> LerNome(const std::string& nome) {
  const std::string_view prefixo = kPrefixo;
  const std::string_view extensao = kExtensao;
  if (nome.size() < prefixo.size() + 15 + extensao.size() || nome.rfind(prefixo, 0) != 0 ||
      nome.compare(nome.size() - extensao.size(), extensao.size(), extensao) != 0) {
    return std::nullopt;
  }
  const std::string_view meio =
      std::string_view(nome).substr(prefixo.size(), nome.size() - prefixo.size() - extensao.size());
  if (!SoDigitos(meio.substr(0, 8)) || meio[8] != '-' || !SoDigitos(meio.substr(9, 6))) {
    return std::nullopt;
  }
  int sequencia = 1;
  if (meio.size() > 15) {
    if (meio[15] != '-' || !SoDigitos(meio.substr(16)) || meio.size() > 22) return std::nullopt;
    sequencia = Numero(meio.substr(16));
  }
  const platform::LocalDateTime data{Numero(meio.substr(0, 4)),
                                     Numero(meio.substr(4, 2)),
                                     Numero(meio.substr(6, 2)),
                                     Numero(meio.substr(9, 2)),
                                     Numero(meio.substr(11, 2)),
                                     Numero(meio.substr(13, 2)),
                                     0};
  return std::pair(data, sequencia);
}

}  // namespace

std::filesystem::path PastaDeCopias(const platform::DataRoot& raiz) {
  return raiz.PastaPrograma() / kPastaDeCopias;
}

std::vector<CopiaGuardada> CopiasGuardadas(const std::filesystem::path& pasta) {
  struct Achada {
    CopiaGuardada copia;
    int sequencia;
  };
  std::vector<Achada> achadas;
  std::error_code erro;
  for (std::filesystem::directory_iterator it(pasta, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    if (!it->is_regular_file(erro)) continue;
    if (const auto nome = LerNome(it->path().filename().string())) {
      achadas.push_back({{it->path(), nome->first}, nome->second});
    }
  }
  const auto chave = [](const Achada& a) {
    const platform::LocalDateTime& d = a.copia.data;
    return std::tuple(d.ano, d.mes, d.dia, d.hora, d.minuto, d.segundo, a.sequencia);
  };
  std::sort(achadas.begin(), achadas.end(),
            [&chave](const Achada& a, const Achada& b) { return chave(a) > chave(b); });
  std::vector<CopiaGuardada> copias;
  for (Achada& a : achadas)
    copias.push_back(std::move(a.copia));
  return copias;
}

std::filesystem::path NomeLivreComDataHora(const std::filesystem::path& pasta,
                                           const std::string& prefixo,
                                           const platform::LocalDateTime& quando,
                                           const std::string& extensao,
                                           const std::vector<std::string>& tambem) {
  const std::string base = prefixo + Carimbo(quando);
  for (int n = 1;; ++n) {
    const std::filesystem::path candidato =
        pasta / (base + (n == 1 ? "" : "-" + std::to_string(n)) + extensao);
    std::error_code erro;
    bool ocupado = std::filesystem::exists(candidato, erro);
    for (const std::string& outro : tambem) {
      ocupado = ocupado || std::filesystem::exists(candidato.string() + outro, erro);
    }
    if (!ocupado) return candidato;
  }
}

std::optional<std::string> ProblemaNoArquivo(const std::filesystem::path& arquivo,
                                             const std::atomic<bool>* parar) {
  try {
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::SomenteLeitura);
    return conexao.ProblemaDeIntegridade(parar);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

std::optional<std::string> GravarNoDisco(const std::filesystem::path& arquivo) {
  try {
    // A commit with synchronous FULL syncs the whole file, the pages the copy left in the
    // system's cache included; writing back the header's own user version changes nothing
    // else.
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::AbrirExistente);
    conexao.Executar("PRAGMA synchronous=FULL");
    const FieldValue versao = ComandoSql(conexao, "PRAGMA user_version").PrimeiroValor();
    conexao.Executar("PRAGMA user_version=" + std::to_string(ComoInteiro(versao)));
    return std::nullopt;
  } catch (const std::exception& e) {
    return "não foi possível gravar a cópia no disco: " + std::string(e.what());
  }
}

void CopiarBanco(const std::filesystem::path& origem, const std::filesystem::path& destino) {
  ConexaoSqlite de(origem, ConexaoSqlite::Modo::SomenteLeitura);
  ConexaoSqlite para(destino, ConexaoSqlite::Modo::CriarSeFaltar);
  sqlite3_backup* copia = sqlite3_backup_init(para.Bruto(), "main", de.Bruto(), "main");
  if (copia == nullptr) {
    throw ErroBanco("não foi possível copiar " + origem.string() + " para " + destino.string() +
                    ": " + sqlite3_errmsg(para.Bruto()));
  }
  const int passo = sqlite3_backup_step(copia, -1);
  const int fim = sqlite3_backup_finish(copia);
  if (passo != SQLITE_DONE || fim != SQLITE_OK) {
    throw ErroBanco("não foi possível copiar " + origem.string() + " para " + destino.string() +
                    ": " + sqlite3_errstr(passo != SQLITE_DONE ? passo : fim));
  }
}

void SoDoDono(const std::filesystem::path& caminho, bool pasta) noexcept {
  using std::filesystem::perms;
  std::error_code erro;
  std::filesystem::permissions(caminho,
                               pasta ? perms::owner_all : perms::owner_read | perms::owner_write,
                               std::filesystem::perm_options::replace, erro);
}

CopiaDeSeguranca::CopiaDeSeguranca(BancoLocal& banco, std::filesystem::path pasta,
                                   platform::LocalDateTime agora, int manter)
    : banco_(banco),
      pasta_(std::move(pasta)),
      arquivo_(NomeLivreComDataHora(pasta_, kPrefixo, agora, kExtensao, {kParcial})),
      parcial_(arquivo_.string() + kParcial),
      manter_(std::max(manter, 1)),
      geracao_(banco.Geracao()) {}

CopiaDeSeguranca::~CopiaDeSeguranca() {
  if (situacao_ == Situacao::Copiando || situacao_ == Situacao::Verificando) Descartar();
}

CopiaDeSeguranca::Situacao CopiaDeSeguranca::Avancar() {
  try {
    if (situacao_ == Situacao::Copiando) {
      if (copia_ == nullptr) Iniciar();
      if (situacao_ == Situacao::Copiando) Copiar();
    } else if (situacao_ == Situacao::Verificando) {
      Verificar();
    }
  } catch (const std::exception& e) {
    Falhar(e.what());
  }
  return situacao_;
}

void CopiaDeSeguranca::Iniciar() {
  std::error_code erro;
  std::filesystem::create_directories(pasta_, erro);
  if (erro) {
    Falhar("não foi possível criar a pasta " + pasta_.string() + ": " + erro.message());
    return;
  }
  SoDoDono(pasta_, true);
  // A copy cut short by a stop or a power cut is worth nothing.
  for (std::filesystem::directory_iterator it(pasta_, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    if (it->path().extension() == kParcial) std::filesystem::remove(it->path(), erro);
  }
  ConexaoSqlite* origem = banco_.ConexaoAberta();
  if (origem == nullptr || banco_.Geracao() != geracao_) {
    Falhar("o banco local não está aberto");
    return;
  }
  destino_ = std::make_unique<ConexaoSqlite>(parcial_, ConexaoSqlite::Modo::CriarSeFaltar);
  SoDoDono(parcial_);
  // A copy cut short is deleted, never rolled back: no journal. And no sync when the copy ends
  // (hundreds of milliseconds for a large store): the check's thread does it (GravarNoDisco).
  destino_->Executar("PRAGMA journal_mode=OFF");
  destino_->Executar("PRAGMA synchronous=OFF");
  copia_ = sqlite3_backup_init(destino_->Bruto(), "main", origem->Bruto(), "main");
  if (copia_ == nullptr) Falhar(sqlite3_errmsg(destino_->Bruto()));
}

void CopiaDeSeguranca::Copiar() {
  if (banco_.ConexaoAberta() == nullptr || banco_.Geracao() != geracao_) {
    Falhar("o banco local foi fechado ou reaberto durante a cópia");
    return;
  }
  const int rc = sqlite3_backup_step(copia_, kPaginasPorPasso);
  total_ = sqlite3_backup_pagecount(copia_);
  copiadas_ = total_ - sqlite3_backup_remaining(copia_);
  aguardandoTrava_ = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  if (rc == SQLITE_OK || aguardandoTrava_) return;  // more, or later
  if (rc != SQLITE_DONE) {
    const int primario = rc & 0xff;
    Falhar(std::string("a cópia parou: ") + sqlite3_errstr(rc),
           primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB);
    return;
  }
  const int fim = sqlite3_backup_finish(copia_);
  copia_ = nullptr;
  if (fim != SQLITE_OK) {
    Falhar(std::string("a cópia não terminou: ") + sqlite3_errstr(fim));
    return;
  }
  destino_.reset();
  // The check reads the whole copy: a thread of its own, with a connection of its own to a file
  // nobody else uses, so that the engine goes on meanwhile.
  std::packaged_task<std::optional<std::string>()> tarefa(
      [arquivo = parcial_, parar = &parar_]() -> std::optional<std::string> {
        if (auto falha = GravarNoDisco(arquivo)) return falha;
        return ProblemaNoArquivo(arquivo, parar);
      });
  verificacao_ = tarefa.get_future();
  verificador_ = std::thread(std::move(tarefa));
  situacao_ = Situacao::Verificando;
}

void CopiaDeSeguranca::Verificar() {
  if (verificacao_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  verificador_.join();
  if (const auto problema = verificacao_.get()) {
    Falhar("a cópia não passou na verificação de integridade: " + *problema, true);
    return;
  }
  std::error_code erro;
  std::filesystem::rename(parcial_, arquivo_, erro);
  if (erro) {
    Falhar("não foi possível dar à cópia o nome " + arquivo_.filename().string() + ": " +
           erro.message());
    return;
  }
  SoDoDono(arquivo_);
  situacao_ = Situacao::Gravada;
  ApagarAntigas();
}

void CopiaDeSeguranca::Falhar(std::string mensagem, bool origemSuspeita) {
  falha_ = "cópia de segurança " + arquivo_.string() + ": " + std::move(mensagem);
  origemSuspeita_ = origemSuspeita;
  Descartar();
  situacao_ = Situacao::Falhou;
}

void CopiaDeSeguranca::Descartar() noexcept {
  if (copia_ != nullptr) {
    sqlite3_backup_finish(copia_);
    copia_ = nullptr;
  }
  destino_.reset();
  if (verificador_.joinable()) {
    // The check stops within a few thousand of SQLite's steps once asked.
    parar_ = true;
    verificador_.join();
  }
  std::error_code erro;
  std::filesystem::remove(parcial_, erro);
  std::filesystem::remove(parcial_.string() + "-journal", erro);
}

void CopiaDeSeguranca::ApagarAntigas() noexcept {
  try {
    const std::vector<CopiaGuardada> copias = CopiasGuardadas(pasta_);
    for (std::size_t i = static_cast<std::size_t>(manter_); i < copias.size(); ++i) {
      std::error_code erro;
      std::filesystem::remove(copias[i].arquivo, erro);
    }
  } catch (...) {
    // The next backup tries again; too many old copies cost only disk space.
  }
}

}  // namespace kelmora::store
