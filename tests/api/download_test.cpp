/*
 * Tests the downloads of comandas, orders, the company and the printer groups. The simulator gives
 * its own answer or one set with Responder; the download turns the JSON into rows of the record
 * sets and then calls the later steps (saving, printing, confirming) through an interface that is
 * here a recorder. The tests therefore check three things: the rows, the names and order of the
 * steps, and what the log and the console were told. The order of rows follows the order of the
 * JSON lists, which the Primeiro and Proximo walks rely on.
 */
#include <gtest/gtest.h>

#include "api/buscar_dados_comanda.h"
#include "api/buscar_dados_empresa.h"
#include "api/buscar_dados_pedidos.h"
#include "api/capturar_valor_json.h"
#include "service_fixture.h"
#include "store/record_sets.h"

namespace kelmora::api {
namespace {

using platform::LocalDateTime;
using testing::EtapasGravadas;
using testing::ServicoDeTeste;

class DownloadTest : public ::testing::Test {
 public:
  // GoogleTest builds a new fixture for each test, so the simulator, the record sets and the
  // recorded steps start afresh every time.
  ServicoDeTeste s;
  store::RecordSets sets;
  EtapasGravadas etapas;
};

// Each entry is there for one case. Comanda 1 has an item with an IP printer and prices as text,
// one with a serial port and an add-on, and one with a null group. Comanda 2 has no item list and
// a date without a time. Comanda 3 has a group whose printer is null.
const char* const kComandas = R"({"ListaComandas": [
  {"CodigoComanda": 1, "Numero": 7, "Observacao": "Mesa da janela", "Data": "05/01/2021 09:07:03",
   "Baixado": false, "CodigoUsuario": 3,
   "ListaComandaProduto": [
     {"CodigoComandaProduto": 11, "CodigoProduto": 100, "Quantidade": 2, "ValorTotal": "12.50",
      "Baixado": "FALSE", "Observacao": "sem gelo", "DataCriacao": "05/01/2021 09:07:03",
      "Nome": "Coca-Cola",
      "Grupo": {"CodigoProdutoGrupo": 5, "CodigoReferencia": "REF5", "Nome": "Bar",
                "ImpressoraGrupo": {"Caminho": "10.0.0.7", "Modelo": "Bematech"}}},
     {"CodigoComandaProduto": 12, "CodigoProduto": 200, "Quantidade": 0.5, "Nome": "Pizza",
      "Grupo": {"CodigoProdutoGrupo": 6, "Nome": "Cozinha",
                "ImpressoraGrupo": {"Caminho": "COM3", "Modelo": "Epson"}},
      "ListaSubProduto": [{"CodigoComandaProduto": 13, "Quantidade": 1, "ValorUnitario": 2.5,
                           "ValorTotal": 2.5, "CodigoProduto": 300, "Nome": "Borda recheada",
                           "Medida": "UN"}]},
     {"CodigoComandaProduto": 14, "Nome": "Sem grupo", "Grupo": null}]},
  {"CodigoComanda": 2, "Numero": 8, "Data": "05/01/2021"},
  {"CodigoComanda": 3, "Numero": 9,
   "ListaComandaProduto": [{"CodigoComandaProduto": 31, "Nome": "Água",
                            "Grupo": {"Nome": "Bar", "ImpressoraGrupo": null}}]}]})";

