/*
 * Checks the elements of a list answer one by one, so that a bad element is logged and skipped by
 * the caller instead of ending the reading. Each refusal also clears the flag that says the list
 * was read whole, and nothing here sets it again. Refused codes are gathered as well, to be
 * reported together once the list is done; elements that are not objects are only logged.
 */
#include "api/leitura_da_lista.h"

#include "api/alertas.h"
#include "api/capturar_valor_json.h"

namespace kelmora::api {

namespace {

// What a value is, as the log names it: its JSON text, cut short.
std::string Descrever(const JsonValue& valor) {
  // Counted in bytes, not characters; with the dots the result has at most 43.
  constexpr std::size_t kMaisCaracteres = 40;
  std::string texto = EscreverJsonParaLog(valor);
  if (texto.size() > kMaisCaracteres) {
    // If a two-byte character fills bytes 39 and 40, byte 40 is a continuation byte, so the cut
    // moves back to 39 and drops the character whole.
    std::size_t corte = kMaisCaracteres;
    // Never in the middle of a UTF-8 sequence.
    while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80)
      --corte;
    texto.resize(corte);
    texto += "...";
  }
  return texto;
}

}  // namespace

std::string PosicaoNaLista(std::string_view onde, std::size_t posicao) {
  return std::string(onde) + ", posição " + std::to_string(posicao);
}

bool LeituraDaLista::Objeto(const JsonValue& valor, std::string_view passo, std::string_view onde,
                            std::size_t posicao) {
  if (valor.EObjeto()) return true;
  inteira_ = false;
  ctx_.Log(passo, PosicaoNaLista(onde, posicao) + " : elemento ignorado, " + Descrever(valor) +
                      " não é um objeto");
  return false;
}

std::optional<int> LeituraDaLista::Codigo(const JsonValue& objeto, std::string_view membro,
                                          std::string_view passo, std::string_view onde,
                                          std::size_t posicao, std::string_view elemento) {
  // Read as 64 bits so that a code too large for an int can still be compared and reported as too
  // large; the narrowing happens only after both bounds hold.
  const std::optional<std::int64_t> codigo = CapturarValorJsonI64(objeto, membro);
  if (codigo && *codigo > 0 && *codigo <= kMaiorCodigo) return static_cast<int>(*codigo);
  // Looked up again to tell a missing member from one with an unusable value, and to quote that
  // value in the reason.
  const JsonValue* valor = objeto.Membro(membro);
  inteira_ = false;
  std::string motivo;
  if (valor == nullptr) {
    motivo = std::string(membro) + " ausente";
  } else if (codigo && *codigo > kMaiorCodigo) {
    motivo = std::string(membro) + " " + Descrever(*valor) + " maior que " +
             std::to_string(kMaiorCodigo);
  } else if (codigo) {
    motivo = std::string(membro) + " " + Descrever(*valor) + " não é maior que zero";
  } else {
    motivo = std::string(membro) + " " + Descrever(*valor) + " não é um número inteiro";
  }
  // `elemento` is the caller's wording that closes the message, after the position and the reason.
  std::string texto = PosicaoNaLista(onde, posicao) + " : " + motivo + ", " + std::string(elemento);
  ctx_.Log(passo, texto);
  recusados_.push_back(std::move(texto));
  return std::nullopt;
}

void LeituraDaLista::AlertarCodigosRecusados() const {
  if (recusados_.empty()) return;
  // The qualification is needed: inside the class the plain name finds this method, not the
  // namespace function.
  api::AlertarCodigosRecusados(ctx_, caminho_, recusados_);
}

}  // namespace kelmora::api
