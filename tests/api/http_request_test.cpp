/*
 * Tests the HTTP client against a simulator running in the same process, over HTTPS except in the
 * last test. A request is built up with adicionarHeader and setStringJson, sent by one of the
 * executar methods, and then forgotten by the client. The tests pin down how each method reports
 * failure: GET leaves an object with a "message", POST and DELETE hand back the error body, PATCH
 * throws. Faults set on the simulator replace its usual answers.
 */
#include <gtest/gtest.h>

#include "api/capturar_valor_json.h"
#include "api/http_request.h"
#include "support/simulator_fixture.h"

namespace kelmora::api {
namespace {

using simulador::Falha;
using testing::SimuladorNoProcesso;

const platform::CodePageConverter& Paginas() {
  static const platform::CodePageConverter paginas;
  return paginas;
}

class HttpRequestTest : public ::testing::Test {
 public:
  // Trusts the simulator's certificate unless the test names a CA file. Tests that need a client
  // without that trust build THttpRequest themselves.
  std::unique_ptr<THttpRequest> Cliente(HttpConfiguracao config = {}) {
    if (config.arquivoCA.empty()) config.arquivoCA = sim_.ArquivoCA();
    return std::make_unique<THttpRequest>(sim_->UrlBase(), config, Paginas());
  }
  // When the answer is no JSON object the test is marked as failed and an empty text is returned,
  // so the empty optional is never read.
  std::string Mensagem(const THttpRequest& cliente) {
    const auto objeto = cliente.obterRetornoObjeto();
    EXPECT_TRUE(objeto.has_value()) << cliente.jSonRetorno();
    return objeto ? CapturarValorJson(*objeto, "message") : std::string();
  }
  // The path given need not be the whole one: a fault set for "produto" also answers
  // "produto/grupo".
  void Falhar(std::string caminho, int status, std::string corpo,
              std::string tipo = "application/json; charset=utf-8") {
    Falha falha;
    falha.caminho = std::move(caminho);
    falha.status = status;
    falha.corpo = std::move(corpo);
    falha.tipoConteudo = std::move(tipo);
    sim_->AdicionarFalha(falha);
  }