TEST_F(DownloadTest, ComandasItemsAndAddOnsReachTheirRecordSets) {
  s.Responder("comanda/listar/integracao", kComandas);
  ASSERT_TRUE(BuscarDadosComanda(s.ctx, sets, etapas));

  EXPECT_EQ(sets.RMDComanda.Quantidade(), 3u);
  sets.RMDComanda.Primeiro();
  EXPECT_EQ(sets.RMDComanda.Texto("Observacao"), "Mesa da janela");
  EXPECT_EQ(sets.RMDComanda.DataHora("Data"), (LocalDateTime{2021, 1, 5, 9, 7, 3, 0}));
  EXPECT_EQ(sets.RMDComanda.Inteiro("CodigoUsuario"), 3);
  sets.RMDComanda.Proximo();
  EXPECT_TRUE(sets.RMDComanda.Nulo("Data"));  // a date without a time: no date, stored as NULL

  auto& itens = sets.RMDComandaProduto;
  // Items 11, 12 and 14 of comanda 1 and item 31 of comanda 3. Add-on 13 is not counted here,
  // since it goes to RMDComandaSubProdutos.
  ASSERT_EQ(itens.Quantidade(), 4u);
  itens.Primeiro();
  // Numero is copied from the comanda the item belongs to. The item's own "Nome" lands in
  // NomeProduto, because Nome holds the name of the group.
  EXPECT_EQ(itens.Inteiro("Numero"), 7);
  EXPECT_EQ(itens.Real("ValorTotal"), 12.5);
  EXPECT_EQ(itens.Texto("NomeProduto"), "Coca-Cola");
  EXPECT_EQ(itens.Texto("Nome"), "Bar");
  EXPECT_EQ(itens.Texto("CodigoReferencia"), "REF5");
  // A bare IP address becomes a TCP address with port 9100, while a serial port such as COM3 below
  // is kept as it came.
  EXPECT_EQ(itens.Texto("Caminho"), "TCP:10.0.0.7:9100");
  EXPECT_EQ(itens.Texto("Modelo"), "Bematech");
  itens.Proximo();
  EXPECT_EQ(itens.Texto("Caminho"), "COM3");
  itens.Proximo();
  // Item 14 has a null group and still gets its row, with a null group code and an empty printer
  // path.
  EXPECT_TRUE(itens.Nulo("CodigoProdutoGrupo"));
  EXPECT_EQ(itens.Texto("Caminho"), "");
  itens.Proximo();
  EXPECT_EQ(itens.Texto("Nome"), "Bar");  // a group without a printer
  EXPECT_EQ(itens.Texto("Caminho"), "");

  auto& subs = sets.RMDComandaSubProdutos;
  ASSERT_EQ(subs.Quantidade(), 1u);
  subs.Primeiro();
  // The add-on's JSON calls its own code CodigoComandaProduto (13). In the row that field holds
  // the parent item's code, 12, and 13 moves to CodigoComandaSubProduto.
  EXPECT_EQ(subs.Inteiro("CodigoComandaProduto"), 12);
  EXPECT_EQ(subs.Inteiro("CodigoComandaSubProduto"), 13);
  // The JSON gives only ValorUnitario and ValorTotal, both 2.5 for a quantity of 1, and all four
  // price fields of the row must come out as 2.5.
  for (const char* campo : {"ValorUnitario", "ValorAdicional", "Valor", "Total"}) {
    EXPECT_EQ(subs.Real(campo), 2.5) << campo;
  }
  EXPECT_EQ(subs.Texto("UnidadeMedida"), "UN");

  // The comanda without an item list is logged and the next one is still read.
  const auto mensagens = s.log.Mensagens("BuscaDadosComandaProduto");
  EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                      "ListaComandaProdutos Except : Value 'ListaComandaProduto' not found"),
            mensagens.end());
  // The comparison is exact, so the order counts too: the rows are saved to the local database
  // before the print step runs, and the confirmation comes last.
  EXPECT_EQ(etapas.chamadas, (std::vector<std::string>{"GravarBancoLocal", "BuscarDadosImpressao",
                                                       "RegistraImpressoProdutoSemGrupo",
                                                       "ReconfirmarComandaProduto"}));
  EXPECT_EQ(s.console.status,
            (std::vector<std::string>{"Buscando Comandas...", "Processando Comandas..."}));
  EXPECT_EQ(s.log.Mensagens("BuscarDadosComanda"),
            (std::vector<std::string>{"Iniciando busca de comandas...", "Inicio",
                                      "Termino busca de comandas"}));
}

TEST_F(DownloadTest, EmptyComandaListEmptiesTheSetsAndStillRunsThePrintCycle) {
  // A row left from an earlier download. It must be gone after an empty list arrives, or comanda
  // 99 would be taken for a current one.
  sets.RMDComanda.Anexar();
  sets.RMDComanda.DefinirInteiro("CodigoComanda", 99);
  sets.RMDComanda.Gravar();
  s.Responder("comanda/listar/integracao", R"({"ListaComandas": []})");
  ASSERT_TRUE(BuscarDadosComanda(s.ctx, sets, etapas));
  EXPECT_TRUE(sets.RMDComanda.Vazio());
  // GravarBancoLocal is missing from the list because there is nothing to save; the other three
  // steps run all the same.
  EXPECT_EQ(etapas.chamadas,
            (std::vector<std::string>{"BuscarDadosImpressao", "RegistraImpressoProdutoSemGrupo",
                                      "ReconfirmarComandaProduto"}));
}

