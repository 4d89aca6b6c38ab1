/*
 * Converts members of a JSON object into text, numbers, booleans and date-times. Most readers are
 * lenient: a missing member, a wrong type or malformed text gives a neutral value, so one bad
 * field does not stop a record. LerTextoEstrito is the exception and throws ErroJson, which the
 * date readers catch and turn into kDataHoraZero. TextoDoValor sits under all the text reading and
 * decides which JSON types have a text form. Numbers must use their whole text, so "12abc" gives
 * the neutral value and not 12.
 */
#include "api/capturar_valor_json.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

namespace kelmora::api {

namespace {

// Only the first argument is lowered, so the second must already be lower case. Accented letters
// are compared byte for byte.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// A decimal number with "." as separator, an optional sign and exponent, nothing else.
std::optional<double> LerReal(const std::string& texto) {
  if (texto.empty()) return std::nullopt;
  std::size_t i = 0;
  if (texto[i] == '+' || texto[i] == '-') ++i;
  bool digitos = false;
  while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9')
    ++i, digitos = true;
  if (i < texto.size() && texto[i] == '.') {
    ++i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9')
      ++i, digitos = true;
  }
  // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "-" do
  // not.
  if (!digitos) return std::nullopt;
  if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
    ++i;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
    bool expoente = false;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9')
      ++i, expoente = true;
    // An exponent mark needs digits after it, so "1e" is refused instead of being read as 1.
    if (!expoente) return std::nullopt;
  }
  // The scan has to reach the end before strtod is called, because strtod alone would accept
  // leading blanks, "inf", "nan" and hexadecimal, and would ignore trailing text.
  if (i != texto.size()) return std::nullopt;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // make a good number fail.
  errno = 0;
  const double valor = std::strtod(texto.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;
  return valor;
}

// Separators are dropped and fields are taken by position. Day first, "25/12/2024 18:30:05"
// becomes "25122024183005": day 25, month 12, year 2024, then 18, 30 and 5. Year first,
// "2024-12-25T18:30:05" becomes "20241225183005". Fields must be padded with zeros, since
// "5/1/2024" would shift all that follows. Digits past the fourteenth are ignored.
platform::LocalDateTime DataDosDigitos(const JsonValue& objeto, std::string_view nome,
                                       bool anoPrimeiro) {
  try {
    if (objeto.Membro(nome) == nullptr) return kDataHoraZero;
    const std::string digitos = SomenteNumeros(LerTextoEstrito(objeto, nome));
    // A field takes those of its positions that exist; a field with none fails the read.
    auto campo = [&digitos](std::size_t inicio, std::size_t tamanho) -> std::optional<int> {
      if (inicio >= digitos.size()) return std::nullopt;
      const std::string_view parte = std::string_view(digitos).substr(inicio, tamanho);
      int valor = 0;
      // The result needs no check: the part is one to four digits, which from_chars always reads
      // and an int always holds.
      std::from_chars(parte.data(), parte.data() + parte.size(), valor);
      return valor;
    };
    const auto dia = campo(anoPrimeiro ? 6 : 0, 2);
    const auto mes = campo(anoPrimeiro ? 4 : 2, 2);
    const auto ano = campo(anoPrimeiro ? 0 : 4, 4);
    const auto hora = campo(8, 2);
    const auto minuto = campo(10, 2);
    const auto segundo = campo(12, 2);
    // The time is required: a date alone has eight digits, so the hour at position 8 is missing
    // and the result is the zero date-time.
    if (!dia || !mes || !ano || !hora || !minuto || !segundo) return kDataHoraZero;
    const platform::LocalDateTime dataHora{*ano, *mes, *dia, *hora, *minuto, *segundo, 0};
    return platform::DataHoraExiste(dataHora) ? dataHora : kDataHoraZero;
  } catch (const ErroJson&) {
    // Reached when the member is a list or an object, which LerTextoEstrito refuses to turn into
    // text.
    return kDataHoraZero;
  }
}

}  // namespace

// An empty string and no value mean different things: JSON null has an empty text, while lists and
// objects have none, which lets LerTextoEstrito throw for those two only.
std::optional<std::string> TextoDoValor(const JsonValue& valor) {
  switch (valor.TipoDoValor()) {
    case JsonValue::Tipo::Null:
      return std::string();
    case JsonValue::Tipo::False:
      return std::string("false");
    case JsonValue::Tipo::True:
      return std::string("true");
    case JsonValue::Tipo::Numero:
    case JsonValue::Tipo::Texto:
      return valor.TextoBruto();
    case JsonValue::Tipo::Lista:
    case JsonValue::Tipo::Objeto:
      return std::nullopt;
  }
  return std::nullopt;
}

std::string LerTextoEstrito(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) throw ErroJson("Value '" + std::string(nome) + "' not found");
  auto texto = TextoDoValor(*membro);
  if (!texto) {
    throw ErroJson("Conversion from " + std::string(membro->NomeDoTipo()) +
                   " to string is not supported");
  }
  return std::move(*texto);
}

