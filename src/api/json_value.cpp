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

// Builds the value tree from the reader's events with an explicit stack of open containers,
// counting the values against the document's limit.
class Construtor {
 public:
  explicit Construtor(std::size_t maiorNumeroDeValores)
      : maiorNumeroDeValores_(maiorNumeroDeValores) {}

  bool Null() { return FieldValue(JsonValue()); }
  bool Bool(bool b) { return FieldValue(JsonValue::Booleano(b)); }
  bool Int(int) { return false; }  // numbers always arrive as text (RawNumber)
  bool Uint(unsigned) { return false; }
  bool Int64(int64_t) { return false; }
  bool Uint64(uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    return FieldValue(JsonValue::Numero(std::string(s, n)));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    return FieldValue(JsonValue::Texto(std::string(s, n)));
  }
  bool StartObject() { return Abrir(JsonValue::Objeto()); }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    chaves_.back().assign(s, n);
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Fechar(); }
  bool StartArray() { return Abrir(JsonValue::Lista()); }
  bool EndArray(rapidjson::SizeType) { return Fechar(); }

  std::optional<JsonValue> resultado;

 private:
  bool Abrir(JsonValue container) {
    if (static_cast<int>(pilha_.size()) >= kProfundidadeMaxima) return false;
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
    if (++valores_ > maiorNumeroDeValores_) return false;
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

}  // namespace

std::optional<JsonValue> LerJson(std::string_view texto, std::size_t maiorNumeroDeValores) {
  Construtor construtor(maiorNumeroDeValores);
  rapidjson::Reader leitor;
  rapidjson::MemoryStream fluxo(texto.data(), texto.size());
  // Trailing text after the value is an error of the reader itself.
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag |
                              rapidjson::kParseNumbersAsStringsFlag |
                              rapidjson::kParseValidateEncodingFlag;
  const rapidjson::ParseResult ok = leitor.Parse<kFlags>(fluxo, construtor);
  if (!ok || !construtor.resultado) return std::nullopt;
  return std::move(construtor.resultado);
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