TEST_F(DownloadTest, ComandaDownloadFailures) {
  struct Caso {
    const char* nome;
    bool semInternet;
    std::string corpo;
    // Status 0 means that no answer is set on the simulator, as the case without internet needs
    // none.
    int status;
    // The value the call returns, which does not tell whether comandas arrived: no internet and
    // status 500 expect true, an unreadable or incomplete answer expects false.
    bool sucesso;
    std::string log;     // the last BuscarDadosComanda message
    std::string alerta;  // the start of the alert's text; empty: none
  };
  const std::string semConexao =
      "Atenção!\r\nPor favor verifique sua internet, esta apresentando problema conexão.\r\n";
  for (const Caso& c : {
           Caso{"NoInternet", true, "", 0, true, "Sem conexao de internet", semConexao},
           Caso{"ErrorStatus", false, "{}", 500, true,
                "Retorno : HTTP/1.1 500 Internal Server Error",
                semConexao + "Mensagem original : HTTP/1.1 500 Internal Server Error"},
           Caso{"MalformedJson", false, "{\"ListaComandas\": [", 200, false,
                "Except : Sem resposta do serviço para comanda/listar/integracao",
                semConexao +
                    "Mensagem original : Sem resposta do serviço para comanda/listar/integracao"},
           Caso{"NoListAndNoMessage", false, "{}", 200, false, "Except : Value 'message' not found",
                ""},
       }) {
    SCOPED_TRACE(c.nome);
    // Each case has its own service, sets and steps. With shared ones the alerts of earlier cases
    // would add up and break the count of 0 or 1 below.
    ServicoDeTeste t;
    store::RecordSets outros;
    EtapasGravadas passos;
    t.internet.conectado = !c.semInternet;
    if (c.status != 0) t.Responder("comanda/listar/integracao", c.corpo, c.status);
    EXPECT_EQ(BuscarDadosComanda(t.ctx, outros, passos), c.sucesso);
    EXPECT_EQ(t.log.Mensagens("BuscarDadosComanda").back(), c.log);
    ASSERT_EQ(t.console.alertas.size(), c.alerta.empty() ? 0u : 1u);
    if (!c.alerta.empty()) {
      EXPECT_EQ(t.console.alertas[0].titulo, "Alerta de Conexão KelmoraPDV");
      // Only the start of the text is compared, since a case may list just the fixed part of the
      // alert.
      EXPECT_EQ(t.console.alertas[0].texto.rfind(c.alerta, 0), 0u) << t.console.alertas[0].texto;
    }
    // No kind of failure may start a later step, even where the call returns true.
    EXPECT_TRUE(passos.chamadas.empty());
  }
}

// Order 500 is complete, with two payments, two items and two add-ons, one of them with a null
// product. Order 600 has a null customer and no item list. Order 700 has a null address and an
// empty item list, and shows that reading goes on after 600.
const char* const kPedidos = R"({"ListaPedidos": [
  {"CodigoPedido": 500, "CodigoPedidoIFood": 0, "Data": "14/12/2026 16:03:18", "RetirarLocal": false,
   "ValorTotal": 59.9, "ValorFrete": 5, "Troco": "100",
   "Pessoa": {"Nome": "Ana", "CpfCnpj": "123", "Endereco": {"Logradouro": "Rua A", "Numero": "10",
              "Bairro": "Centro", "Cidade": "Curitiba", "Uf": "PR", "Cep": "80000000"},
              "Telefone": {"Numero": "41999990000"}},
   "PedidoEntrega": {"CodigoPedidoEntrega": 9, "DataEntrega": "14/12/2026 17:00:00", "QrCode": "q"},
   "ListaFormaPagamento": [
     {"CodigoPedidoFormaPagamento": 1, "Valor": 20, "PrePago": true, "CodigoTransacao": "T1",
      "FormaPagamento": {"Nome": "Pix"}},
     {"CodigoPedidoFormaPagamento": 2, "Valor": 39.9, "PrePago": false, "DescontoEntrega": true,
      "CodigoTransacao": "T2", "FormaPagamento": {"Nome": "Dinheiro"}}],
   "ListaProduto": [
     {"CodigoPedidoProduto": 501, "Quantidade": 1, "Valor": 49.9, "Total": 49.9,
      "Produto": {"CodigoProduto": 10, "Nome": "Pizza", "UnidadeMedida": {"Sigla": "UN"},
                  "Grupo": {"CodigoProdutoGrupo": 6, "Nome": "Cozinha",
                            "ImpressoraGrupo": {"Caminho": "192.168.0.50", "Modelo": "Epson"}}},
      "ListaSubProduto": [{"CodigoPedidoProduto": 777, "CodigoPedidoSubProduto": 502,
                           "Quantidade": 1, "Valor": 5,
                           "Produto": {"CodigoProduto": 11, "Nome": "Borda"}},
                          {"CodigoPedidoProduto": 501, "CodigoPedidoSubProduto": 503,
                           "Produto": null}]},
     {"CodigoPedidoProduto": 504, "Produto": {"Nome": "Água", "UnidadeMedida": null}}]},
  {"CodigoPedido": 600, "Pessoa": null},
  {"CodigoPedido": 700, "Pessoa": {"Nome": "Bia", "Endereco": null}, "ListaProduto": []}]})";