// Missing members, nulls, lists and objects all come back as an empty text, so a caller that must
// tell them apart needs MembroPresente or LerTextoEstrito.
std::string CapturarValorJson(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) return {};
  return TextoDoValor(*membro).value_or(std::string());
}

int CapturarValorJsonI(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) return 0;
  switch (membro->TipoDoValor()) {
    case JsonValue::Tipo::True:
      return 1;
    case JsonValue::Tipo::False:
      return 0;
    case JsonValue::Tipo::Numero:
    case JsonValue::Tipo::Texto: {
      const std::string& texto = membro->TextoBruto();
      const char* inicio = texto.data();
      const char* fim = texto.data() + texto.size();
      // from_chars does not accept a leading plus sign, so it is stepped over first; "+7" then
      // reads as 7.
      if (inicio != fim && *inicio == '+') ++inicio;
      int valor = 0;
      const auto [parou, erro] = std::from_chars(inicio, fim, valor);
      // Partial and overflowing numbers give 0, not a truncated value: "12.5" stops at the point,
      // and 3000000000 does not fit a 32-bit int.
      if (erro != std::errc() || parou != fim || inicio == fim) return 0;
      return valor;
    }
    default:
      return 0;
  }
}

// Unlike CapturarValorJsonI, this one returns no value on failure, so a real 0 can be told from a
// missing or malformed number. True and false are refused here, not read as 1 and 0.
std::optional<std::int64_t> CapturarValorJsonI64(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr || (membro->TipoDoValor() != JsonValue::Tipo::Numero &&
                            membro->TipoDoValor() != JsonValue::Tipo::Texto)) {
    return std::nullopt;
  }
  const std::string& texto = membro->TextoBruto();
  const char* inicio = texto.data();
  const char* fim = texto.data() + texto.size();
  if (inicio != fim && *inicio == '+') ++inicio;
  std::int64_t valor = 0;
  const auto [parou, erro] = std::from_chars(inicio, fim, valor);
  if (erro != std::errc() || parou != fim || inicio == fim) return std::nullopt;
  return valor;
}

double CapturarValorJsonR(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) return 0.0;
  switch (membro->TipoDoValor()) {
    case JsonValue::Tipo::True:
      return 1.0;
    case JsonValue::Tipo::False:
      return 0.0;
    case JsonValue::Tipo::Numero:
    case JsonValue::Tipo::Texto:
      // Numbers sent as JSON text are read like plain ones, with a point as separator; "12,50" is
      // malformed and gives 0.
      return LerReal(membro->TextoBruto()).value_or(0.0);
    default:
      return 0.0;
  }
}

bool CapturarValorJsonB(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) return false;
  switch (membro->TipoDoValor()) {
    case JsonValue::Tipo::True:
      return true;
    case JsonValue::Tipo::Numero:
    case JsonValue::Tipo::Texto: {
      const std::string& texto = membro->TextoBruto();
      if (IgualSemCaixa(texto, "true")) return true;
      if (IgualSemCaixa(texto, "false")) return false;
      const auto numero = LerReal(texto);
      // Any readable number other than zero is true: "2" and "-1" are true, "0.0" and "abc" are
      // false.
      return numero && *numero != 0.0;
    }
    default:
      return false;
  }
}

platform::LocalDateTime CapturarValorJsonD(const JsonValue& objeto, std::string_view nome) {
  return DataDosDigitos(objeto, nome, false);
}

platform::LocalDateTime CapturarValorJsonDT(const JsonValue& objeto, std::string_view nome) {
  return DataDosDigitos(objeto, nome, true);
}

// An empty string, a list and an object all count as present. JSON null does not, and neither does
// the text "null", which is compared case-sensitively.
bool MembroPresente(const JsonValue& objeto, std::string_view nome) {
  const JsonValue* membro = objeto.Membro(nome);
  if (membro == nullptr) return false;
  const auto texto = TextoDoValor(*membro);
  return !(texto && *texto == "null") && !membro->Nulo();
}

// Signs and decimal points are dropped with everything else, so "-1.5" becomes "15"; this suits
// codes and dates, not amounts.
std::string SomenteNumeros(std::string_view texto) {
  std::string digitos;
  for (const char c : texto) {
    if (c >= '0' && c <= '9') digitos += c;
  }
  return digitos;
}

// Gives three outcomes: no value when LerJson returns none, a fresh JsonValue::Objeto() when the
// text holds some other JSON type, and the parsed object otherwise. A caller testing only for a
// value therefore also accepts the second case.
std::optional<JsonValue> StringToJSONObjeto(std::string_view texto) {
  auto valor = LerJson(texto);
  if (!valor) return std::nullopt;
  if (!valor->EObjeto()) return JsonValue::Objeto();
  return valor;
}

std::optional<JsonValue> StringToJSONLista(std::string_view texto) {
  auto valor = LerJson(texto);
  if (!valor) return std::nullopt;
  // As with objects, a value of another type is replaced by a fresh list, so a returned value can
  // be iterated without checking its type again.
  if (!valor->ELista()) return JsonValue::Lista();
  return valor;
}

}  // namespace kelmora::api
