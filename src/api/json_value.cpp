#include "api/json_value.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <utility>

#include "platform/code_pages.h"

namespace kelmora::api {

JsonValue JsonValue::Booleano(bool valor) {
  JsonValue v;
  v.tipo_ = valor ? Tipo::True : Tipo::False;
  return v;
}

JsonValue JsonValue::Numero(std::string texto) {
  JsonValue v;
  v.tipo_ = Tipo::Numero;
  v.texto_ = std::move(texto);
  return v;
}

JsonValue JsonValue::Texto(std::string texto) {
  JsonValue v;
  v.tipo_ = Tipo::Texto;
  v.texto_ = std::move(texto);
  return v;
}

JsonValue JsonValue::Lista() {
  JsonValue v;
  v.tipo_ = Tipo::Lista;
  return v;
}

JsonValue JsonValue::Objeto() {
  JsonValue v;
  v.tipo_ = Tipo::Objeto;
  return v;
}

const JsonValue* JsonValue::Membro(std::string_view nome) const {
  for (const auto& [n, v] : membros_) {
    if (n == nome) return &v;
  }
  return nullptr;
}

JsonValue* JsonValue::Membro(std::string_view nome) {
  return const_cast<JsonValue*>(std::as_const(*this).Membro(nome));
}

JsonValue& JsonValue::Adicionar(std::string nome, JsonValue valor) {
  membros_.emplace_back(std::move(nome), std::move(valor));
  return membros_.back().second;
}

JsonValue& JsonValue::Definir(std::string_view nome, JsonValue valor) {
  for (auto& [n, v] : membros_) {
    if (n == nome) {
      v = std::move(valor);
      return v;
    }
  }
  return Adicionar(std::string(nome), std::move(valor));
}

void JsonValue::Remover(std::string_view nome) {
  std::erase_if(membros_, [nome](const MembroDeObjeto& m) { return m.first == nome; });
}

JsonValue& JsonValue::Adicionar(JsonValue valor) {
  itens_.push_back(std::move(valor));
  return itens_.back();
}

void JsonValue::LiberarFolga() {
  // A large list with little slack is left alone: shrinking copies it, for a transient twice
  // its size.
  auto liberar = [](auto& v) {
    if (v.capacity() - v.size() > v.size() / 4) v.shrink_to_fit();
  };
  liberar(itens_);
  liberar(membros_);
}

std::string_view JsonValue::NomeDoTipo() const {
  switch (tipo_) {
    case Tipo::Null:
      return "TJSONNull";
    case Tipo::False:
      return "TJSONFalse";
    case Tipo::True:
      return "TJSONTrue";
    case Tipo::Numero:
      return "TJSONNumber";
    case Tipo::Texto:
      return "TJSONString";
    case Tipo::Lista:
      return "TJSONArray";
    case Tipo::Objeto:
      return "TJSONObject";
  }
  return "TJSONValue";
}

namespace {

// A lone UTF-16 surrogate escape ("\udc00" without a high surrogate before it) comes out of
// the reader as the three bytes ED B0..BF xx, which are not UTF-8: each becomes U+FFFD (EF BF
// BD, as long). The reader validates the document's own bytes, so ED A0..BF can only come
// from such an escape.
void TrocarSurrogatosSoltos(std::string& texto) {
  for (std::size_t i = texto.find('\xED'); i != std::string::npos; i = texto.find('\xED', i + 1)) {
    const auto segundo = i + 1 < texto.size() ? static_cast<unsigned char>(texto[i + 1]) : 0u;
    if (segundo >= 0xA0 && segundo <= 0xBF && i + 2 < texto.size()) {
      texto.replace(i, 3, "\xEF\xBF\xBD");
    }
  }
}

// Numbers the reader refuses to read although they are valid JSON (beyond the double range,
// or with an exponent out of its reach) are read as "0" in a mended copy of the document; the
// number events of that copy, counted in document order, get their own text back here.
struct NumeroTrocado {
  std::size_t ordem;
  std::string texto;
};

// Builds the value tree from the reader's events with an explicit stack of open containers,
// counting the values against the document's limit.
class Construtor {
 public:
  explicit Construtor(std::size_t maiorNumeroDeValores,
                      const std::vector<NumeroTrocado>* trocados = nullptr)
      : maiorNumeroDeValores_(maiorNumeroDeValores), trocados_(trocados) {}

