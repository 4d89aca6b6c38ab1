#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/contexto_do_servico.h"
#include "api/json_value.h"

// One list answer of the service being read into the working record sets, element by element.
// An element that cannot be read as a row is skipped and the rest of the answer is read as
// usual: one that is not an object (null, a number, a list) with a log line; one whose code
// cannot name a row with a log line and, once the answer was read, a connection alert naming
// every such element. A code is what keeps two comandas, orders or items apart in the local
// store and in the reports to the service, so none is ever stored as 0 or as another's.
namespace kelmora::api {

// The codes the record sets hold: Integer fields, 32-bit.
inline constexpr std::int64_t kMaiorCodigo = 2147483647;

class LeituraDaLista {
 public:
  LeituraDaLista(const ContextoDoServico& ctx, std::string_view caminho)
      : ctx_(ctx), caminho_(caminho) {}

  const ContextoDoServico& Contexto() const { return ctx_; }
  const std::string& Caminho() const { return caminho_; }

  // Whether element `posicao` (from 1) of the list `onde` names ("ListaComandas", "ListaProduto
  // do pedido 500") is an object; when not, it is logged under `passo` as skipped.
  bool Objeto(const JsonValue& valor, std::string_view passo, std::string_view onde,
              std::size_t posicao);

  // The member `membro` of `objeto` as the code of a row: a whole number from 1 to
  // kMaiorCodigo. Anything else is logged under `passo`, naming the element (`onde` and
  // `posicao`) and what becomes of it (`elemento`: "comanda ignorada"), kept for the alert,
  // and gives nothing: the caller skips the element.
  std::optional<int> Codigo(const JsonValue& objeto, std::string_view membro,
                            std::string_view passo, std::string_view onde, std::size_t posicao,
                            std::string_view elemento);

  // The connection alert naming every element skipped for its code, if there was one.
  void AlertarCodigosRecusados() const;

  // Part of the answer could not be read (an element, or the items of one, skipped): the rows
  // read are not all the service listed.
  void MarcarIncompleta() { inteira_ = false; }
  // Every element of the answer was read into a row.
  bool Inteira() const { return inteira_; }

 private:
  const ContextoDoServico& ctx_;
  std::string caminho_;
  std::vector<std::string> recusados_;
  bool inteira_ = true;
};

// "ListaProduto do pedido 500, posição 2".
std::string PosicaoNaLista(std::string_view onde, std::size_t posicao);

}  // namespace kelmora::api
