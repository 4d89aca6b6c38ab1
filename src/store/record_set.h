#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/local_date_time.h"
#include "platform/regional_formats.h"
#include "store/field_value.h"

// A record set: a named in-memory table with fixed, typed fields and a current row. It is what
// the downloads fill from JSON, what the merges read, what the print cycles gather one ticket
// in, and what a query on the local database returns.
//
// How to use it:
//
//   RecordSet& rs = sets.RMDComanda;         // fields are fixed when the set is made
//   rs.Esvaziar();                           // drop every row, keep the fields
//   rs.Anexar();                             // new row, current, being filled
//   rs.DefinirInteiro("CodigoComanda", 7);   // field names in any letter case
//   rs.DefinirTexto("Observacao", obs);      // a String field keeps its first n characters
//   rs.DefinirDataHora("Data", quando);
//   rs.Gravar();                             // the row is in (it already was since Anexar)
//
//   for (rs.Primeiro(); !rs.Fim(); rs.Proximo()) {
//     int codigo = rs.Inteiro("CODIGOCOMANDA");   // null reads as 0 / "" / false / zero date
//   }
//
//   rmdPedido.Esvaziar();
//   rmdPedido.CopiarDados(consulta);         // every row of a query, columns matched by name;
//                                            // a column without a field is dropped
//   rmdPedido.DefinirOrdem("CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A");
//   itens.DefinirFiltro("[marcar]=True");    // iteration and counts see matching rows only
//
// Setting a field needs the row in Anexar or Editar mode (the next Anexar, Editar, move or
// copy posts it). Reading a field the set does not have, or setting a value that is not of
// the field's kind ("abc" into an Integer), throws ErroRecordSet. A text longer than its
// String field is cut to the field size, counted in characters; a String field declared
// without a size holds 20. Bulk readers that must not move the cursor use Celula().
namespace kelmora::store {

struct DefinicaoCampo {
  DefinicaoCampo(std::string nome_, TipoCampo tipo_, std::size_t tamanho_ = 0,
                 std::string rotulo_ = {})
      : nome(std::move(nome_)), tipo(tipo_), tamanho(tamanho_), rotulo(std::move(rotulo_)) {}

  std::string nome;
  TipoCampo tipo = TipoCampo::String;
  // Most characters of a String field; 0 = no limit (query columns).
  std::size_t tamanho = 0;
  // The caption a grid shows; empty = the name.
  std::string rotulo;
};

class RecordSet {
 public:
  // No fields and no rows: what a query that failed or found nothing gives.
  RecordSet() = default;
  RecordSet(std::string nome, std::vector<DefinicaoCampo> campos,
            platform::RegionalFormats formatos = {});

  const std::string& Nome() const { return nome_; }
  const std::vector<DefinicaoCampo>& Campos() const { return campos_; }
  std::optional<std::size_t> ProcurarCampo(std::string_view nome) const;
  // Throws ErroRecordSet when the set has no such field.
  std::size_t IndiceDoCampo(std::string_view nome) const;

  // Rows.
  void Esvaziar();
  void Anexar();
  // Puts the current row in edit mode; on an empty set it starts a new row instead.
  void Editar();
  void Gravar();

  // The cursor, over the rows the filter lets through, in the sort order.
  void Primeiro();
  void Proximo();
  bool Fim() const;
  void MoverPara(std::size_t indice);
  std::size_t IndiceAtual() const { return atual_; }
  std::size_t Quantidade() const { return visao_.size(); }
  bool Vazio() const { return visao_.empty(); }

  // Fields of the current row; with no current row every field reads as null.
  bool Nulo(std::string_view campo) const;
  const FieldValue& ValorDe(std::string_view campo) const;
  std::string Texto(std::string_view campo) const;
  // Throws ErroRecordSet when the value does not fit 32 bits.
  std::int32_t Inteiro(std::string_view campo) const;
  std::int64_t Inteiro64(std::string_view campo) const;
  double Real(std::string_view campo) const;
  platform::LocalDateTime DataHora(std::string_view campo) const;
  bool Logico(std::string_view campo) const;