  bool Null() { return FieldValue(JsonValue()); }
  bool Bool(bool b) { return FieldValue(JsonValue::Booleano(b)); }
  bool Int(int) { return false; }  // numbers always arrive as text (RawNumber)
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const std::size_t ordem = numeros_++;
    if (trocados_ != nullptr && proximoTrocado_ < trocados_->size() &&
        (*trocados_)[proximoTrocado_].ordem == ordem) {
      return FieldValue(JsonValue::Numero((*trocados_)[proximoTrocado_++].texto));
    }
    return FieldValue(JsonValue::Numero(std::string(s, n)));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    std::string texto(s, n);
    TrocarSurrogatosSoltos(texto);
    return FieldValue(JsonValue::Texto(std::move(texto)));
  }
  bool StartObject() { return Abrir(JsonValue::Objeto()); }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    chaves_.back().assign(s, n);
    TrocarSurrogatosSoltos(chaves_.back());
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Fechar(); }
  bool StartArray() { return Abrir(JsonValue::Lista()); }
  bool EndArray(rapidjson::SizeType) { return Fechar(); }

  std::optional<JsonValue> resultado;

  // Why the document was refused, when this builder refused it.
  std::string recusa;

 private:
  bool Abrir(JsonValue container) {
    if (static_cast<int>(pilha_.size()) >= kProfundidadeMaxima) {
      recusa = "mais de " + std::to_string(kProfundidadeMaxima) + " níveis";
      return false;
    }
    pilha_.push_back(std::move(container));
    chaves_.emplace_back();
    return true;
  }
  bool Fechar() {
    JsonValue pronto = std::move(pilha_.back());
    pronto.LiberarFolga();
    pilha_.pop_back();
    chaves_.pop_back();
    return FieldValue(std::move(pronto));
  }
  bool FieldValue(JsonValue v) {
    if (++valores_ > maiorNumeroDeValores_) {
      recusa = "mais de " + std::to_string(maiorNumeroDeValores_) + " valores";
      return false;
    }
    if (pilha_.empty()) {
      resultado = std::move(v);
      return true;
    }
    JsonValue& topo = pilha_.back();
    if (topo.EObjeto()) {
      topo.Adicionar(std::move(chaves_.back()), std::move(v));
    } else {
      topo.Adicionar(std::move(v));
    }
    return true;
  }

  std::size_t maiorNumeroDeValores_;
  const std::vector<NumeroTrocado>* trocados_;
  std::size_t numeros_ = 0;
  std::size_t proximoTrocado_ = 0;
  std::size_t valores_ = 0;
  std::vector<JsonValue> pilha_;
  std::vector<std::string> chaves_;
};

void EscreverTextoAscii(std::string_view texto, std::string& saida) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  auto unidade = [&saida](unsigned u) {
    saida += "\\u";
    saida += kHex[(u >> 12) & 15];
    saida += kHex[(u >> 8) & 15];
    saida += kHex[(u >> 4) & 15];
    saida += kHex[u & 15];
  };
  saida += '"';
  std::size_t i = 0;
  while (i < texto.size()) {
    const char32_t c = platform::LerUtf8(texto, i);
    switch (c) {
      case U'"':
        saida += "\\\"";
        break;
      case U'\\':
        saida += "\\\\";
        break;
      case U'/':
        saida += "\\/";
        break;
      case U'\b':
        saida += "\\b";
        break;
      case U'\t':
        saida += "\\t";
        break;
      case U'\n':
        saida += "\\n";
        break;
      case U'\f':
        saida += "\\f";
        break;
      case U'\r':
        saida += "\\r";
        break;
      default:
        if (c >= 32 && c <= 127) {
          saida += static_cast<char>(c);
        } else if (c >= 0x10000) {
          const char32_t v = c - 0x10000;
          unidade(0xD800 + static_cast<unsigned>(v >> 10));
          unidade(0xDC00 + static_cast<unsigned>(v & 0x3FF));
        } else {
          unidade(static_cast<unsigned>(c));
        }
    }
  }
  saida += '"';
}