TEST_F(DownloadTest, OrdersWithCustomerDeliveryPaymentItemsAndAddOns) {
  s.Responder("pedido/integracao/ACEITO", kPedidos);
  // With true as the last argument only the ACEITO list is fetched; the check further down finds
  // no request for AGUARDANDO.
  ASSERT_TRUE(BuscarDadosPedidos(s.ctx, sets, etapas, true));
  auto& pedidos = sets.RMDPedidos;
  ASSERT_EQ(pedidos.Quantidade(), 3u);
  pedidos.Primeiro();
  EXPECT_EQ(pedidos.Texto("Nome"), "Ana");
  EXPECT_EQ(pedidos.Texto("Cidade"), "Curitiba");
  EXPECT_EQ(pedidos.Texto("Telefone"), "41999990000");
  EXPECT_EQ(pedidos.Real("Troco"), 100.0);
  EXPECT_EQ(pedidos.Inteiro("CodigoPedidoEntrega"), 9);
  EXPECT_EQ(pedidos.DataHora("DataEntrega"), (LocalDateTime{2026, 12, 14, 17, 0, 0, 0}));
  // The second payment is the one kept.
  EXPECT_EQ(pedidos.Inteiro("CodigoPedidoFormaPagamento"), 2);
  // An order has one row and its payment fields live in that row, so with two payments the later
  // one stays: 39.9 rather than 20, and every other payment field comes from it as well.
  EXPECT_EQ(pedidos.Real("Valor"), 39.9);
  EXPECT_FALSE(pedidos.Logico("PrePago"));
  EXPECT_TRUE(pedidos.Logico("DescontoEntrega"));
  EXPECT_EQ(pedidos.Texto("CodigoTransacao"), "T2");
  EXPECT_EQ(pedidos.Texto("FormaPagamentoNome"), "Dinheiro");
  pedidos.Proximo();
  // Order 600 has a null customer. It keeps its row, with an empty name, so the walk still finds
  // three orders.
  EXPECT_EQ(pedidos.Texto("Nome"), "");
  pedidos.Proximo();
  EXPECT_EQ(pedidos.Texto("Nome"), "Bia");
  EXPECT_EQ(pedidos.Texto("Logradouro"), "");

  auto& itens = sets.RMDPedidosProdutos;
  // Both items belong to order 500; orders 600 and 700 add none.
  ASSERT_EQ(itens.Quantidade(), 2u);
  itens.Primeiro();
  EXPECT_EQ(itens.Texto("UnidadeMedida"), "UN");
  EXPECT_EQ(itens.Texto("GrupoNome"), "Cozinha");
  EXPECT_EQ(itens.Texto("Caminho"), "TCP:192.168.0.50:9100");
  itens.Proximo();
  EXPECT_EQ(itens.Texto("UnidadeMedida"), "");
  auto& subs = sets.RMDPedidosSubProdutos;
  // The parent item is 501, but the first add-on names 777 and that is what its row holds, whereas
  // a comanda's add-on takes the parent's code. The add-on with a null product still gets a row,
  // with an empty name.
  ASSERT_EQ(subs.Quantidade(), 2u);
  subs.Primeiro();
  EXPECT_EQ(subs.Inteiro("CodigoPedidoProduto"), 777);  // the add-on's own member
  EXPECT_EQ(subs.Texto("Nome"), "Borda");
  subs.Proximo();
  EXPECT_EQ(subs.Texto("Nome"), "");

  // Order 600 has no item list: logged, and order 700 after it is still read.
  const auto mensagens = s.log.Mensagens("BuscaDadosPedidosProduto");
  EXPECT_NE(std::find(mensagens.begin(), mensagens.end(),
                      "ListaPedidosProdutos Except : Value 'ListaProduto' not found"),
            mensagens.end());
  EXPECT_EQ(s.Requisicoes("pedido/integracao/AGUARDANDO").size(), 0u);
  // The log line joins the path and the answer with nothing between them, so the prefix ends with
  // the brace that opens the JSON.
  EXPECT_EQ(
      s.log.Mensagens("BuscarDadosPedidos")[2].rfind("RetornoJson : pedido/integracao/ACEITO{", 0),
      0u);
  EXPECT_EQ(etapas.chamadas,
            (std::vector<std::string>{"GravarPedidosBancoLocal", "BuscarDadosPedidosImpressao",
                                      "RegistraImpressoPedidoProdutoSemGrupo",
                                      "ReconfirmarPedidoProduto"}));
}