  void DefinirTexto(std::string_view campo, std::string_view texto);
  void DefinirInteiro(std::string_view campo, std::int64_t valor);
  void DefinirReal(std::string_view campo, double valor);
  void DefinirDataHora(std::string_view campo, const platform::LocalDateTime& valor);
  void DefinirLogico(std::string_view campo, bool valor);
  // Any kind of value, converted to the field's type.
  void DefinirValor(std::string_view campo, const FieldValue& valor);
  void DefinirNulo(std::string_view campo);

  // Appends every row `origem` shows, from its first, as new rows; fields take the column of
  // the same name (any letter case) converted to their type, fields without one stay null.
  void CopiarDados(const RecordSet& origem);
  // Appends the current row of `origem` as one new row, matched as above.
  void CopiarLinha(const RecordSet& origem);
  // Appends one complete row, a value per field in field order, each converted to its field's
  // type; the cursor stays where it was. For readers that build a set from another source.
  void AnexarLinha(std::vector<FieldValue> valores);

  // "CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A": field names separated by ";", each optionally
  // followed by ":A" (ascending, the default), ":D" (descending) or ":N" (texts without
  // regard to case). Nulls come first. Rows that compare equal keep their order. An empty
  // text returns to the order of insertion.
  void DefinirOrdem(std::string_view campos);
  // "[marcar]=True": a field (brackets optional), "=" or "<>", and a literal (True, False, a
  // number, or a text in single or double quotes). Throws ErroRecordSet on anything else.
  void DefinirFiltro(std::string_view expressao);
  void DesligarFiltro();
  bool FiltroLigado() const { return filtro_.has_value(); }

  // A bulk fill between these keeps order and filter from being applied row by row; the rows
  // are the same as without it.
  void IniciarLote() { ++lote_; }
  void EncerrarLote();

  // Read access to a shown row without moving the cursor: row `linha` (0 to Quantidade()-1,
  // in the shown order) and field `campo` (an index of Campos()).
  const FieldValue& Celula(std::size_t linha, std::size_t campo) const {
    return linhas_[visao_[linha]][campo];
  }

 private:
  enum class Estado { Navegando, Inserindo, Editando };
  struct ChaveOrdem {
    std::size_t campo;
    bool descendente;
    bool semCaixa;
  };
  struct Filtro {
    std::size_t campo;
    bool diferente;
    FieldValue literal;
  };
  struct HashSemCaixa {
    using is_transparent = void;
    std::size_t operator()(std::string_view texto) const noexcept;
  };
  struct IgualSemCaixa {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };

  std::vector<FieldValue>* LinhaAtual();
  const std::vector<FieldValue>* LinhaAtual() const;
  void Definir(std::string_view campo, const FieldValue& valor);
  void NovaLinha();
  bool Passa(const std::vector<FieldValue>& linha) const;
  void Reorganizar();
  void CopiarDaLinha(const RecordSet& origem, const std::vector<FieldValue>& linha,
                     const std::vector<std::optional<std::size_t>>& destinos);
  std::vector<std::optional<std::size_t>> Destinos(const RecordSet& origem) const;

  std::string nome_;
  std::vector<DefinicaoCampo> campos_;
  platform::RegionalFormats formatos_;
  std::unordered_map<std::string, std::size_t, HashSemCaixa, IgualSemCaixa> indice_;

  std::vector<std::vector<FieldValue>> linhas_;
  std::vector<std::size_t> visao_;  // the shown rows, as indexes into linhas_
  std::size_t atual_ = 0;           // index into visao_
  bool fim_ = true;
  Estado estado_ = Estado::Navegando;
  std::vector<ChaveOrdem> ordem_;
  std::optional<Filtro> filtro_;
  int lote_ = 0;
};

}  // namespace kelmora::store
