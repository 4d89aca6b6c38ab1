/*
 * Formats pending items, which come as a plain vector and not as a record set, into the same grid
 * copy the history uses. CopiarPendentes writes the fixed columns and one row per item, and
 * TextoDaImpressora merges the printer's path and model into one cell.
 */
#include "app/engine/copia_dos_pendentes.h"

#include "app/engine/colunas_das_grades.h"

namespace kelmora::app {

namespace {

// Only spaces are trimmed, not tabs. For "  ab " the first kept index is 2 and the last 3, so the
// length is 3 - 2 + 1 = 2.
std::string_view Aparado(std::string_view texto) {
  const auto inicio = texto.find_first_not_of(' ');
  if (inicio == std::string_view::npos) return {};
  return texto.substr(inicio, texto.find_last_not_of(' ') - inicio + 1);
}

}  // namespace

std::string TextoDaImpressora(std::string_view caminho, std::string_view modelo) {
  // Blank counts as missing, as the cycle counts it.
  const std::string_view c = Aparado(caminho);
  const std::string_view m = Aparado(modelo);
  // The path is tested first: a model without a path still reads "Sem impressora".
  if (c.empty()) return "Sem impressora";
  if (m.empty()) return std::string(c) + " (sem modelo)";
  return std::string(c) + " (" + std::string(m) + ")";
}

CopiaDaGrade CopiarPendentes(const dispatch::TipoDeTicket& tipo,
                             const std::vector<dispatch::ItemPendente>& itens,
                             const platform::RegionalFormats& formatos) {
  CopiaDaGrade copia;
  // The row built below lists its values in this same order; a column added or moved here must be
  // changed there too.
  copia.campos = {"Numero", "Produto", "Quantidade", "Impressora", "Desde"};
  for (const std::string& campo : copia.campos)
    copia.rotulos.push_back(RotuloDaColuna(tipo.tabelaItens, campo));
  copia.linhas.reserve(itens.size());
  for (const dispatch::ItemPendente& item : itens) {
    copia.linhas.push_back({std::to_string(item.numero), item.produto,
                            store::ComoTexto(item.quantidade, formatos),
                            TextoDaImpressora(item.caminho, item.modelo),
                            item.desde ? formatos.DataHora(*item.desde) : std::string()});
  }
  // The vector has no current row of its own, so the first item is taken.
  if (!itens.empty()) copia.atual = 0;
  return copia;
}

}  // namespace kelmora::app