TEST_F(DownloadTest, WaitingOrdersComeFirstWhenTheShopAcceptsThem) {
  // This answer has status 200 but a message in place of ListaPedidos, which makes the pass a
  // failed one.
  s.Responder("pedido/integracao/AGUARDANDO", R"({"message": "fora do ar"})");
  s.Responder("pedido/integracao/ACEITO", R"({"ListaPedidos": []})");
  ASSERT_TRUE(BuscarDadosPedidos(s.ctx, sets, etapas, false));
  std::vector<std::string> listas;
  for (const auto& r : s->Requisicoes()) {
    // Keeps only the order requests, so that a request to another path, such as a login, does not
    // disturb the comparison.
    if (r.caminho.rfind("pedido/", 0) == 0) listas.push_back(r.caminho);
  }
  EXPECT_EQ(listas,
            (std::vector<std::string>{"pedido/integracao/AGUARDANDO", "pedido/integracao/ACEITO"}));
  // The failed pass alerts; the next pass still runs its print cycle.
  ASSERT_EQ(s.console.alertas.size(), 1u);
  EXPECT_EQ(s.console.linhasLog[1], "14/12/2026 16:03:18 : BuscarDadosPedidos - ERRO : fora do ar");
  // The three names appear once, so they come from the ACEITO pass alone: the failed AGUARDANDO
  // pass ran no step, and the empty list left nothing for GravarPedidosBancoLocal.
  EXPECT_EQ(etapas.chamadas, (std::vector<std::string>{"BuscarDadosPedidosImpressao",
                                                       "RegistraImpressoPedidoProdutoSemGrupo",
                                                       "ReconfirmarPedidoProduto"}));
}