void EscreverTextoLog(std::string_view texto, std::string& saida) {
  saida += '"';
  for (const char c : texto) {
    if (c == '"') saida += '\\';
    saida += c;
  }
  saida += '"';
}

using EscritorDeTexto = void (*)(std::string_view, std::string&);

// Depth-first with an explicit stack: values built by the program or read with the depth
// limit above, written without recursion all the same.
void Escrever(const JsonValue& raiz, EscritorDeTexto escreverTexto, std::string& saida) {
  struct Quadro {
    const JsonValue* valor;
    std::size_t proximo;
  };
  auto simples = [&](const JsonValue& v) -> bool {
    switch (v.TipoDoValor()) {
      case JsonValue::Tipo::Null:
        saida += "null";
        return true;
      case JsonValue::Tipo::False:
        saida += "false";
        return true;
      case JsonValue::Tipo::True:
        saida += "true";
        return true;
      case JsonValue::Tipo::Numero:
        saida += v.TextoBruto();
        return true;
      case JsonValue::Tipo::Texto:
        escreverTexto(v.TextoBruto(), saida);
        return true;
      default:
        return false;
    }
  };
  if (simples(raiz)) return;
  std::vector<Quadro> pilha{{&raiz, 0}};
  saida += raiz.EObjeto() ? '{' : '[';
  while (!pilha.empty()) {
    Quadro& q = pilha.back();
    const bool objeto = q.valor->EObjeto();
    const std::size_t total = objeto ? q.valor->Membros().size() : q.valor->Itens().size();
    if (q.proximo == total) {
      saida += objeto ? '}' : ']';
      pilha.pop_back();
      continue;
    }
    if (q.proximo > 0) saida += ',';
    const JsonValue* filho;
    if (objeto) {
      const auto& membro = q.valor->Membros()[q.proximo];
      escreverTexto(membro.first, saida);
      saida += ':';
      filho = &membro.second;
    } else {
      filho = &q.valor->Itens()[q.proximo];
    }
    ++q.proximo;
    if (!simples(*filho)) {
      saida += filho->EObjeto() ? '{' : '[';
      pilha.push_back({filho, 0});
    }
  }
}

bool Hex4(std::string_view texto, std::size_t i, unsigned& valor) {
  if (i + 4 > texto.size()) return false;
  valor = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const char c = texto[k];
    unsigned d;
    if (c >= '0' && c <= '9') {
      d = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      d = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      d = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return false;
    }
    valor = valor * 16 + d;
  }
  return true;
}

bool Digito(char c) {
  return c >= '0' && c <= '9';
}

