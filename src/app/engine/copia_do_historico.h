#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/estado_do_controlador.h"
#include "dispatch/tipo_de_ticket.h"

// A copy of the printed history of comandas or orders as the window's grids show it: plain
// rows of text taken on the engine thread, for a front end on another thread to show without
// ever reading the engine's record sets.
namespace kelmora::app {

struct CopiaDaGrade {
  std::vector<std::string> campos;               // the field names shown, in order
  std::vector<std::string> rotulos;              // their captions (RotuloDaColuna)
  std::vector<std::vector<std::string>> linhas;  // one text per shown field
  // The MARCAR field of each row, when the set has one.
  std::vector<bool> marcas;
  // The current row; none when the set is empty.
  std::optional<std::size_t> atual;

  bool operator==(const CopiaDaGrade&) const = default;
};

struct CopiaDoHistorico {
  // Empty (no fields) when the copy was asked without the list.
  CopiaDaGrade lista;
  CopiaDaGrade itens;
  // The current row of the list, also when the list itself was not copied.
  std::optional<std::size_t> linhaDaLista;
};

// `campos` names the fields to copy in their order (empty: every field of the set). Texts are
// as the operator's regional formats write them, flags as "Sim" and "Não"; a field the set does
// not have throws store::ErroRecordSet.
CopiaDaGrade CopiarGrade(const store::RecordSet& rs, const std::vector<std::string>& campos,
                         const platform::RegionalFormats& formatos);

// The history list of `tipo` (every field, the operator's first: ColunasDaLista, when
// `comLista`) and its item list with the fields `camposDosItens`. Engine thread only.
CopiaDoHistorico CopiarHistorico(const EstadoDoControlador& estado,
                                 const dispatch::TipoDeTicket& tipo,
                                 const std::vector<std::string>& camposDosItens, bool comLista);

}  // namespace kelmora::app
