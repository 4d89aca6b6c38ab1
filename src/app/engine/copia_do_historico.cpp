/*
 * Flattens record sets into rows of text that hold no reference back to the engine.
 * CopiarHistorico follows the member pointers of `tipo` to the list set and the item set and
 * passes them to CopiarGrade, which first settles the column indices and then walks the rows.
 * Cells are read by row and column index, so the sets' current row never moves; it is only
 * reported.
 */
#include "app/engine/copia_do_historico.h"

#include "app/engine/colunas_das_grades.h"

namespace kelmora::app {

namespace {

// A cell as the operator reads it. Only the grids say "Sim" and "Não": the stored values, what
// the service is sent and the subcommands' tables keep their own forms.
std::string TextoDaCelula(const store::FieldValue& valor, store::TipoCampo tipo,
                          const platform::RegionalFormats& formatos) {
  // A null flag skips this branch and goes to ComoTexto, so it is not passed off as "Não".
  if (tipo == store::TipoCampo::Boolean && !store::EhNulo(valor)) {
    return store::ComoLogico(valor) ? "Sim" : "Não";
  }
  return store::ComoTexto(valor, formatos);
}

std::optional<std::size_t> Atual(const store::RecordSet& rs) {
  // An index at or past the row count yields no row, so a value returned here can index the copied
  // rows directly.
  if (rs.Vazio() || rs.IndiceAtual() >= rs.Quantidade()) return std::nullopt;
  return rs.IndiceAtual();
}

}  // namespace

CopiaDaGrade CopiarGrade(const store::RecordSet& rs, const std::vector<std::string>& campos,
                         const platform::RegionalFormats& formatos) {
  CopiaDaGrade copia;
  std::vector<std::size_t> indices;
  if (campos.empty()) {
    for (std::size_t i = 0; i < rs.Campos().size(); ++i)
      indices.push_back(i);
  } else {
    // The indices are resolved before any row is read, so an unknown field throws before the
    // copying starts.
    for (const std::string& campo : campos)
      indices.push_back(rs.IndiceDoCampo(campo));
  }
  for (const std::size_t i : indices) {
    const store::DefinicaoCampo& campo = rs.Campos()[i];
    copia.campos.push_back(campo.nome);
    copia.rotulos.push_back(RotuloDaColuna(rs.Nome(), campo.nome, campo.rotulo));
  }
  // Looked up in the whole set and not in `campos`: the marks are filled even when MARCAR is not a
  // shown column. Without the field `marcas` stays empty instead of holding one false per row.
  const std::optional<std::size_t> marcar = rs.ProcurarCampo("MARCAR");
  copia.linhas.reserve(rs.Quantidade());
  for (std::size_t linha = 0; linha < rs.Quantidade(); ++linha) {
    std::vector<std::string> textos;
    textos.reserve(indices.size());
    for (const std::size_t i : indices)
      textos.push_back(TextoDaCelula(rs.Celula(linha, i), rs.Campos()[i].tipo, formatos));
    copia.linhas.push_back(std::move(textos));
    if (marcar) copia.marcas.push_back(store::ComoLogico(rs.Celula(linha, *marcar)));
  }
  copia.atual = Atual(rs);
  return copia;
}

CopiaDoHistorico CopiarHistorico(const EstadoDoControlador& estado,
                                 const dispatch::TipoDeTicket& tipo,
                                 const std::vector<std::string>& camposDosItens, bool comLista) {
  const platform::RegionalFormats& formatos = estado.Dependencias().formatos;
  const store::RecordSet& lista = estado.sets.*tipo.historico;
  CopiaDoHistorico copia;
  if (comLista) copia.lista = CopiarGrade(lista, ColunasDaLista(lista), formatos);
  // Read from the set itself, because copia.lista is still empty when `comLista` is false.
  copia.linhaDaLista = Atual(lista);
  copia.itens = CopiarGrade(estado.sets.*tipo.itensHistorico, camposDosItens, formatos);
  return copia;
}

}  // namespace kelmora::app