// The document with what valid JSON the reader refuses made readable, in one pass: a UTF-16
// surrogate escape that is not half of a pair becomes "\uFFFD" (as long), and a number with
// an exponent or with more integer digits than a double holds becomes "0", its text kept in
// `trocados`. Anything else is copied as it is, so a document that was not JSON stays so.
std::string Emendar(std::string_view texto, std::vector<NumeroTrocado>& trocados) {
  constexpr std::size_t kMaisDigitosLidos = 300;
  std::string saida;
  saida.reserve(texto.size());
  std::size_t numeros = 0;
  bool emTexto = false;
  std::size_t i = 0;
  while (i < texto.size()) {
    const char c = texto[i];
    if (emTexto) {
      if (c == '"') {
        emTexto = false;
      } else if (c == '\\' && i + 1 < texto.size()) {
        unsigned unidade = 0;
        if (texto[i + 1] == 'u' && Hex4(texto, i + 2, unidade) && unidade >= 0xD800 &&
            unidade <= 0xDFFF) {
          unsigned segunda = 0;
          const bool par = unidade <= 0xDBFF && i + 12 <= texto.size() && texto[i + 6] == '\\' &&
                           texto[i + 7] == 'u' && Hex4(texto, i + 8, segunda) &&
                           segunda >= 0xDC00 && segunda <= 0xDFFF;
          if (par) {
            saida.append(texto.substr(i, 12));
            i += 12;
          } else {
            saida += "\\uFFFD";
            i += 6;
          }
          continue;
        }
        saida.append(texto.substr(i, 2));
        i += 2;
        continue;
      }
      saida += c;
      ++i;
      continue;
    }
    if (c == '"') {
      emTexto = true;
    } else if (c == '-' || Digito(c)) {
      // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?; a token that is no number is copied.
      std::size_t fim = i + (c == '-' ? 1 : 0);
      const std::size_t inicioInteiro = fim;
      while (fim < texto.size() && Digito(texto[fim]))
        ++fim;
      const std::size_t digitosInteiros = fim - inicioInteiro;
      bool numero = digitosInteiros > 0 && (digitosInteiros == 1 || texto[inicioInteiro] != '0');
      auto digitos = [&]() {
        const std::size_t inicio = fim;
        while (fim < texto.size() && Digito(texto[fim]))
          ++fim;
        numero = numero && fim > inicio;
      };
      if (fim < texto.size() && texto[fim] == '.') {
        ++fim;
        digitos();
      }
      bool expoente = false;
      if (fim < texto.size() && (texto[fim] == 'e' || texto[fim] == 'E')) {
        expoente = true;
        ++fim;
        if (fim < texto.size() && (texto[fim] == '+' || texto[fim] == '-')) ++fim;
        digitos();
      }
      if (numero && (expoente || digitosInteiros > kMaisDigitosLidos)) {
        trocados.push_back({numeros, std::string(texto.substr(i, fim - i))});
        saida += '0';
      } else {
        saida.append(texto.substr(i, fim - i));
      }
      ++numeros;
      i = fim;
      continue;
    }
    saida += c;
    ++i;
  }
  return saida;
}

std::optional<JsonValue> Ler(std::string_view texto, std::size_t maiorNumeroDeValores,
                             const std::vector<NumeroTrocado>* trocados,
                             rapidjson::ParseErrorCode& erro, std::string* motivo) {
  Construtor construtor(maiorNumeroDeValores, trocados);
  rapidjson::Reader leitor;
  rapidjson::MemoryStream fluxo(texto.data(), texto.size());
  // Trailing text after the value is an error of the reader itself.
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag |
                              rapidjson::kParseNumbersAsStringsFlag |
                              rapidjson::kParseValidateEncodingFlag;
  const rapidjson::ParseResult ok = leitor.Parse<kFlags>(fluxo, construtor);
  erro = ok.Code();
  if (ok && construtor.resultado) return std::move(construtor.resultado);
  if (motivo != nullptr) {
    *motivo = construtor.recusa.empty()
                  ? "não é JSON válido (posição " + std::to_string(ok.Offset()) + ")"
                  : construtor.recusa;
  }
  return std::nullopt;
}

}  // namespace

std::optional<JsonValue> LerJson(std::string_view texto, std::size_t maiorNumeroDeValores,
                                 std::string* motivo) {
  rapidjson::ParseErrorCode erro = rapidjson::kParseErrorNone;
  std::optional<JsonValue> valor = Ler(texto, maiorNumeroDeValores, nullptr, erro, motivo);
  if (valor || (erro != rapidjson::kParseErrorStringUnicodeSurrogateInvalid &&
                erro != rapidjson::kParseErrorNumberTooBig)) {
    return valor;
  }
  // Valid JSON all the same: read once more, mended. Only such answers pay for the copy.
  std::vector<NumeroTrocado> trocados;
  const std::string emendado = Emendar(texto, trocados);
  return Ler(emendado, maiorNumeroDeValores, &trocados, erro, motivo);
}

std::string EscreverJson(const JsonValue& valor) {
  std::string saida;
  Escrever(valor, EscreverTextoAscii, saida);
  return saida;
}

std::string EscreverJsonParaLog(const JsonValue& valor) {
  std::string saida;
  Escrever(valor, EscreverTextoLog, saida);
  return saida;
}

}  // namespace kelmora::api