  // Public because the preparar functions reach it through an HttpRequestTest reference, which C++
  // would refuse inside a derived test class if it were protected.
  SimuladorNoProcesso sim_;
};

TEST_F(HttpRequestTest, PathIsAppendedToTheBaseAddressAndStateIsResetAfterEachRequest) {
  auto cliente = Cliente();
  cliente->adicionarHeader(TPair("CodigoComunicacao", "abc"));
  JsonValue corpo = JsonValue::Objeto();
  corpo.Adicionar("Nome", JsonValue::Texto("a/ã ç"));
  cliente->setStringJson(corpo);
  cliente->executarPost("comanda/integrar");
  cliente->executarGet("produto/grupo");

  const auto requisicoes = sim_->Requisicoes();
  ASSERT_EQ(requisicoes.size(), 2u);
  EXPECT_EQ(requisicoes[0].caminho, "comanda/integrar");
  EXPECT_EQ(requisicoes[0].Cabecalho("CodigoComunicacao"), "abc");
  EXPECT_EQ(requisicoes[0].corpo, R"({"Nome":"a\/\u00E3 \u00E7"})");
  EXPECT_NE(requisicoes[0].Cabecalho("Content-Type").find("application/json"), std::string::npos);
  EXPECT_NE(requisicoes[0].Cabecalho("Content-Type").find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(requisicoes[1].metodo, "GET");
  EXPECT_EQ(requisicoes[1].caminho, "produto/grupo");
  // The header and body set for the POST must not travel with the GET that follows on the same
  // client.
  EXPECT_EQ(requisicoes[1].Cabecalho("CodigoComunicacao"), "");
  EXPECT_EQ(requisicoes[1].corpo, "");
  EXPECT_TRUE(cliente->stringJson().empty());
}

TEST_F(HttpRequestTest, FailedGetLeavesAMessageObject) {
  struct Caso {
    const char* nome;
    std::function<void(HttpRequestTest&)> preparar;
    HttpConfiguracao config;
    std::string base;  // empty: the simulator
    std::string mensagemContem;
  };
  HttpConfiguracao curto;
  // Well below the delay of 1000 ms in the NoAnswerInTime case, so the client gives up first.
  curto.tempoTotalMs = 300;
  HttpConfiguracao pequeno;
  pequeno.maiorResposta = 16;
  const std::vector<Caso> casos = {
      {"ErrorStatus",
       [](HttpRequestTest& t) { t.Falhar("produto", 500, "{}"); },
       {},
       "",
       "HTTP/1.1 500 Internal Server Error"},
      {"StatusLineWithQuotes",
       [](HttpRequestTest& t) { t.Falhar("produto", 418, "x"); },
       {},
       "",
       "HTTP/1.1 418"},
      {"Refused", nullptr, {}, "https://127.0.0.1:1/api/", "127.0.0.1"},
      {"NoAnswerInTime",
       [](HttpRequestTest& t) {
         Falha f;
         f.caminho = "produto";
         f.atrasoMs = 1000;
         t.sim_->AdicionarFalha(f);
       },
       curto, "", "Timeout"},
      {"DroppedMidAnswer",
       [](HttpRequestTest& t) {
         Falha f;
         f.caminho = "produto";
         f.derrubar = true;
         t.sim_->AdicionarFalha(f);
       },
       {},
       "",
       "GET"},
      {"AnswerTooLarge", nullptr, pequeno, "", "Resposta maior que o limite"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Faults stay on the simulator until cleared; one left from the previous case would answer
    // this one too.
    sim_->LimparFalhas();
    if (caso.preparar) caso.preparar(*this);
    HttpConfiguracao config = caso.config;
    // The cases leave the CA file empty. Without it the simulator's certificate would be refused
    // before the fault under test could show.
    config.arquivoCA = sim_.ArquivoCA();
    THttpRequest cliente(caso.base.empty() ? sim_->UrlBase() : caso.base, config, Paginas());
    cliente.adicionarHeader(TPair("X", "1"));
    cliente.executarGet("produto/grupo");
    EXPECT_NE(Mensagem(cliente).find(caso.mensagemContem), std::string::npos)
        << cliente.jSonRetorno();
  }
}

TEST_F(HttpRequestTest, UnresolvableHostIsALostConnection) {
  // The .invalid ending is reserved and never resolves. The client answers with a fixed message of
  // its own, and GET does not throw.
  THttpRequest cliente("https://kelmora-nao-existe.invalid/api/", {}, Paginas());
  cliente.executarGet("produto/grupo");
  EXPECT_EQ(cliente.jSonRetorno(), "{\"message\":\"Ocorreu queda de conexão\"}");
  EXPECT_EQ(Mensagem(cliente), "Ocorreu queda de conexão");
}

TEST_F(HttpRequestTest, SelfSignedCertificateNeedsTheCaFile) {
  HttpConfiguracao semCA;
  THttpRequest recusado(sim_->UrlBase(), semCA, Paginas());
  recusado.executarGet("produto/grupo");
  EXPECT_NE(Mensagem(recusado).find("certificate"), std::string::npos) << recusado.jSonRetorno();
  // The refusal comes during the TLS handshake, before any request is sent, so the simulator has
  // recorded nothing and the accepted client's request below is the first.
  EXPECT_TRUE(sim_->Requisicoes().empty());

  auto aceito = Cliente();
  aceito.get()->executarGet("produto/grupo");
  EXPECT_EQ(sim_->Requisicoes().size(), 1u);
}

TEST_F(HttpRequestTest, AnswersAreDecodedByTheirCharsetOrContent) {
  struct Caso {
    std::string corpo;
    std::string tipo;
    std::string texto;
  };
  // The bytes C3 A7 are ç in UTF-8 and E7 is ç in ISO-8859-1. Where the type names no charset the
  // content decides: E7 followed by E3 is not valid UTF-8, so that text is read as single-byte.
  for (const Caso& c : {
           Caso{"{\"a\":\"Descri\xC3\xA7\xC3\xA3o\"}", "application/json", "Descrição"},
           Caso{"{\"a\":\"Descri\xE7\xE3o\"}", "application/json", "Descrição"},
           Caso{"{\"a\":\"Descri\xE7\xE3o\"}", "application/json; charset=ISO-8859-1", "Descrição"},
           Caso{"{\"a\":\"Descri\xC3\xA7\xC3\xA3o\"}", "application/json; charset=utf-8",
                "Descrição"},
       }) {
    sim_->LimparFalhas();
    Falhar("produto", 200, c.corpo, c.tipo);
    auto cliente = Cliente();
    cliente->executarGet("produto/grupo");
    const auto objeto = cliente->obterRetornoObjeto();
    ASSERT_TRUE(objeto.has_value()) << cliente->jSonRetorno();
    EXPECT_EQ(CapturarValorJson(*objeto, "a"), c.texto) << c.tipo;
  }
}

TEST_F(HttpRequestTest, PostReadsTheAnswerOrTheErrorBody) {
  Falhar("um", 400, R"({"message":"recusado"})");
  Falhar("dois", 200, "<html>não é json</html>");
  Falhar("tres", 200, "[1,2]");
  auto cliente = Cliente();
  // POST returns the body of a status 400 without throwing. A body that is not JSON gives nothing,
  // while valid JSON that is not an object throws ErroJson.
  const auto erro = cliente->executarPost("um");
  ASSERT_TRUE(erro.has_value());
  EXPECT_EQ(CapturarValorJson(*erro, "message"), "recusado");
  EXPECT_FALSE(cliente->executarPost("dois").has_value());
  EXPECT_THROW(cliente->executarPost("tres"), ErroJson);

  THttpRequest semServico("https://127.0.0.1:1/api/", {}, Paginas());
  // With no connection there is no body to return, so POST throws where GET would leave a message.
  EXPECT_THROW(semServico.executarPost("x"), ErroHttp);
}

TEST_F(HttpRequestTest, PatchIsTrueOnSuccessAndThrowsOtherwise) {
  sim_->Estado().AdicionarPedidos(*LerJson(R"({"CodigoPedido": 77, "ListaProduto": []})"),
                                  "AGUARDANDO");
  // The simulator wants a valid code before it answers the service's paths.
  auto login = Cliente();
  JsonValue credenciais =
      *LerJson(R"({"Usuario":"loja","Senha":"s3gr3do","Email":"loja@kelmora.test"})");
  login->setStringJson(credenciais);
  const std::string codigo =
      CapturarValorJson(*login->executarPost("autenticar"), "CodigoComunicacao");

  auto cliente = Cliente();
  cliente->adicionarHeader(TPair("CodigoComunicacao", codigo));
  cliente->setStringJson(JsonValue::Lista());
  EXPECT_TRUE(cliente->executarPatch("pedido/aceitar/77"));
  EXPECT_EQ(sim_->Requisicoes().back().corpo, "[]");
  // The first request cleared the header. Without setting it again, order 78 would be refused for
  // the missing code and not for being unknown.
  cliente->adicionarHeader(TPair("CodigoComunicacao", codigo));
  EXPECT_THROW(cliente->executarPatch("pedido/aceitar/78"), ErroHttp);
}

TEST_F(HttpRequestTest, DeleteKeepsTheErrorBody) {
  auto cliente = Cliente();
  const auto resposta = cliente->executarDelete("qualquer");
  ASSERT_TRUE(resposta.has_value());
  // No code was sent, so the simulator refuses. DELETE keeps the message from the body, where GET
  // would put the status line in its place.
  EXPECT_EQ(CapturarValorJson(*resposta, "message"), "Código de comunicação inválido");
}

}  // namespace
}  // namespace kelmora::api

namespace kelmora::api {
namespace {

TEST(HttpRequestPlain, PlainHttpServiceWorksAlike) {
  // The argument false makes the simulator serve plain HTTP, which is why this test does not use
  // the fixture and needs no CA file.
  testing::SimuladorNoProcesso sim(false);
  ASSERT_EQ(sim->UrlBase().rfind("http://", 0), 0u);
  THttpRequest cliente(sim->UrlBase(), {}, Paginas());
  cliente.executarGet("produto/grupo");
  // The request carries no communication code, hence the 401; GET reports it by its status line,
  // as it does over HTTPS.
  EXPECT_EQ(CapturarValorJson(*cliente.obterRetornoObjeto(), "message"),
            "HTTP/1.1 401 Unauthorized");
}

}  // namespace
}  // namespace kelmora::api
