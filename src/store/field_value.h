#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/local_date_time.h"
#include "platform/regional_formats.h"

// One value of a record set field, of a query column or of an SQL parameter, and the
// conversions between the field types. Null is the empty alternative; read as a number, a flag
// or a text it is 0, false or the empty text, read as a date-time the zero date-time.
namespace kelmora::store {

using FieldValue =
    std::variant<std::monostate, std::int64_t, double, std::string, platform::LocalDateTime, bool>;

// Field types. Integer is 32-bit; LargeInt (64-bit) is what integer query columns give.
enum class TipoCampo { Integer, LargeInt, Float, String, DateTime, Boolean };

const char* NomeDoTipo(TipoCampo tipo);

// A conversion or field error of a record set (a text that is no number, a field name the
// set does not have). Its text names the value and the field or set.
class ErroRecordSet : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline bool EhNulo(const FieldValue& v) {
  return std::holds_alternative<std::monostate>(v);
}

// The reads, from any kind of value. Texts are read as the operator's formats write them:
// numbers with "." or "," as the decimal separator, flags as True/False/1/0, date-times
// day-first ("05/03/2024 14:07:09") or as the database stores them ("2024-03-05 14:07:09").
// A text that cannot be read as the asked kind throws ErroRecordSet.
std::int64_t ComoInteiro(const FieldValue& v);
double ComoReal(const FieldValue& v);
bool ComoLogico(const FieldValue& v);
platform::LocalDateTime ComoDataHora(const FieldValue& v,
                                     const platform::RegionalFormats& formatos = {});
// Numbers in the shortest exact form with the regional decimal separator, flags as
// "True"/"False", date-times as short date and long time (the time left out at midnight).
std::string ComoTexto(const FieldValue& v, const platform::RegionalFormats& formatos = {});

// `v` as a value of a field of type `tipo`: null stays null; an Integer outside 32 bits, or a
// text that is not of the kind, throws ErroRecordSet. `tamanho` > 0 cuts a String to that many
// characters (UTF-8 code points).
FieldValue Converter(const FieldValue& v, TipoCampo tipo, std::size_t tamanho = 0,
                     const platform::RegionalFormats& formatos = {});

// The first `tamanho` characters (UTF-8 code points) of `texto`.
std::string_view CortarCaracteres(std::string_view texto, std::size_t tamanho);

}  // namespace kelmora::store
