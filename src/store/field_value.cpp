/*
 * Reads a FieldValue as a whole number, a real, a flag, a date-time or a text, and converts it to
 * the type of a field. Converter is the entry for fields: it lets null through, picks the read for
 * the target type and adds the limits of 32 bits and of text length. The reads switch on which
 * alternative the value holds and hand texts to the parsing helpers. No state is kept between
 * calls, and a value that does not fit ends in ErroRecordSet.
 */
#include "store/field_value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/texto_de_data_hora.h"

namespace kelmora::store {

namespace {

// Trims spaces and control characters such as tabs and line ends. The casts keep UTF-8 bytes from
// 0x80 up from counting as negative, and so as blanks, where char is signed. The result points
// into the caller's text, which must outlive it.
std::string_view Aparado(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  return texto;
}

// Folds only a to z, so accented letters must match byte for byte.
bool IgualSemCaixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if ((x >= 'a' && x <= 'z' ? x - 32 : x) != (y >= 'a' && y <= 'z' ? y - 32 : y)) return false;
  }
  return true;
}

// Being noreturn, it lets a caller's case end here without a return or a fall into the next case.
[[noreturn]] void Falhar(std::string_view texto, const char* tipo) {
  throw ErroRecordSet("'" + std::string(texto) + "' não é um valor " + tipo + " válido");
}

std::int64_t InteiroDoTexto(std::string_view original) {
  const std::string_view texto = Aparado(original);
  if (texto.empty()) return 0;
  std::int64_t valor = 0;
  const char* inicio = texto.data();
  // from_chars takes a minus sign but no plus.
  if (*inicio == '+') ++inicio;
  const auto [fim, erro] = std::from_chars(inicio, texto.data() + texto.size(), valor);
  // The whole text must be used up: "12abc" stops at "a" and is refused, as is a number beyond 64
  // bits. The message quotes the text untrimmed.
  if (erro != std::errc() || fim != texto.data() + texto.size()) Falhar(original, "inteiro");
  return valor;
}

double RealDoTexto(std::string_view original) {
  const std::string_view aparado = Aparado(original);
  if (aparado.empty()) return 0.0;
  std::string texto(aparado);
  if (texto.front() == '+') texto.erase(0, 1);
  // from_chars knows only the point, whatever the locale. With both separators, "1.234,5" becomes
  // "1.234.5", parsing stops at the second point and the text is refused, so thousands separators
  // are not accepted.
  for (char& c : texto) {
    if (c == ',') c = '.';
  }
  double valor = 0.0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  if (erro != std::errc() || fim != texto.data() + texto.size()) Falhar(original, "real");
  return valor;
}

// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. The limit
// of 9.2e18 lies just inside the 64-bit range (about 9.223e18), because casting a double beyond
// that range is undefined; NaN and infinities are refused too.
std::int64_t InteiroDoReal(double valor) {
  const double arredondado = std::nearbyint(valor);
  if (!std::isfinite(arredondado) || arredondado < -9.2e18 || arredondado > 9.2e18) {
    throw ErroRecordSet("o número " + std::to_string(valor) + " não cabe num inteiro");
  }
  return static_cast<std::int64_t>(arredondado);
}

std::string TextoDoReal(double valor, char separador) {
  char buffer[64];
  const auto [fim, erro] = std::to_chars(buffer, buffer + sizeof buffer, valor);
  std::string texto(buffer, erro == std::errc() ? fim : buffer);
  for (char& c : texto) {
    if (c == '.') c = separador;
  }
  return texto;
}

}  // namespace

const char* NomeDoTipo(TipoCampo tipo) {
  switch (tipo) {
    case TipoCampo::Integer:
      return "Integer";
    case TipoCampo::LargeInt:
      return "LargeInt";
    case TipoCampo::Float:
      return "Float";
    case TipoCampo::String:
      return "String";
    case TipoCampo::DateTime:
      return "DateTime";
    case TipoCampo::Boolean:
      return "Boolean";
  }
  return "?";
}

std::int64_t ComoInteiro(const FieldValue& v) {
  // The case numbers are positions in the FieldValue variant: 0 null, 1 integer, 2 real, 3 text, 4
  // date-time, 5 flag. Reordering its alternatives would break this and the other reads.
  switch (v.index()) {
    case 0:
      return 0;
    case 1:
      return std::get<std::int64_t>(v);
    case 2:
      return InteiroDoReal(std::get<double>(v));
    case 3:
      return InteiroDoTexto(std::get<std::string>(v));
    case 5:
      return std::get<bool>(v) ? 1 : 0;
    default:
      throw ErroRecordSet("uma data e hora não é um valor inteiro");
  }
}

