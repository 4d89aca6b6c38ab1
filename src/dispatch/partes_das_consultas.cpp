/*
 * Builds SQL text only and runs nothing; the callers prepare the finished query.
 */
#include "dispatch/partes_das_consultas.h"

namespace kelmora::dispatch {

std::string DiaMesAno(std::string_view coluna) {
  const std::string c(coluna);
  // SQL positions count from 1: in "2021-01-05 09:07:03" the day starts at 9, the month at 6, the
  // year at 1 and the time at 12.
  return "substr(" + c + ", 9,2)||\"/\"||substr(" + c + ", 6,2)||\"/\"||substr(" + c +
         ", 1,4)||\" \"||substr(" + c + ", 12,8)";
}

std::string ColunasDoPedido() {
  // The text ends in a space so that a filter can be appended directly.
  return Juntar("select p.codigopedido, p.codigopedidoifood, ", DiaMesAno("p.data"),
                " as data, p.observacao, p.retirarlocal, p.valortotal, p.valorfrete, "
                "p.valordesconto, p.valortroco, p.troco, p.nome, p.cpfcnpj, p.rgie, p.logradouro, "
                "p.numero, p.bairro, p.cidade, p.uf, p.cep, p.telefone, p.codigopedidoentrega, ",
                DiaMesAno("p.dataentrega"),
                " as dataentrega, p.qrcode, p.codigopedidoformapagamento, p.valor, p.prepago, "
                "p.descontoentrega, p.codigotransacao, p.formapagamentonome from pedido p ");
}

}  // namespace kelmora::dispatch
