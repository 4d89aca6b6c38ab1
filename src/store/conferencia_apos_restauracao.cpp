/*
 * Remembers, in a text file with one list name per line, which lists still await their conference.
 * The three public functions share one read and one write helper and hold nothing in memory, so
 * each call works from what is on disk at that moment.
 */
#include "store/conferencia_apos_restauracao.h"

#include <string>
#include <system_error>
#include <vector>

#include "platform/arquivo_de_texto.h"
#include "store/conexao_sqlite.h"
#include "store/copia_de_seguranca.h"

namespace kelmora::store {

namespace {

std::filesystem::path Arquivo(const platform::DataRoot& raiz) {
  return raiz.PastaPrograma() / kArquivoConferenciaAposRestauracao;
}

// A file that cannot be read counts as nothing pending. Trailing CR and spaces go and blank lines
// are skipped, so "comandas\r\n" yields "comandas".
std::vector<std::string> Pendentes(const platform::DataRoot& raiz) {
  std::vector<std::string> listas;
  const auto texto = platform::LerArquivo(Arquivo(raiz));
  if (!texto) return listas;
  std::size_t inicio = 0;
  while (inicio < texto->size()) {
    std::size_t fim = texto->find('\n', inicio);
    if (fim == std::string::npos) fim = texto->size();
    std::string linha = texto->substr(inicio, fim - inicio);
    while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' '))
      linha.pop_back();
    if (!linha.empty()) listas.push_back(std::move(linha));
    inicio = fim + 1;
  }
  return listas;
}

// With an empty list the file is removed and a failed removal is ignored; a failed write throws.
void Gravar(const platform::DataRoot& raiz, const std::vector<std::string>& listas) {
  if (listas.empty()) {
    std::error_code erro;
    std::filesystem::remove(Arquivo(raiz), erro);
    return;
  }
  std::string texto;
  for (const std::string& lista : listas)
    texto += lista + "\r\n";
  if (!platform::GravarArquivo(Arquivo(raiz), texto)) {
    throw ErroBanco("não foi possível gravar " + Arquivo(raiz).string());
  }
  SoDoDono(Arquivo(raiz));
}

}  // namespace

void AnotarConferenciaAposRestauracao(const platform::DataRoot& raiz) {
  Gravar(raiz, {std::string(kConferirComandas), std::string(kConferirPedidos)});
}

bool ConferenciaPendente(const platform::DataRoot& raiz, std::string_view lista) {
  for (const std::string& pendente : Pendentes(raiz)) {
    if (pendente == lista) return true;
  }
  return false;
}

void ConferenciaFeita(const platform::DataRoot& raiz, std::string_view lista) {
  std::vector<std::string> listas = Pendentes(raiz);
  // Erasing a name that is not pending changes nothing.
  std::erase(listas, std::string(lista));
  Gravar(raiz, listas);
}

}  // namespace kelmora::store
