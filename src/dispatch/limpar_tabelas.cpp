/*
 * Runs five deletes in one transaction, which is confirmed only after the last of them; an
 * exception on the way leads to the rollback, the two log entries and a false result instead of
 * reaching the caller.
 */
#include "dispatch/limpar_tabelas.h"

namespace kelmora::dispatch {

bool LimparTabelas(const ContextoDeImpressao& ctx) {
  constexpr const char* kPasso = "Limpa Tabelas";
  ctx.Log(kPasso, "Excluindo Registro das tabelas");
  try {
    ctx.banco.IniciarTransacao();
    // COMANDASUBPRODUTO stays: its rows are matched by code when the items come back.
    for (const char* sql :
         {"delete from COMANDA ", "delete from COMANDAPRODUTO ", "delete from PEDIDO ",
          "delete from PEDIDOPRODUTO ", "delete from PEDIDOSUBPRODUTO "}) {
      ctx.banco.Preparar(sql).Executar();
    }
    // Until this call no delete is final: a failure at PEDIDO also undoes COMANDA and
    // COMANDAPRODUTO.
    ctx.banco.Confirmar();
    ctx.Log(kPasso, "Concluido");
    return true;
  } catch (const std::exception& e) {
    ctx.banco.Desfazer();
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string("Limpa Tabelas : ") + e.what());
    return false;
  }
}

}  // namespace kelmora::dispatch
