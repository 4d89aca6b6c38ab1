#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "api/json_value.h"
#include "platform/local_date_time.h"
#include "platform/texto_de_data_hora.h"

// Readers that turn one member of a JSON object into a text, an integer, a real, a flag or a
// date-time and never fail: whatever goes wrong gives the reader's default (empty text, 0,
// 0.0, false, the zero date-time 30/12/1899 00:00:00). The strict text read is the one that
// fails, where a missing member is an error.
namespace kelmora::api {

using platform::kDataHoraZero;

class ErroJson : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text form of a value: a string's text, a number's text as written, "true"/"false",
// empty for null; nothing for objects and lists.
std::optional<std::string> TextoDoValor(const JsonValue& valor);

// Fails with "Value '<nome>' not found" when the member is missing and with "Conversion from
// <kind> to string is not supported" when it cannot be read as text.
std::string LerTextoEstrito(const JsonValue& objeto, std::string_view nome);

std::string CapturarValorJson(const JsonValue& objeto, std::string_view nome);
int CapturarValorJsonI(const JsonValue& objeto, std::string_view nome);
// The exact whole number of a JSON number or of a text holding only decimal digits (a sign
// allowed), up to 64 bits; nothing for anything else: missing, null, a flag, a fraction or an
// exponent (12.0, 1e3), a text that is no such number, a value beyond 64 bits. What the codes
// that name a row are read with, so that no odd value becomes 0 or another row's code.
std::optional<std::int64_t> CapturarValorJsonI64(const JsonValue& objeto, std::string_view nome);
double CapturarValorJsonR(const JsonValue& objeto, std::string_view nome);
bool CapturarValorJsonB(const JsonValue& objeto, std::string_view nome);
// Day-first digits: dd mm yyyy hh nn ss (25/12/2020 18:30:00).
platform::LocalDateTime CapturarValorJsonD(const JsonValue& objeto, std::string_view nome);
// Year-first digits: yyyy mm dd hh nn ss (2020-12-25 18:30:00).
platform::LocalDateTime CapturarValorJsonDT(const JsonValue& objeto, std::string_view nome);

// Whether the member is there and its text form is not "null": the test before a nested
// object or list is read.
bool MembroPresente(const JsonValue& objeto, std::string_view nome);

std::string SomenteNumeros(std::string_view texto);

// The object (or list) a JSON text holds: nothing for text that is not JSON, an empty object
// (or list) for JSON of another kind.
std::optional<JsonValue> StringToJSONObjeto(std::string_view texto);
std::optional<JsonValue> StringToJSONLista(std::string_view texto);

}  // namespace kelmora::api
