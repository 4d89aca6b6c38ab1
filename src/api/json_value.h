#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The JSON values the service client reads and writes: objects keep their members in order,
// and numbers keep the text they were written with (12.50 stays "12.50"), because the readers
// give that text back and tell 12 from 12.0.
namespace kelmora::api {

class JsonValue {
 public:
  enum class Tipo { Null, False, True, Numero, Texto, Lista, Objeto };
  using MembroDeObjeto = std::pair<std::string, JsonValue>;

  JsonValue() = default;  // null
  static JsonValue Booleano(bool valor);
  // `texto` must be a JSON number as written ("12", "-0.5", "1e3").
  static JsonValue Numero(std::string texto);
  static JsonValue Texto(std::string texto);
  static JsonValue Lista();
  static JsonValue Objeto();

  Tipo TipoDoValor() const { return tipo_; }
  bool Nulo() const { return tipo_ == Tipo::Null; }
  bool EObjeto() const { return tipo_ == Tipo::Objeto; }
  bool ELista() const { return tipo_ == Tipo::Lista; }

  // The number text or the string (escapes resolved); empty for the other kinds.
  const std::string& TextoBruto() const { return texto_; }

  // Objects: the first member of that name (names compared exactly), or null.
  const JsonValue* Membro(std::string_view nome) const;
  JsonValue* Membro(std::string_view nome);
  const std::vector<MembroDeObjeto>& Membros() const { return membros_; }
  // Appends a member (objects only); returns the new value.
  JsonValue& Adicionar(std::string nome, JsonValue valor);
  // Replaces the first member of that name, or appends it.
  JsonValue& Definir(std::string_view nome, JsonValue valor);
  // Removes every member of that name.
  void Remover(std::string_view nome);

  // Lists.
  const std::vector<JsonValue>& Itens() const { return itens_; }
  std::vector<JsonValue>& Itens() { return itens_; }
  JsonValue& Adicionar(JsonValue valor);

  // Gives back the spare room a list or object grew into while it was read, up to half of
  // what a read document holds otherwise (17 members sit in room for 32).
  void LiberarFolga();

  // The kind's name as error texts give it: "TJSONObject", "TJSONString" and the like.
  std::string_view NomeDoTipo() const;

 private:
  Tipo tipo_ = Tipo::Null;
  std::string texto_;
  std::vector<JsonValue> itens_;
  std::vector<MembroDeObjeto> membros_;
};

// Parses `texto` as one JSON value; nothing when it is not valid JSON, when it nests deeper
// than `kProfundidadeMaxima`, when it holds more than `maiorNumeroDeValores` values (every
// scalar, list and object counts one) or when trailing text follows. Parsing is iterative, so
// no input can exhaust the stack.
//
// Every valid JSON text is read: a UTF-16 surrogate escape that is not half of a pair gives
// U+FFFD, and a number keeps its text whatever its size (1e400, 9223372036854775807), for the
// readers to take or refuse.
//
// The value limit bounds the memory of one document, which the answer size limit (64 MB)
// does not: a value costs 88 bytes, an object member 120, and 64 MB of `[{},{},...]` is 22
// million values, about 2 GB. At the limit, measured as the growth of the resident set on
// 64-bit Linux: 185 MB as empty objects in one list, 240 MB as members of one object, 300 MB
// as 17-member objects with 16-character names; the costliest per byte of answer, members whose
// name and text both have 16 characters, fill the whole 64 MB with 1.77 million values and
// 330 MB, the worst case. A busy shop's answer, 2,000 comandas of 24 items each (17 values per
// item, 832,000 values, 17.5 MB of JSON), takes 94 MB: under half the limit.
inline constexpr int kProfundidadeMaxima = 256;
inline constexpr std::size_t kMaiorNumeroDeValores = 2'000'000;
// `motivo`, when given, gets why a text could not be read ("não é JSON válido (posição 12)").
std::optional<JsonValue> LerJson(std::string_view texto,
                                 std::size_t maiorNumeroDeValores = kMaiorNumeroDeValores,
                                 std::string* motivo = nullptr);

// Compact JSON in pure ASCII, as request bodies go out: the two-character escapes for the
// quote, backslash, backspace, tab, line feed, form feed and carriage return, "\/" for the
// slash, and \uXXXX (upper-case hex, UTF-16 units) for every other character below 32 or above
// 127. Numbers are written as they were given.
std::string EscreverJson(const JsonValue& valor);

// Compact JSON for the activity log: string values and names with only their double quotes
// escaped, everything else as it is.
std::string EscreverJsonParaLog(const JsonValue& valor);

}  // namespace kelmora::api
