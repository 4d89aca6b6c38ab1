/*
 * Damages a database file in two ways: Danificar overwrites or cuts its raw bytes, while
 * DesatualizarIndice goes through SQLite and leaves one index out of step with its table. The
 * second works through three connections, one after the other, each closed before the next opens,
 * because what a connection knows of the schema decides which indexes it maintains.
 */
#include "support/danificar_banco.h"

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "store/conexao_sqlite.h"

namespace kelmora::testing {

namespace {

// Bytes no part of a database file begins with: not the header's text, not a page type.
void Sobrescrever(const std::filesystem::path& arquivo, std::uintmax_t inicio,
                  std::uintmax_t tamanho) {
  // Opening with in as well as out keeps the existing contents and fails if the file is missing;
  // out alone would empty it.
  std::fstream saida(arquivo, std::ios::in | std::ios::out | std::ios::binary);
  if (!saida) throw std::runtime_error("cannot open " + arquivo.string());
  saida.seekp(static_cast<std::streamoff>(inicio));
  const std::string lixo(static_cast<std::size_t>(tamanho), '\x5a');
  saida.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
  // The bytes may still be buffered after write, so a failure can show only at the flush.
  if (!saida.flush()) throw std::runtime_error("cannot write " + arquivo.string());
}

// The page size from the header (bytes 16-17, big-endian; 1 means 65536).
std::uintmax_t TamanhoDaPagina(const std::filesystem::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  unsigned char bytes[18] = {};
  if (!entrada.read(reinterpret_cast<char*>(bytes), sizeof bytes)) {
    throw std::runtime_error("no database header in " + arquivo.string());
  }
  // Bytes 0x10 0x00 give 16 * 256 + 0 = 4096. 65536 does not fit in two bytes, hence the special
  // value.
  const std::uintmax_t tamanho = (std::uintmax_t{bytes[16]} << 8) | bytes[17];
  return tamanho == 1 ? 65536 : tamanho;
}

}  // namespace

void Danificar(const std::filesystem::path& arquivo, Dano dano) {
  const std::uintmax_t tamanho = std::filesystem::file_size(arquivo);
  switch (dano) {
    case Dano::Cabecalho:
      Sobrescrever(arquivo, 0, 100);
      return;
    case Dano::PaginaDoMeio: {
      const std::uintmax_t pagina = TamanhoDaPagina(arquivo);
      const std::uintmax_t paginas = tamanho / pagina;
      // From three pages up, the chosen page is neither the first, which holds the header, nor the
      // last. With 5 pages of 4096 bytes, 5 / 2 = 2, so the write starts at 8192, the third page.
      if (paginas < 3) throw std::runtime_error("too few pages in " + arquivo.string());
      Sobrescrever(arquivo, paginas / 2 * pagina, pagina);
      return;
    }
    case Dano::Truncado:
      std::filesystem::resize_file(arquivo, tamanho / 2);
      return;
  }
}

void DesatualizarIndice(const std::filesystem::path& arquivo, const std::string& indice,
                        const std::vector<std::string>& comandos) {
  using store::ComandoSql;
  using store::ConexaoSqlite;
  // The index's row of the schema, as it stands.
  std::vector<store::FieldValue> linha;
  {
    // The row is read before it is deleted, since its rootpage is the only link back to the
    // index's pages.
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::AbrirExistente);
    ComandoSql consulta(conexao,
                        "select type, name, tbl_name, rootpage, sql from sqlite_master "
                        "where type='index' and name=:N");
    consulta.Vincular("N", store::FieldValue(indice));
    store::RecordSet achado = consulta.Abrir();
    if (achado.Quantidade() != 1) throw std::runtime_error("no index " + indice);
    for (const char* campo : {"type", "name", "tbl_name", "rootpage", "sql"})
      linha.push_back(achado.ValorDe(campo));
    // SQLite refuses writes to sqlite_master without this. The setting belongs to the connection,
    // so the last one sets it again.
    conexao.Executar("PRAGMA writable_schema=ON");
    ComandoSql tira(conexao, "delete from sqlite_master where type='index' and name=:N");
    tira.Vincular("N", store::FieldValue(indice));
    tira.Executar();
  }
  // A connection opened now reads the schema without the index, so it leaves its pages alone
  // (and, as they are not free, never reuses them).
  {
    ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::AbrirExistente);
    for (const std::string& comando : comandos)
      conexao.Executar(comando);
  }
  ConexaoSqlite conexao(arquivo, ConexaoSqlite::Modo::AbrirExistente);
  conexao.Executar("PRAGMA writable_schema=ON");
  // The values go in by position, so parametros must follow the same column order as the fields
  // read into linha.
  ComandoSql volta(conexao, "insert into sqlite_master values (:T, :N, :TB, :R, :S)");
  const char* parametros[] = {"T", "N", "TB", "R", "S"};
  for (std::size_t i = 0; i < linha.size(); ++i)
    volta.Vincular(parametros[i], linha[i]);
  volta.Executar();
}

const char* NomeDoDano(Dano dano) {
  switch (dano) {
    case Dano::Cabecalho:
      return "Cabecalho";
    case Dano::PaginaDoMeio:
      return "PaginaDoMeio";
    case Dano::Truncado:
      return "Truncado";
  }
  return "?";
}

}  // namespace kelmora::testing
