/*
 * Tests the calls that confirm comanda items and order items to the service and the one that
 * accepts an order. Each test fills the record set or the simulator's state, runs a call on the
 * fixture's context, then compares the requests received, the log and the console. These pile up
 * within a test, so an index such as [1] or [2] counts from the test's first call.
 */
#include <gtest/gtest.h>

#include "api/confirmacao_de_impressao.h"
#include "service_fixture.h"
#include "store/record_sets.h"

namespace kelmora::api {
namespace {

using testing::ServicoDeTeste;

class ConfirmationTest : public ::testing::Test {
 public:
  // Adds rows after those already there. Both confirmations read this record set:
  // AtualizarPedidoProduto sends Numero as the order code, while AtualizarComandaProduto sends
  // only the item codes.
  void Linhas(int numero, std::initializer_list<int> codigos) {
    for (const int codigo : codigos) {
      pedido.Anexar();
      pedido.DefinirInteiro("Numero", numero);
      pedido.DefinirInteiro("CodigoComandaProduto", codigo);
      pedido.Gravar();
    }
  }
  ServicoDeTeste s;
  store::RecordSet pedido = store::CriarRMDPedido();
};

TEST_F(ConfirmationTest, ComandaItemsAreSentAsTextCodesInOrder) {
  Linhas(7, {11, 12, 13});
  AtualizarComandaProduto(s.ctx, pedido);
  const auto enviados = s.Requisicoes("comanda/integrar");
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(
      enviados[0].corpo,
      R"([{"CodigoComandaProduto":"11"},{"CodigoComandaProduto":"12"},{"CodigoComandaProduto":"13"}])");
  EXPECT_EQ(
      s.log.Mensagens("AtualizarComandaProduto"),
      (std::vector<std::string>{"Atualizando comanda/integrar Inicio", "CodigoComandaProduto : 11",
                                "CodigoComandaProduto : 12", "CodigoComandaProduto : 13",
                                "Sucesso : true", "Atualizando comanda/integrar Fim"}));
  EXPECT_EQ(s.console.linhasLog.back(), "14/12/2026 16:03:18 : AtualizarComandaProduto : true");
  EXPECT_EQ(s->Estado().Resumo().Membro("itensComandaConfirmados")->Itens().size(), 3u);
}

TEST_F(ConfirmationTest, OrderItemsGoInOneObjectWithTheOrderCode) {
  Linhas(500, {501, 504});
  AtualizarPedidoProduto(s.ctx, pedido);
  ASSERT_EQ(s.Requisicoes("pedido/integrar").size(), 1u);
  EXPECT_EQ(
      s.Requisicoes("pedido/integrar")[0].corpo,
      R"([{"CodigoPedido":"500","ListaProduto":[{"CodigoProdutoPedido":"501"},{"CodigoProdutoPedido":"504"}]}])");

  // No rows does not mean no request: the order call still posts one object with an empty code and
  // list, and the comanda call a bare empty list.
  pedido.Esvaziar();
  AtualizarPedidoProduto(s.ctx, pedido);
  AtualizarComandaProduto(s.ctx, pedido);
  EXPECT_EQ(s.Requisicoes("pedido/integrar")[1].corpo,
            R"([{"CodigoPedido":"","ListaProduto":[]}])");
  EXPECT_EQ(s.Requisicoes("comanda/integrar")[0].corpo, "[]");
}

TEST_F(ConfirmationTest, RefusalIsLoggedAndBadAnswersReachTheCaller) {
  Linhas(7, {11});
  s.Responder("comanda/integrar", R"({"success": false, "message": "Item já integrado"})");
  AtualizarComandaProduto(s.ctx, pedido);
  // Index 2 is the result line: the start line and the line for code 11 come before it.
  EXPECT_EQ(s.log.Mensagens("AtualizarComandaProduto")[2], "Falha : Item já integrado");
  EXPECT_EQ(s.console.linhasLog.back(),
            "14/12/2026 16:03:18 : AtualizarComandaProduto : Item já integrado");

  // An answer without "success", a refusal without "message" and a body that is not JSON all leave
  // the function as exceptions, unlike the refusal above, which is only logged.
  for (const char* corpo : {R"({"message": "sem success"})", R"({"success": false})", "nada"}) {
    s.Responder("comanda/integrar", corpo);
    EXPECT_ANY_THROW(AtualizarComandaProduto(s.ctx, pedido)) << corpo;
  }
}

TEST_F(ConfirmationTest, AcceptingAnOrderPatchesAnEmptyList) {
  s->Estado().AdicionarPedidos(*LerJson(R"({"CodigoPedido": 77, "ListaProduto": []})"),
                               "AGUARDANDO");
  EXPECT_TRUE(AtualizarPedidoSituacao(s.ctx, 77));
  const auto enviados = s.Requisicoes("pedido/aceitar/77");
  ASSERT_EQ(enviados.size(), 1u);
  EXPECT_EQ(enviados[0].metodo, "PATCH");
  EXPECT_EQ(enviados[0].corpo, "[]");
  EXPECT_EQ(s.log.Mensagens("AtualizarPedidoProduto"),
            (std::vector<std::string>{"Aceito", "Atualizando pedido/integrar Fim"}));
  EXPECT_EQ(s->Estado().Resumo().Membro("pedidosAceitos")->Itens().size(), 1u);

  // An unknown order is an error status: logged and alerted, nothing thrown, so the cycle goes
  // on with the other orders.
  EXPECT_FALSE(AtualizarPedidoSituacao(s.ctx, 78));
  // The accepted order logged two messages, so index 2 is the first one of this call. rfind with
  // position 0 tests the start only, as the error's own text follows.
  EXPECT_EQ(s.log.Mensagens("AtualizarPedidoProduto")[2].rfind(
                "Except : Falha ao aceitar codigopedido 78 : ", 0),
            0u);
  ASSERT_EQ(s.console.alertas.size(), 1u);
  EXPECT_EQ(s.console.alertas[0].titulo, kAlertaDeConexao);
  // Without a credential even order 77, which the service knows, cannot be accepted: the call
  // returns false instead of throwing.
  s.credenciais.credencial.reset();
  EXPECT_FALSE(AtualizarPedidoSituacao(s.ctx, 77));
  EXPECT_EQ(s.log.Mensagens("AtualizarPedidoProduto").back(), "Atualizando pedido/integrar Fim");
  EXPECT_EQ(s.console.linhasLog.back(),
            "14/12/2026 16:03:18 : AtualizarPedidoProduto : Falha ao aceitar codigopedido 77");
}

}  // namespace
}  // namespace kelmora::api