TEST_F(DownloadTest, CompanyHeaderAndGroups) {
  // No answer is set here, so the company comes from the simulator's own data, fetched with the
  // fixture's credential.
  EXPECT_TRUE(BuscarDadosEmpresa(s.ctx, sets.RMDEmpresa, true).Adicionada());
  auto& empresa = sets.RMDEmpresa;
  ASSERT_EQ(empresa.Quantidade(), 1u);
  EXPECT_EQ(s.console.empresa, (std::vector<std::string>{"Cantina da Nona", "Cantina da Nona Ltda",
                                                         "12.345.678/0001-99"}));
  EXPECT_EQ(empresa.Texto("Dados"), "CNPJ : 12.345.678/0001-99, IE : ISENTO");
  EXPECT_EQ(empresa.Texto("Endereco"), "Rua das Flores, 123");
  EXPECT_EQ(empresa.Texto("Cidade"), "Curitiba - PR");
  EXPECT_EQ(empresa.Texto("Telefone"), "41999990000");  // the last of the list
  ASSERT_EQ(s.console.mensagens.size(), 1u);
  EXPECT_EQ(s.console.mensagens[0].texto, "Cantina da Nona configurada com sucesso.");

  // One group for each form of path: a bare IP address, an address already complete, a serial port
  // and null.
  s.Responder("produto/grupo", R"({"Dados": [
      {"CodigoComanda": 1, "Nome": "Cozinha", "Caminho": "192.168.0.50", "Modelo": "Epson"},
      {"CodigoComanda": 2, "Nome": "Bar", "Caminho": "TCP:192.168.0.51:9100", "Modelo": "Elgin"},
      {"CodigoComanda": 3, "Nome": "Caixa", "Caminho": "COM1", "Modelo": "Daruma"},
      {"CodigoComanda": 4, "Nome": "Sem", "Caminho": null}]})");
  BuscarDadosGrupo(s.ctx, sets.RMDGrupo);
  std::vector<std::string> caminhos;
  for (sets.RMDGrupo.Primeiro(); !sets.RMDGrupo.Fim(); sets.RMDGrupo.Proximo()) {
    caminhos.push_back(sets.RMDGrupo.Texto("Caminho"));
  }
  // Three rows from four groups. The bare address gains the prefix and port, the complete one is
  // not prefixed twice, COM1 stays as it is and the group with a null path is left out.
  EXPECT_EQ(caminhos,
            (std::vector<std::string>{"TCP:192.168.0.50:9100", "TCP:192.168.0.51:9100", "COM1"}));
  s.Responder("produto/grupo", R"({"message": "erro interno"})");
  BuscarDadosGrupo(s.ctx, sets.RMDGrupo);
  // An error answer leaves the three groups of the last good download in place, so their printer
  // paths are still known; the console gets an alert.
  EXPECT_EQ(sets.RMDGrupo.Quantidade(), 3u);
  EXPECT_EQ(s.console.alertas.size(), 1u);
}

TEST_F(DownloadTest, CompanyAnswersWithoutAName) {
  using Situacao = ResultadoDaEmpresa::Situacao;
  // The login itself is refused, which is the user's to correct: a message and the settings window
  // are shown, and no connection alert.
  s.credenciais.credencial->Senha = "errada";
  const auto recusado = BuscarDadosEmpresa(s.ctx, sets.RMDEmpresa, false);
  EXPECT_EQ(recusado.situacao, Situacao::LoginRecusado);
  EXPECT_EQ(recusado.mensagem, "Não existe dados para autenticação");
  ASSERT_EQ(s.console.mensagens.size(), 1u);
  EXPECT_EQ(s.console.mensagens[0].titulo, "Aviso de validação");
  EXPECT_EQ(s.console.configuracoesMostradas, 1);
  EXPECT_TRUE(s.console.alertas.empty());
  EXPECT_TRUE(sets.RMDEmpresa.Vazio());

  // With the right password the login passes and the error comes from the company request instead:
  // now there is an alert, and still no row.
  s.credenciais.credencial->Senha = "s3gr3do";
  s.Responder("pessoa/", R"({"message": "Ocorreu queda de conexão"})");
  const auto erro = BuscarDadosEmpresa(s.ctx, sets.RMDEmpresa, false);
  EXPECT_EQ(erro.situacao, Situacao::ErroDoServico);
  EXPECT_EQ(erro.mensagem, "Ocorreu queda de conexão");
  EXPECT_TRUE(sets.RMDEmpresa.Vazio());
  ASSERT_EQ(s.console.alertas.size(), 1u);
  EXPECT_EQ(s.log.Mensagens("BuscarDadosEmpresa").back(), "Retorno : Ocorreu queda de conexão");

  // With neither a company nor a message in the answer there is nothing to report, so the JSON
  // error goes on to the caller.
  s.Responder("pessoa/", "{}");
  EXPECT_THROW(BuscarDadosEmpresa(s.ctx, sets.RMDEmpresa, false), ErroJson);
}

TEST(CompanyMask, FillsTheFourteenPlaces) {
  // The digits fill groups of 2, 3, 3, 4 and 2. Eleven digits leave 901 and a blank in the fourth
  // group and two blanks in the last; with sixteen, the two extra digits follow the last group; an
  // empty text gives the separators among fourteen blanks.
  EXPECT_EQ(MascaraCnpj("12345678000199"), "12.345.678/0001-99");
  EXPECT_EQ(MascaraCnpj("12345678901"), "12.345.678/901 -  ");
  EXPECT_EQ(MascaraCnpj("1234567800019912"), "12.345.678/0001-9912");
  EXPECT_EQ(MascaraCnpj(""), "  .   .   /    -  ");
}

}  // namespace
}  // namespace kelmora::api
