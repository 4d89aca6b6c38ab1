/*
 * Keeps a table in memory: linhas_ holds the rows in the order they arrived, and visao_ lists the
 * indices of the rows that pass the filter, in sort order. atual_ is a position in visao_, not in
 * linhas_, so a rebuild of the view by Reorganizar has to find the current row again. Moving,
 * appending, sorting and filtering first close an open edit through Gravar. Values written by
 * field name, copied or appended pass through Converter, which gets the field's type. While lote_
 * is above zero, sorting and filtering wait for EncerrarLote.
 */
#include "store/record_set.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <tuple>

namespace kelmora::store {

namespace {

// Changes ASCII letters only ('a', 97, becomes 65); the bytes of accented letters stay as they
// are, so "ã" and "Ã" remain different.
char Maiuscula(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// Cuts spaces and control characters from both ends. The unsigned cast keeps bytes above 127 from
// reading as negative and being cut too. The result is a view into the caller's text.
std::string_view Aparado(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  return texto;
}

// Callers may use only the sign of the result. Ignoring case, "ab" against "ABC" is equal over two
// bytes, and the shorter then comes first, giving -1.
int CompararTexto(std::string_view a, std::string_view b, bool semCaixa) {
  if (!semCaixa) return a.compare(b);
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char x = Maiuscula(a[i]);
    const char y = Maiuscula(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool Numerico(const FieldValue& v) {
  return std::holds_alternative<std::int64_t>(v) || std::holds_alternative<double>(v) ||
         std::holds_alternative<bool>(v);
}

// Nulls first; values of one field share a kind, so mixed kinds only meet in odd filters.
int Comparar(const FieldValue& a, const FieldValue& b, bool semCaixa) {
  if (EhNulo(a) || EhNulo(b)) return EhNulo(a) == EhNulo(b) ? 0 : (EhNulo(a) ? -1 : 1);
  // Two integers are compared as integers, because as doubles 9007199254740993 and
  // 9007199254740992 would come out equal.
  if (const auto* x = std::get_if<std::int64_t>(&a)) {
    if (const auto* y = std::get_if<std::int64_t>(&b)) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  }
  if (Numerico(a) && Numerico(b)) {
    const double x = ComoReal(a);
    const double y = ComoReal(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if (const auto* x = std::get_if<std::string>(&a)) {
    if (const auto* y = std::get_if<std::string>(&b)) return CompararTexto(*x, *y, semCaixa);
  }
  if (const auto* x = std::get_if<platform::LocalDateTime>(&a)) {
    if (const auto* y = std::get_if<platform::LocalDateTime>(&b)) {
      const auto tx =
          std::tie(x->ano, x->mes, x->dia, x->hora, x->minuto, x->segundo, x->milissegundo);
      const auto ty =
          std::tie(y->ano, y->mes, y->dia, y->hora, y->minuto, y->segundo, y->milissegundo);
      return tx < ty ? -1 : (tx > ty ? 1 : 0);
    }
  }
  return CompararTexto(ComoTexto(a), ComoTexto(b), semCaixa);
}

// ValorDe returns a reference, so it needs a null that outlives the call when there is no current
// row.
const FieldValue kNulo{};

}  // namespace

// Hashes the upper-case form, so "nome" and "NOME" get the same hash. It must fold case just as
// IgualSemCaixa does, or lookups would miss fields.
std::size_t RecordSet::HashSemCaixa::operator()(std::string_view texto) const noexcept {
  std::size_t hash = 14695981039346656037ull;
  for (char c : texto) {
    hash ^= static_cast<unsigned char>(Maiuscula(c));
    hash *= 1099511628211ull;
  }
  return hash;
}

bool RecordSet::IgualSemCaixa::operator()(std::string_view a, std::string_view b) const noexcept {
  return a.size() == b.size() && CompararTexto(a, b, true) == 0;
}

RecordSet::RecordSet(std::string nome, std::vector<DefinicaoCampo> campos,
                     platform::RegionalFormats formatos)
    : nome_(std::move(nome)), campos_(std::move(campos)), formatos_(formatos) {
  for (std::size_t i = 0; i < campos_.size(); ++i) {
    // A name given twice names its first field, as a lookup by name always finds the first.
    indice_.emplace(campos_[i].nome, i);
  }
}

std::optional<std::size_t> RecordSet::ProcurarCampo(std::string_view nome) const {
  const auto it = indice_.find(nome);
  if (it == indice_.end()) return std::nullopt;
  return it->second;
}

std::size_t RecordSet::IndiceDoCampo(std::string_view nome) const {
  if (auto indice = ProcurarCampo(nome)) return *indice;
  throw ErroRecordSet((nome_.empty() ? std::string("Consulta") : nome_) + ": campo '" +
                      std::string(nome) + "' não encontrado");
}

// The pointer goes straight into linhas_, so adding a row can invalidate it. It is null when the
// view is empty, even if the filter is hiding rows.
std::vector<FieldValue>* RecordSet::LinhaAtual() {
  return visao_.empty() ? nullptr : &linhas_[visao_[atual_]];
}

const std::vector<FieldValue>* RecordSet::LinhaAtual() const {
  return visao_.empty() ? nullptr : &linhas_[visao_[atual_]];
}

// Drops the rows and an open edit, but keeps the fields, the order and the filter for the rows
// that come next.
void RecordSet::Esvaziar() {
  linhas_.clear();
  visao_.clear();
  atual_ = 0;
  fim_ = true;
  estado_ = Estado::Navegando;
}

// Adds a row of nulls and makes it current. It goes to the end of the view without regard to order
// or filter; a later Reorganizar puts it in place.
void RecordSet::NovaLinha() {
  linhas_.emplace_back(campos_.size());
  visao_.push_back(linhas_.size() - 1);
  atual_ = visao_.size() - 1;
  fim_ = false;
}

void RecordSet::Anexar() {
  Gravar();
  NovaLinha();
  estado_ = Estado::Inserindo;
}

// Does nothing when an edit is already open. With no visible row it appends one instead.
void RecordSet::Editar() {
  if (estado_ != Estado::Navegando) return;
  if (visao_.empty()) {
    Anexar();
    return;
  }
  estado_ = Estado::Editando;
}

// Definir has already written the values into the row, so there is nothing to store here; this
// closes the edit and puts the row in its place. A row that no longer passes the filter leaves the
// view, and another becomes current.
void RecordSet::Gravar() {
  if (estado_ == Estado::Navegando) return;
  estado_ = Estado::Navegando;
  if (lote_ == 0 && (!ordem_.empty() || filtro_)) Reorganizar();
}

void RecordSet::Primeiro() {
  Gravar();
  atual_ = 0;
  fim_ = visao_.empty();
}

// On the last row only fim_ changes and atual_ stays, so reads still give the last row. If an edit
// of a sort field moved the row, the step goes on from its new place.
void RecordSet::Proximo() {
  Gravar();
  if (atual_ + 1 < visao_.size()) {
    ++atual_;
    fim_ = false;
  } else {
    fim_ = true;
  }
}

bool RecordSet::Fim() const {
  return fim_ || visao_.empty();
}

void RecordSet::MoverPara(std::size_t indice) {
  Gravar();
  if (indice >= visao_.size()) {
    throw ErroRecordSet(nome_ + ": não há a linha " + std::to_string(indice + 1) + " de " +
                        std::to_string(visao_.size()));
  }
  atual_ = indice;
  fim_ = false;
}

bool RecordSet::Nulo(std::string_view campo) const {
  return EhNulo(ValorDe(campo));
}

// Looks up the field before the row, so an unknown name throws even on an empty set. With no
// current row the value is null.
const FieldValue& RecordSet::ValorDe(std::string_view campo) const {
  const std::size_t indice = IndiceDoCampo(campo);
  const auto* linha = LinhaAtual();
  return linha == nullptr ? kNulo : (*linha)[indice];
}

std::string RecordSet::Texto(std::string_view campo) const {
  return ComoTexto(ValorDe(campo), formatos_);
}

std::int32_t RecordSet::Inteiro(std::string_view campo) const {
  const std::int64_t valor = ComoInteiro(ValorDe(campo));
  if (valor < std::numeric_limits<std::int32_t>::min() ||
      valor > std::numeric_limits<std::int32_t>::max()) {
    throw ErroRecordSet(nome_ + ": o valor " + std::to_string(valor) + " de '" +
                        std::string(campo) + "' não cabe em 32 bits");
  }
  return static_cast<std::int32_t>(valor);
}

std::int64_t RecordSet::Inteiro64(std::string_view campo) const {
  return ComoInteiro(ValorDe(campo));
}

double RecordSet::Real(std::string_view campo) const {
  return ComoReal(ValorDe(campo));
}

platform::LocalDateTime RecordSet::DataHora(std::string_view campo) const {
  return ComoDataHora(ValorDe(campo), formatos_);
}

bool RecordSet::Logico(std::string_view campo) const {
  return ComoLogico(ValorDe(campo));
}

// Needs an open edit, which also ensures a current row. If Converter throws, the cell keeps its
// old value and the error is raised again with set and field name in front.
void RecordSet::Definir(std::string_view campo, const FieldValue& valor) {
  const std::size_t indice = IndiceDoCampo(campo);
  if (estado_ == Estado::Navegando) {
    throw ErroRecordSet(nome_ + ": a linha não está em edição ao definir '" + std::string(campo) +
                        "' (Anexar ou Editar antes)");
  }
  const DefinicaoCampo& definicao = campos_[indice];
  try {
    (*LinhaAtual())[indice] = Converter(valor, definicao.tipo, definicao.tamanho, formatos_);
  } catch (const ErroRecordSet& erro) {
    throw ErroRecordSet(nome_ + "." + definicao.nome + ": " + erro.what());
  }
}

void RecordSet::DefinirTexto(std::string_view campo, std::string_view texto) {
  Definir(campo, FieldValue(std::string(texto)));
}
void RecordSet::DefinirInteiro(std::string_view campo, std::int64_t valor) {
  Definir(campo, FieldValue(valor));
}
void RecordSet::DefinirReal(std::string_view campo, double valor) {
  Definir(campo, FieldValue(valor));
}
void RecordSet::DefinirDataHora(std::string_view campo, const platform::LocalDateTime& valor) {
  Definir(campo, FieldValue(valor));
}
void RecordSet::DefinirLogico(std::string_view campo, bool valor) {
  Definir(campo, FieldValue(valor));
}
void RecordSet::DefinirValor(std::string_view campo, const FieldValue& valor) {
  Definir(campo, valor);
}
void RecordSet::DefinirNulo(std::string_view campo) {
  Definir(campo, FieldValue());
}

// Gives for each source column its position here, or nothing if no field has that name. Source A,
// B, C into fields C, A yields 1, nothing, 0.
std::vector<std::optional<std::size_t>> RecordSet::Destinos(const RecordSet& origem) const {
  std::vector<std::optional<std::size_t>> destinos;
  destinos.reserve(origem.campos_.size());
  for (const DefinicaoCampo& coluna : origem.campos_)
    destinos.push_back(ProcurarCampo(coluna.nome));
  return destinos;
}

// Fields without a source column keep the null from NovaLinha. The reference to the new row holds
// because linhas_ does not grow inside the loop.
void RecordSet::CopiarDaLinha(const RecordSet& origem, const std::vector<FieldValue>& linha,
                              const std::vector<std::optional<std::size_t>>& destinos) {
  NovaLinha();
  std::vector<FieldValue>& nova = linhas_.back();
  for (std::size_t coluna = 0; coluna < destinos.size(); ++coluna) {
    if (!destinos[coluna]) continue;
    const DefinicaoCampo& definicao = campos_[*destinos[coluna]];
    try {
      nova[*destinos[coluna]] =
          Converter(linha[coluna], definicao.tipo, definicao.tamanho, formatos_);
    } catch (const ErroRecordSet& erro) {
      throw ErroRecordSet(nome_ + "." + definicao.nome + " (de " + origem.campos_[coluna].nome +
                          "): " + erro.what());
    }
  }
}

// Copies the rows the source shows, in its view order, not the ones its filter hides.
void RecordSet::CopiarDados(const RecordSet& origem) {
  Gravar();
  const auto destinos = Destinos(origem);
  ++lote_;
  try {
    for (std::size_t i = 0; i < origem.visao_.size(); ++i)
      CopiarDaLinha(origem, origem.linhas_[origem.visao_[i]], destinos);
  } catch (...) {
    // The batch is closed on failure too; otherwise lote_ would stay above zero and later edits
    // would no longer be sorted or filtered.
    EncerrarLote();
    throw;
  }
  EncerrarLote();
}

void RecordSet::CopiarLinha(const RecordSet& origem) {
  Gravar();
  const auto* linha = origem.LinhaAtual();
  if (linha == nullptr) return;
  ++lote_;
  try {
    CopiarDaLinha(origem, *linha, Destinos(origem));
  } catch (...) {
    EncerrarLote();
    throw;
  }
  EncerrarLote();
}

// Takes the values in field order. They are checked and converted before the row is added, so an
// error leaves the set without it.
void RecordSet::AnexarLinha(std::vector<FieldValue> valores) {
  Gravar();
  if (valores.size() != campos_.size()) {
    throw ErroRecordSet(nome_ + ": linha com " + std::to_string(valores.size()) + " valores para " +
                        std::to_string(campos_.size()) + " campos");
  }
  for (std::size_t i = 0; i < valores.size(); ++i) {
    const DefinicaoCampo& definicao = campos_[i];
    valores[i] = Converter(valores[i], definicao.tipo, definicao.tamanho, formatos_);
  }
  linhas_.push_back(std::move(valores));
  // With an order or filter the view is rebuilt, or, inside a batch, left to EncerrarLote. With
  // neither, the new index simply goes to the end and the current row does not move.
  if (lote_ == 0 && (!ordem_.empty() || filtro_)) {
    Reorganizar();
  } else if (!filtro_ && ordem_.empty()) {
    visao_.push_back(linhas_.size() - 1);
    if (visao_.size() == 1) fim_ = false;
  }
}

void RecordSet::EncerrarLote() {
  if (lote_ > 0) --lote_;
  if (lote_ == 0 && (!ordem_.empty() || filtro_)) Reorganizar();
}

bool RecordSet::Passa(const std::vector<FieldValue>& linha) const {
  if (!filtro_) return true;
  const FieldValue& valor = linha[filtro_->campo];
  if (EhNulo(valor)) return false;
  // A null has already failed, for "<>" as well as for "=". For "<>", an equal value gives true !=
  // true, so the row is dropped. Text is compared with case.
  return (Comparar(valor, filtro_->literal, false) == 0) != filtro_->diferente;
}

void RecordSet::Reorganizar() {
  constexpr std::size_t kNenhuma = static_cast<std::size_t>(-1);
  // Remembers the row by its index in linhas_, as its position in the view is about to change.
  const std::size_t corrente = visao_.empty() ? kNenhuma : visao_[atual_];
  visao_.clear();
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    if (Passa(linhas_[i])) visao_.push_back(i);
  }
  if (!ordem_.empty()) {
    // The indices start in arrival order and the sort is stable, so rows equal on all keys stay in
    // that order. Descending flips the sign, which puts nulls last.
    std::stable_sort(visao_.begin(), visao_.end(), [this](std::size_t a, std::size_t b) {
      for (const ChaveOrdem& chave : ordem_) {
        const int c = Comparar(linhas_[a][chave.campo], linhas_[b][chave.campo], chave.semCaixa);
        if (c != 0) return chave.descendente ? c > 0 : c < 0;
      }
      return false;
    });
  }
  const auto achado = std::find(visao_.begin(), visao_.end(), corrente);
  if (achado != visao_.end()) {
    atual_ = static_cast<std::size_t>(achado - visao_.begin());
  } else {
    // The current row was filtered out: keep its position, limited to the last row. Position 4 in
    // a view now 3 long becomes 2.
    atual_ = visao_.empty() ? 0 : std::min(atual_, visao_.size() - 1);
  }
  if (visao_.empty()) fim_ = true;
}

// Reads fields separated by ";", each with options after ":": A ascending, D descending, N
// ignoring case. "DATA:D;NOME:N" sorts by DATA from the latest, then by NOME whatever its case. An
// empty text returns to arrival order.
void RecordSet::DefinirOrdem(std::string_view campos) {
  Gravar();
  std::vector<ChaveOrdem> ordem;
  while (!Aparado(campos).empty()) {
    const std::size_t fim = campos.find(';');
    std::string_view parte = Aparado(campos.substr(0, fim));
    campos = fim == std::string_view::npos ? std::string_view() : campos.substr(fim + 1);
    if (parte.empty()) continue;
    ChaveOrdem chave{0, false, false};
    if (const std::size_t doisPontos = parte.find(':'); doisPontos != std::string_view::npos) {
      for (char opcao : Aparado(parte.substr(doisPontos + 1))) {
        switch (Maiuscula(opcao)) {
          case 'A':
            chave.descendente = false;
            break;
          case 'D':
            chave.descendente = true;
            break;
          case 'N':
            chave.semCaixa = true;
            break;
          default:
            throw ErroRecordSet(nome_ + ": opção de ordem desconhecida em '" + std::string(parte) +
                                "'");
        }
      }
      parte = Aparado(parte.substr(0, doisPontos));
    }
    chave.campo = IndiceDoCampo(parte);
    ordem.push_back(chave);
  }
  // Replaced only once the whole text has been read, so an unknown field or option leaves the old
  // order in force.
  ordem_ = std::move(ordem);
  Reorganizar();
}

// Accepts one condition: a field, "=" or "<>", and a literal. "NOME <> 'x'" gives field NOME,
// diferente true and literal x. Brackets allow field names with characters other than letters,
// digits and "_".
void RecordSet::DefinirFiltro(std::string_view expressao) {
  Gravar();
  const std::string_view texto = Aparado(expressao);
  auto invalido = [&] {
    return ErroRecordSet(nome_ + ": filtro não reconhecido: " + std::string(expressao));
  };
  std::size_t pos = 0;
  std::string_view campo;
  if (!texto.empty() && texto[0] == '[') {
    const std::size_t fecha = texto.find(']');
    if (fecha == std::string_view::npos) throw invalido();
    campo = Aparado(texto.substr(1, fecha - 1));
    pos = fecha + 1;
  } else {
    while (pos < texto.size() &&
           (std::isalnum(static_cast<unsigned char>(texto[pos])) != 0 || texto[pos] == '_'))
      ++pos;
    campo = texto.substr(0, pos);
  }
  std::string_view resto = Aparado(texto.substr(pos));
  bool diferente = false;
  if (resto.starts_with("<>")) {
    diferente = true;
    resto.remove_prefix(2);
  } else if (resto.starts_with("=")) {
    resto.remove_prefix(1);
  } else {
    throw invalido();
  }
  resto = Aparado(resto);
  if (campo.empty() || resto.empty()) throw invalido();
  FieldValue literal;
  if (resto.front() == '\'' || resto.front() == '"') {
    if (resto.size() < 2 || resto.back() != resto.front()) throw invalido();
    literal = std::string(resto.substr(1, resto.size() - 2));
  } else if (CompararTexto(resto, "True", true) == 0) {
    literal = true;
  } else if (CompararTexto(resto, "False", true) == 0) {
    literal = false;
  } else {
    // An unquoted literal such as 12 stays text here; Converter below turns it into the field's
    // type.
    literal = std::string(resto);
  }
  const std::size_t indice = IndiceDoCampo(campo);
  const DefinicaoCampo& definicao = campos_[indice];
  // Set after the parsing, lookup and conversion have succeeded, so a rejected expression leaves
  // the previous filter working.
  filtro_ = Filtro{indice, diferente, Converter(literal, definicao.tipo, 0, formatos_)};
  Reorganizar();
  // A new filter starts at its first row, while a new order keeps the current one.
  atual_ = 0;
  fim_ = visao_.empty();
}

// The current row stays current among the rows that return. fim_ is not reset, so a loop over the
// set starts with Primeiro.
void RecordSet::DesligarFiltro() {
  Gravar();
  if (!filtro_) return;
  filtro_.reset();
  Reorganizar();
}

}  // namespace kelmora::store
