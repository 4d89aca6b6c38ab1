/*
 * Makes numbered backup copies of the SQLite store, lists and prunes them, and checks a copy's
 * integrity, rebuilding its damaged indexes. CopiaDeSeguranca is a state machine driven by
 * repeated Avancar calls: pages are copied in batches into a ".parcial" file, a separate thread
 * then checks that file, and a copy that passes is renamed to its final name before old ones are
 * deleted. Failures at these stages go through Falhar, which discards the partial file. Listing,
 * numbering and pruning rest on parsing the number and date back out of the file names.
 */
#include "store/copia_de_seguranca.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <system_error>
#include <tuple>

#include "platform/regional_formats.h"

namespace kelmora::store {

namespace {

constexpr const char* kPrefixo = "Banco-";
constexpr const char* kExtensao = ".sqlite";
constexpr const char* kParcial = ".parcial";
// What a copy cut short may leave: the copy, and the journal of its check's REINDEX.
constexpr const char* kRestos[] = {".parcial", ".parcial-journal"};
// Digits of a backup's number, at least: a hundred million backups.
constexpr std::size_t kDigitosDoNumero = 8;
// Complaints of one round of the integrity check: enough to name every damaged index the
// round reaches, few enough to read in the activity log.
constexpr int kQueixasPorRodada = 100;
// Complaints quoted in a failure's message.
constexpr std::size_t kQueixasNaMensagem = 3;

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

// The caller must pass digits alone, and at most 18 of them, the longest run that fits a 64-bit
// integer whatever the digits are.
std::int64_t Numero(std::string_view texto) {
  std::int64_t valor = 0;
  for (char c : texto)
    valor = valor * 10 + (c - '0');
  return valor;
}

bool TerminaCom(std::string_view texto, std::string_view final) {
  return texto.size() >= final.size() &&
         texto.compare(texto.size() - final.size(), final.size(), final) == 0;
}

// Two dashes in a row, or one at an end, give an empty part, which SoDigitos then refuses.
std::vector<std::string_view> Partes(std::string_view texto) {
  std::vector<std::string_view> partes;
  for (std::size_t inicio = 0;;) {
    const std::size_t traco = texto.find('-', inicio);
    partes.push_back(texto.substr(inicio, traco - inicio));
    if (traco == std::string_view::npos) return partes;
    inicio = traco + 1;
  }
}

struct NomeDeCopia {
  platform::LocalDateTime data;
  std::int64_t numero = 0;     // 0: a name from before the numbers
  std::int64_t repeticao = 1;  // the "-N" of those names in the same second
};

platform::LocalDateTime DataDoNome(std::string_view dia, std::string_view hora) {
  return {static_cast<int>(Numero(dia.substr(0, 4))),
          static_cast<int>(Numero(dia.substr(4, 2))),
          static_cast<int>(Numero(dia.substr(6, 2))),
          static_cast<int>(Numero(hora.substr(0, 2))),
          static_cast<int>(Numero(hora.substr(2, 2))),
          static_cast<int>(Numero(hora.substr(4, 2))),
          0};
}

// "Banco-00000042-20261214-160318.sqlite"; before the numbers "Banco-20261214-160318.sqlite"
// or "Banco-20261214-160318-2.sqlite". The eight digits of a date and the six of a time tell
// the two apart.
std::optional<NomeDeCopia> LerNome(std::string_view nome) {
  const std::string_view prefixo = kPrefixo;
  const std::string_view extensao = kExtensao;
  if (nome.size() <= prefixo.size() + extensao.size() ||
      nome.substr(0, prefixo.size()) != prefixo || !TerminaCom(nome, extensao)) {
    return std::nullopt;
  }
  const std::vector<std::string_view> partes =
      Partes(nome.substr(prefixo.size(), nome.size() - prefixo.size() - extensao.size()));
  if (partes.size() < 2 || partes.size() > 3 ||
      !std::all_of(partes.begin(), partes.end(), SoDigitos)) {
    return std::nullopt;
  }
  // For "00000042-20261214-160318" the parts are 8, 8 and 6 digits long, which gives number 42.
  // The length limit stands before Numero in the condition, so a longer run is not converted.
  // Number 0 is refused, since it marks the older names.
  if (partes.size() == 3 && partes[0].size() >= kDigitosDoNumero && partes[0].size() <= 18 &&
      partes[1].size() == 8 && partes[2].size() == 6 && Numero(partes[0]) > 0) {
    return NomeDeCopia{DataDoNome(partes[1], partes[2]), Numero(partes[0]), 1};
  }
  // "20261214-160318-2" fails the test above because its second part has six digits, and lands
  // here with repeticao 2; without the last part repeticao is 1.
  if (partes[0].size() == 8 && partes[1].size() == 6 &&
      (partes.size() == 2 || partes[2].size() <= 6)) {
    return NomeDeCopia{DataDoNome(partes[0], partes[1]), 0,
                       partes.size() == 2 ? 1 : Numero(partes[2])};
  }
  return std::nullopt;
}

// The first complaints, for a message.
std::string Resumo(const std::vector<std::string>& queixas) {
  std::string texto;
  for (std::size_t i = 0; i < queixas.size() && i < kQueixasNaMensagem; ++i)
    texto += (i == 0 ? "" : "; ") + queixas[i];
  if (queixas.size() > kQueixasNaMensagem) {
    texto += " (e mais " + std::to_string(queixas.size() - kQueixasNaMensagem) + ")";
  }
  return texto;
}

// The index a complaint of the integrity check is about, when it is about an index's entries
// alone; SQLite words them so since its first integrity check.
std::optional<std::string> IndiceDaQueixa(std::string_view queixa) {
  // "row 12 missing from index IX" gives "IX". The row number must be digits alone. Complaints in
  // other words give nothing, which the check takes as damage that rebuilding an index cannot
  // mend.
  constexpr std::string_view kSemLinha = " missing from index ";
  constexpr std::string_view kContagem = "wrong # of entries in index ";
  constexpr std::string_view kRepetida = "non-unique entry in index ";
  std::string_view indice;
  if (queixa.substr(0, kContagem.size()) == kContagem) {
    indice = queixa.substr(kContagem.size());
  } else if (queixa.substr(0, kRepetida.size()) == kRepetida) {
    indice = queixa.substr(kRepetida.size());
  } else if (queixa.substr(0, 4) == "row ") {
    const std::size_t fim = queixa.find(kSemLinha, 4);
    if (fim == std::string_view::npos || !SoDigitos(queixa.substr(4, fim - 4))) {
      return std::nullopt;
    }
    indice = queixa.substr(fim + kSemLinha.size());
  } else {
    return std::nullopt;
  }
  if (indice.empty() || indice.find('\n') != std::string_view::npos) return std::nullopt;
  return std::string(indice);
}

}  // namespace

std::filesystem::path PastaDeCopias(const platform::DataRoot& raiz) {
  return raiz.PastaPrograma() / kPastaDeCopias;
}

std::vector<CopiaGuardada> CopiasGuardadas(const std::filesystem::path& pasta) {
  struct Achada {
    CopiaGuardada copia;
    std::int64_t repeticao;
  };
  std::vector<Achada> achadas;
  std::error_code erro;
  for (std::filesystem::directory_iterator it(pasta, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    if (!it->is_regular_file(erro)) continue;
    if (const auto nome = LerNome(it->path().filename().string())) {
      achadas.push_back({{it->path(), nome->data, nome->numero}, nome->repeticao});
    }
  }
  // The number comes first, so a clock set back does not put a newer numbered copy behind an older
  // one. Older names carry 0 and sort after the numbered ones, among themselves by date and
  // repetition. The file name settles what is left.
  const auto chave = [](const Achada& a) {
    const platform::LocalDateTime& d = a.copia.data;
    return std::tuple(a.copia.numero, d.ano, d.mes, d.dia, d.hora, d.minuto, d.segundo, a.repeticao,
                      a.copia.arquivo.filename().string());
  };
  std::sort(achadas.begin(), achadas.end(),
            [&chave](const Achada& a, const Achada& b) { return chave(a) > chave(b); });
  std::vector<CopiaGuardada> copias;
  for (Achada& a : achadas)
    copias.push_back(std::move(a.copia));
  return copias;
}

std::filesystem::path NomeDaProximaCopia(const std::filesystem::path& pasta,
                                         const platform::LocalDateTime& agora) {
  // One above the highest number found, so gaps left by pruning are not refilled. After 41 comes
  // "00000042"; with no numbered copy the first is "00000001". Numbers longer than eight digits
  // are not cut.
  std::int64_t ultimo = 0;
  for (const CopiaGuardada& copia : CopiasGuardadas(pasta))
    ultimo = std::max(ultimo, copia.numero);
  std::string numero = std::to_string(ultimo + 1);
  if (numero.size() < kDigitosDoNumero) {
    numero.insert(0, kDigitosDoNumero - numero.size(), '0');
  }
  return pasta / (kPrefixo + numero + "-" + Carimbo(agora) + kExtensao);
}

std::filesystem::path NomeLivreComDataHora(const std::filesystem::path& pasta,
                                           const std::string& prefixo,
                                           const platform::LocalDateTime& quando,
                                           const std::string& extensao,
                                           const std::vector<std::string>& tambem) {
  const std::string base = prefixo + Carimbo(quando);
  // Tries the plain name, then "-2", "-3" and so on, until neither the candidate nor the candidate
  // with a suffix from `tambem` is found. The name is tested, not reserved.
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

// Failing to open the file, or being interrupted through `parar`, also comes back as a problem
// text, so an empty result means that the check ran to its end and found nothing.
std::optional<std::string> ProblemaNoArquivo(const std::filesystem::path& arquivo,
                                             const std::atomic<bool>* parar) {
  try {
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::SomenteLeitura);
    return conexao.ProblemaDeIntegridade(parar);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

// All or nothing: a single complaint that names no index gives nullopt, since rebuilding would not
// mend that part. Repeated names are kept once, in order of first appearance, so two rows missing
// from the same index give one name.
std::optional<std::vector<std::string>> IndicesAReconstruir(
    const std::vector<std::string>& problemas) {
  std::vector<std::string> indices;
  for (const std::string& problema : problemas) {
    const auto indice = IndiceDaQueixa(problema);
    if (!indice) return std::nullopt;
    if (std::find(indices.begin(), indices.end(), *indice) == indices.end()) {
      indices.push_back(*indice);
    }
  }
  return indices;
}

// Each round rebuilds the indexes newly named and checks again, because a round stops at its
// complaint limit and further damaged indexes may show up later. A round that names no new index
// ends in failure, so the loop cannot go on forever over an index that stays damaged.
VerificacaoDaCopia VerificarCopia(const std::filesystem::path& arquivo,
                                  const std::atomic<bool>* parar) {
  VerificacaoDaCopia feita;
  try {
    if (auto falha = GravarNoDisco(arquivo)) {
      feita.problema = std::move(falha);
      return feita;
    }
    std::vector<std::string> problemas = ConexaoSqlite(arquivo, ConexaoSqlite::Modo::SomenteLeitura)
                                             .ProblemasDeIntegridade(kQueixasPorRodada, parar);
    while (!problemas.empty()) {
      const auto indices = IndicesAReconstruir(problemas);
      std::vector<std::string> novos;
      if (indices) {
        for (const std::string& indice : *indices) {
          if (std::find(feita.indicesReconstruidos.begin(), feita.indicesReconstruidos.end(),
                        indice) == feita.indicesReconstruidos.end()) {
            novos.push_back(indice);
          }
        }
      }
      // Damage beyond the indexes, or in an index REINDEX rebuilt already: nothing to mend.
      if (novos.empty()) {
        feita.problema = Resumo(problemas);
        return feita;
      }
      feita.queixas.insert(feita.queixas.end(), problemas.begin(), problemas.end());
      ConexaoSqlite copia(arquivo, ConexaoSqlite::Modo::AbrirExistente);
      // GravarNoDisco ran before this change, so the rebuild needs a synced commit of its own to
      // reach the disk.
      copia.Executar("PRAGMA synchronous=FULL");
      try {
        copia.ReconstruirIndices(novos, parar);
      } catch (const std::exception& e) {
        // A UNIQUE index over rows that are not unique: the table itself is wrong.
        feita.problema = Resumo(problemas) + " (REINDEX: " + e.what() + ")";
        return feita;
      }
      feita.indicesReconstruidos.insert(feita.indicesReconstruidos.end(), novos.begin(),
                                        novos.end());
      problemas = copia.ProblemasDeIntegridade(kQueixasPorRodada, parar);
    }
  } catch (const std::exception& e) {
    feita.problema = e.what();
  }
  return feita;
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
  // -1 copies all remaining pages in one step, holding the caller until it ends. finish releases
  // the handle before the results are looked at, so a failed step does not leak it. It does not
  // repeat a busy or locked step as an error, hence both results are tested.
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

// arquivo_ is built from pasta_ and parcial_ from arquivo_, so the class must declare them in that
// order. At least one copy is kept, otherwise ApagarAntigas would delete the one just made. The
// generation noted here lets later steps notice that the store was reopened.
CopiaDeSeguranca::CopiaDeSeguranca(BancoLocal& banco, std::filesystem::path pasta,
                                   platform::LocalDateTime agora, int manter)
    : banco_(banco),
      pasta_(std::move(pasta)),
      arquivo_(NomeDaProximaCopia(pasta_, agora)),
      parcial_(arquivo_.string() + kParcial),
      manter_(std::max(manter, 1)),
      geracao_(banco.Geracao()) {}

// An unfinished copy is given up here, which also joins the checking thread: destroying a joinable
// std::thread would end the process.
CopiaDeSeguranca::~CopiaDeSeguranca() {
  if (situacao_ == Situacao::Copiando || situacao_ == Situacao::Verificando) Descartar();
}

// Does one piece of work per call, so the caller repeats it until the state is Gravada or Falhou;
// after that it does nothing. A std::exception from a step becomes Falhou.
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
  // Before the destination is opened: afterwards this copy's own partial file would match the
  // suffixes and be deleted too.
  ApagarRestosDeCopias();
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
  // The backup was started on the source connection that Iniciar found, so no further step is
  // taken once that connection is gone or replaced.
  if (banco_.ConexaoAberta() == nullptr || banco_.Geracao() != geracao_) {
    Falhar("o banco local foi fechado ou reaberto durante a cópia");
    return;
  }
  const int rc = sqlite3_backup_step(copia_, kPaginasPorPasso);
  // Both counts are as of the last step: 1000 pages with 700 remaining give 300 copied. SQLite
  // starts the copy over when another connection changes the source between steps, so progress can
  // fall back.
  total_ = sqlite3_backup_pagecount(copia_);
  copiadas_ = total_ - sqlite3_backup_remaining(copia_);
  aguardandoTrava_ = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
  if (rc == SQLITE_OK || aguardandoTrava_) return;  // more, or later
  if (rc != SQLITE_DONE) {
    // The low byte of an extended code is its primary code: 267 & 0xff is 11, SQLITE_CORRUPT.
    // Damage of this kind also marks the source as suspect.
    const int primario = rc & 0xff;
    Falhar(std::string("a cópia parou: ") + sqlite3_errstr(rc),
           primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB);
    return;
  }
  const int fim = sqlite3_backup_finish(copia_);
  // Cleared before the failure test below, or Descartar would finish the same handle twice.
  copia_ = nullptr;
  if (fim != SQLITE_OK) {
    Falhar(std::string("a cópia não terminou: ") + sqlite3_errstr(fim));
    return;
  }
  destino_.reset();
  // The check reads the whole copy: a thread of its own, with a connection of its own to a file
  // nobody else uses, so that the engine goes on meanwhile.
  std::packaged_task<VerificacaoDaCopia()> tarefa(
      [arquivo = parcial_, parar = &parar_] { return VerificarCopia(arquivo, parar); });
  // The future is taken before the task moves into the thread. The path is copied into the task,
  // but parar_ is used by address, so this object must stay in place until the thread is joined.
  verificacao_ = tarefa.get_future();
  verificador_ = std::thread(std::move(tarefa));
  situacao_ = Situacao::Verificando;
}

void CopiaDeSeguranca::Verificar() {
  if (verificacao_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // Joined before the result is used, so the thread has ended before the rename and Descartar
  // finds nothing left to join.
  verificador_.join();
  VerificacaoDaCopia feita = verificacao_.get();
  if (feita.problema) {
    Falhar("a cópia não passou na verificação de integridade: " + *feita.problema, true);
    return;
  }
  std::error_code erro;
  // The final name appears after the check has passed; until then the ".parcial" ending keeps
  // CopiasGuardadas from listing the file.
  std::filesystem::rename(parcial_, arquivo_, erro);
  if (erro) {
    Falhar("não foi possível dar à cópia o nome " + arquivo_.filename().string() + ": " +
           erro.message());
    return;
  }
  SoDoDono(arquivo_);
  indicesReconstruidos_ = std::move(feita.indicesReconstruidos);
  queixas_ = std::move(feita.queixas);
  situacao_ = Situacao::Gravada;
  // Runs after the rename, so the new copy counts among those kept.
  ApagarAntigas();
}

void CopiaDeSeguranca::Falhar(std::string mensagem, bool origemSuspeita) {
  falha_ = "cópia de segurança " + arquivo_.string() + ": " + std::move(mensagem);
  origemSuspeita_ = origemSuspeita;
  Descartar();
  situacao_ = Situacao::Falhou;
}

// The order matters: the backup handle is finished before its destination connection closes, and
// connection and thread are done with the file before it is deleted. A second call is harmless,
// since handle and thread are tested first and removing an absent file does nothing.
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

void CopiaDeSeguranca::ApagarRestosDeCopias() {
  // A copy cut short by a stop or a power cut is worth nothing, and neither is the journal its
  // check's REINDEX left.
  std::error_code erro;
  for (std::filesystem::directory_iterator it(pasta_, erro), fim; !erro && it != fim;
       it.increment(erro)) {
    const std::string nome = it->path().filename().string();
    for (const char* final : kRestos) {
      if (TerminaCom(nome, final)) {
        // A separate error keeps a failed removal from ending the loop, whose condition tests
        // `erro`.
        std::error_code remocao;
        std::filesystem::remove(it->path(), remocao);
        break;
      }
    }
  }
}

void CopiaDeSeguranca::ApagarAntigas() noexcept {
  try {
    const std::vector<CopiaGuardada> copias = CopiasGuardadas(pasta_);
    // The list is newest first, so with manter_ 3 and five copies the entries 3 and 4, the two
    // oldest, go.
    for (std::size_t i = static_cast<std::size_t>(manter_); i < copias.size(); ++i) {
      std::error_code erro;
      std::filesystem::remove(copias[i].arquivo, erro);
    }
  } catch (...) {
    // The next backup tries again; too many old copies cost only disk space.
  }
}

}  // namespace kelmora::store