double ComoReal(const FieldValue& v) {
  switch (v.index()) {
    case 0:
      return 0.0;
    case 1:
      return static_cast<double>(std::get<std::int64_t>(v));
    case 2:
      return std::get<double>(v);
    case 3:
      return RealDoTexto(std::get<std::string>(v));
    case 5:
      return std::get<bool>(v) ? 1.0 : 0.0;
    default:
      throw ErroRecordSet("uma data e hora não é um valor real");
  }
}

bool ComoLogico(const FieldValue& v) {
  switch (v.index()) {
    case 0:
      return false;
    case 1:
      return std::get<std::int64_t>(v) != 0;
    case 2:
      return std::get<double>(v) != 0.0;
    case 3: {
      const std::string_view texto = Aparado(std::get<std::string>(v));
      // Texts are stricter than numbers: the integer 2 reads as true, but the text "2" throws.
      if (texto.empty() || texto == "0" || IgualSemCaixa(texto, "False")) return false;
      if (texto == "1" || IgualSemCaixa(texto, "True")) return true;
      Falhar(std::get<std::string>(v), "lógico");
    }
    case 5:
      return std::get<bool>(v);
    default:
      throw ErroRecordSet("uma data e hora não é um valor lógico");
  }
}

platform::LocalDateTime ComoDataHora(const FieldValue& v,
                                     const platform::RegionalFormats& formatos) {
  switch (v.index()) {
    case 0:
      return platform::kDataHoraZero;
    case 3: {
      const std::string_view texto = Aparado(std::get<std::string>(v));
      if (texto.empty()) return platform::kDataHoraZero;
      // Day-first is tried before the database's form; only when both fail is the text refused.
      if (auto t = platform::LerTextoDiaPrimeiro(texto, formatos.separadorData)) return *t;
      if (auto t = platform::LerTextoDoBanco(texto)) return *t;
      Falhar(std::get<std::string>(v), "de data e hora");
    }
    case 4:
      return std::get<platform::LocalDateTime>(v);
    default:
      throw ErroRecordSet("um número não é uma data e hora");
  }
}

std::string ComoTexto(const FieldValue& v, const platform::RegionalFormats& formatos) {
  switch (v.index()) {
    case 0:
      return {};
    case 1:
      return std::to_string(std::get<std::int64_t>(v));
    case 2:
      return TextoDoReal(std::get<double>(v), formatos.separadorDecimal);
    case 3:
      return std::get<std::string>(v);
    case 4:
      return formatos.DataHora(std::get<platform::LocalDateTime>(v));
    default:
      return std::get<bool>(v) ? "True" : "False";
  }
}

std::string_view CortarCaracteres(std::string_view texto, std::size_t tamanho) {
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // A character starts at every byte that is not a UTF-8 continuation byte.
    if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) {
      // Cuts where the first character too many begins, so none is split: "ação" with 2 stops at
      // byte 3 and gives "aç", three bytes.
      if (caracteres == tamanho) return texto.substr(0, i);
      ++caracteres;
    }
  }
  return texto;
}

FieldValue Converter(const FieldValue& v, TipoCampo tipo, std::size_t tamanho,
                     const platform::RegionalFormats& formatos) {
  // Must come before the switch, since the reads would turn null into 0, false or an empty text.
  if (EhNulo(v)) return v;
  switch (tipo) {
    case TipoCampo::Integer: {
      const std::int64_t valor = ComoInteiro(v);
      if (valor < std::numeric_limits<std::int32_t>::min() ||
          valor > std::numeric_limits<std::int32_t>::max()) {
        throw ErroRecordSet("o valor " + std::to_string(valor) +
                            " está fora do intervalo de um campo Integer");
      }
      // Still stored as the 64-bit alternative; only the range tells Integer from LargeInt.
      return valor;
    }
    case TipoCampo::LargeInt:
      return ComoInteiro(v);
    case TipoCampo::Float:
      return ComoReal(v);
    case TipoCampo::DateTime:
      return ComoDataHora(v, formatos);
    case TipoCampo::Boolean:
      return ComoLogico(v);
    case TipoCampo::String: {
      if (const auto* texto = std::get_if<std::string>(&v)) {
        // A text never has more characters than bytes, so one whose bytes fit needs no counting. A
        // size of 0 means no limit here, whereas CortarCaracteres would cut to nothing.
        if (tamanho == 0 || texto->size() <= tamanho) return v;
        return std::string(CortarCaracteres(*texto, tamanho));
      }
      std::string texto = ComoTexto(v, formatos);
      // Only the length of the cut view is used, and it is taken before resize changes the text it
      // points into.
      if (tamanho > 0) texto.resize(CortarCaracteres(texto, tamanho).size());
      return texto;
    }
  }
  return v;
}

}  // namespace kelmora::store
