#include "dispatch/reimpressao.h"

#include "dispatch/ciclo_pedidos.h"
#include "dispatch/impressao.h"

namespace kelmora::dispatch {

namespace {

constexpr const char* kPasso = "Botao Reimprimir";
constexpr const char* kClique = "Clicou no botao \"Reimprimir\"";
constexpr const char* kFiltroMarcados = "[marcar]=True";
constexpr const char* kOrdemDoTicket = "CODIGOCOMANDAPRODUTO; CODIGOCOMANDA:A";

constexpr const char* kAdicionaisDaComanda =
    "select \"A\" AS TIPO,   2 AS CODIGOCOMANDA,   SP.NUMERO AS NUMERO,   "
    "SP.CodigoComandaSubProduto AS CODIGOCOMANDAPRODUTO,    SP.CODIGOPRODUTO,   "
    "SP.NOME AS NOMEPRODUTO,   SP.QUANTIDADE,   SP.VALORUNITARIO,   SP.TOTAL AS VALORTOTAL,   "
    "SP.OBSERVACAO,   PP.CODIGOPRODUTOGRUPO,   PP.NOME AS NOME,   PP.CAMINHO,   PP.MODELO,    "
    "(select P.observacao from COMANDA P where P.CODIGOCOMANDA=Pp.CODIGOCOMANDA) as "
    "observacaocomanda    FROM COMANDASUBPRODUTO SP INNER JOIN COMANDAPRODUTO PP ON "
    "PP.CODIGOCOMANDA=SP.CODIGOCOMANDA AND   PP.NUMERO=SP.NUMERO  and "
    "SP.CODIGOCOMANDAPRODUTO=PP.CODIGOCOMANDAPRODUTO where   sp.NUMERO=:NUMERO and "
    "SP.CODIGOCOMANDAPRODUTO=:CODIGOCOMANDAPRODUTO ";

// One order item as a ticket line, printed or not.
constexpr const char* kItemDoPedido =
    "select \"P\" AS TIPO, 1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, "
    "PP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO, PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, "
    "PP.QUANTIDADE, PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, (select P.observacao "
    "from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as observacaocomanda,  (select "
    "substr(p.dataentrega, 9,2)||\"/\"||substr(p.dataentrega, 6,2)||\"/\"||"
    "substr(p.dataentrega, 1,4)||\" \"||substr(p.dataentrega, 12,8) from PEDIDO P where "
    "P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as dataentrega   FROM PEDIDOPRODUTO PP where "
    "Trim(coalesce(Pp.caminho,\"\")) <> \"\" and  Trim(coalesce(Pp.modelo,\"\"))  <> \"\" and "
    "Pp.CodigoPedido=:CodigoPedido  and pp.CodigoPedidoProduto=:CodigoPedidoProduto ";

// Shows only the marked items while it lives; all of them again when it goes, also when the
// reprint stops on an error.
class SomenteMarcados {
 public:
  explicit SomenteMarcados(store::RecordSet& itens) : itens_(itens) {
    itens_.DefinirFiltro(kFiltroMarcados);
  }
  ~SomenteMarcados() { itens_.DesligarFiltro(); }
  SomenteMarcados(const SomenteMarcados&) = delete;
  SomenteMarcados& operator=(const SomenteMarcados&) = delete;

 private:
  store::RecordSet& itens_;
};

// Prints RMDPedido as one ticket on the printer of its first line.
bool ImprimirTicket(const ContextoDeImpressao& ctx, std::string_view tipo) {
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  pedido.DefinirOrdem(kOrdemDoTicket);
  pedido.Primeiro();
  return LocalImpressao(ctx, pedido.Texto("Modelo"), pedido.Texto("Caminho"), tipo);
}

}  // namespace

ResultadoReimpressao ReimprimirComanda(const ContextoDeImpressao& ctx) {
  ctx.Log(kPasso, kClique);
  ResultadoReimpressao resultado;
  store::RecordSet& itens = ctx.sets.RMDComandaProdutoImpressao;
  if (itens.Vazio()) return resultado;
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  const SomenteMarcados marcados(itens);
  store::ComandoSql adicionais = ctx.banco.Preparar(kAdicionaisDaComanda);
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    pedido.DefinirOrdem("");
    pedido.Esvaziar();
    pedido.CopiarLinha(itens);
    adicionais.LimparVinculos();
    adicionais.Vincular("NUMERO", itens.ValorDe("Numero"));
    adicionais.Vincular("CODIGOCOMANDAPRODUTO", itens.ValorDe("CodigoComandaProduto"));
    pedido.CopiarDados(adicionais.Abrir());
    ++resultado.tickets;
    if (ImprimirTicket(ctx, "C")) ++resultado.impressos;
  }
  return resultado;
}

ResultadoReimpressao ReimprimirPedido(const ContextoDeImpressao& ctx) {
  ctx.Log(kPasso, kClique);
  ResultadoReimpressao resultado;
  store::RecordSet& itens = ctx.sets.RMDPedidoProdutoImpressao;
  if (itens.Vazio()) return resultado;
  store::RecordSet& pedido = ctx.sets.RMDPedido;
  const SomenteMarcados marcados(itens);
  pedido.DefinirOrdem("");
  pedido.Esvaziar();
  store::ComandoSql item = ctx.banco.Preparar(kItemDoPedido);
  store::ComandoSql adicionais = ctx.banco.Preparar(kAdicionaisDoItemDoPedido);
  for (itens.Primeiro(); !itens.Fim(); itens.Proximo()) {
    item.LimparVinculos();
    item.Vincular("CodigoPedido", itens.ValorDe("CodigoPedido"));
    item.Vincular("CodigoPedidoProduto", itens.ValorDe("CodigoPedidoProduto"));
    const store::RecordSet linha = item.Abrir();
    if (linha.Vazio()) continue;
    pedido.CopiarDados(linha);
    adicionais.LimparVinculos();
    adicionais.Vincular("CODIGOPEDIDO", linha.ValorDe("NUMERO"));
    adicionais.Vincular("CODIGOPEDIDOPRODUTO", linha.ValorDe("CODIGOCOMANDAPRODUTO"));
    pedido.CopiarDados(adicionais.Abrir());
  }
  // With nothing marked there is no ticket to hand to a printer.
  if (pedido.Vazio()) return resultado;
  resultado.tickets = 1;
  if (ImprimirTicket(ctx, "P")) resultado.impressos = 1;
  return resultado;
}

bool ReimprimirRecibo(const ContextoDeImpressao& ctx) {
  const store::RecordSet& pedidos = ctx.sets.RMDPedidoImpressao;
  const int codigo = pedidos.Vazio() || pedidos.Fim() ? 0 : pedidos.Inteiro("CodigoPedido");
  return ImprimirReciboPedido(ctx, codigo);
}

}  // namespace kelmora::dispatch
