/*
 * Drives the service client against the in-process simulator and checks the requests it recorded,
 * their headers, and what the credential store holds afterwards. Clients made by NovoCliente share
 * that store, so a code saved by one is reused by the next. Tests about an existing code call
 * GuardarCodigo first, which logs in, moves the expiry and clears the recorded requests; what is
 * recorded after it belongs to the operation under test.
 */
#include <gtest/gtest.h>

#include "api/capturar_valor_json.h"
#include "api/kelmora_request.h"
#include "service_fixture.h"

namespace kelmora::api {
namespace {

using testing::ServicoDeTeste;

// Going through a count of seconds carries over minutes, hours and days, and lets segundos be
// negative for a time in the past.
platform::LocalDateTime Mais(const platform::LocalDateTime& t, int segundos) {
  return platform::DeSegundosDesde1970(platform::SegundosDesde1970(t) + segundos);
}

class KelmoraRequestTest : public ::testing::Test {
 public:
  // A code the simulator accepts, stored as if it expired `segundos` from the client's now.
  void GuardarCodigo(int segundos) {
    auto cliente = s.ctx.NovoCliente();
    // A real login makes the code one the simulator knows; just its expiry is replaced below. A
    // failed ASSERT leaves this helper, not the calling test.
    ASSERT_TRUE(cliente->obterCodigoComunicacao());
    s.credenciais.codigo->DataExpiracao = Mais(s.relogio.Agora(), segundos);
    s.credenciais.inclusoes = 0;
    s->LimparRequisicoes();
  }
  // Method and path are joined in order of arrival, so one comparison checks which requests were
  // sent, how many, and in what order.
  std::vector<std::string> Sequencia() {
    std::vector<std::string> passos;
    for (const auto& r : s.sim->Requisicoes())
      passos.push_back(r.metodo + " " + r.caminho);
    return passos;
  }

  ServicoDeTeste s;
};

TEST_F(KelmoraRequestTest, StoredCodeIsReusedWhileMoreThanThreeWholeMinutesRemain) {
  struct Caso {
    int segundosRestantes;
    bool renova;
  };
  // Remaining time is cut to whole minutes: 240 seconds are 4 and the code is kept, while 239 and
  // 210 are both 3, which is not more than 3, so the client logs in again.
  for (const Caso c :
       {Caso{600, false}, Caso{240, false}, Caso{239, true}, Caso{210, true}, Caso{-3600, true}}) {
    SCOPED_TRACE(c.segundosRestantes);
    GuardarCodigo(c.segundosRestantes);
    // Copied before the call, because a renewal replaces the stored code.
    const std::string antigo = s.credenciais.codigo->CodigoComunicacao;
    const int alteracoes = s.credenciais.alteracoes;
    ASSERT_TRUE(s.ctx.NovoCliente()->listarDados("produto/grupo", 0));
    const auto requisicoes = s->Requisicoes();
    if (c.renova) {
      EXPECT_EQ(Sequencia(), (std::vector<std::string>{"POST autenticar", "GET produto/grupo"}));
      EXPECT_EQ(s.credenciais.alteracoes, alteracoes + 1);
      EXPECT_NE(s.credenciais.codigo->CodigoComunicacao, antigo);
    } else {
      EXPECT_EQ(Sequencia(), (std::vector<std::string>{"GET produto/grupo"}));
      EXPECT_EQ(s.credenciais.alteracoes, alteracoes);
    }
    // After a renewal the GET must already carry the new code, not the one the client started
    // with.
    EXPECT_EQ(requisicoes.back().Cabecalho("CodigoComunicacao"),
              s.credenciais.codigo->CodigoComunicacao);
  }
}

TEST_F(KelmoraRequestTest, FirstLoginStoresOneCodeAndEveryRequestCarriesTheHeaders) {
  const auto empresa = s.ctx.NovoCliente()->listarDados("pessoa/", 0);
  ASSERT_TRUE(empresa);
  EXPECT_EQ(CapturarValorJson(*empresa, "Nome"), "Cantina da Nona");
  EXPECT_EQ(s.credenciais.inclusoes, 1);
  // The caller passed "pessoa/" and the client completed the path with 42.
  EXPECT_EQ(Sequencia(), (std::vector<std::string>{"POST autenticar", "GET pessoa/42"}));
  const auto requisicoes = s->Requisicoes();
  EXPECT_EQ(requisicoes[0].corpo,
            R"({"Usuario":"loja","Senha":"s3gr3do","Email":"loja@kelmora.test"})");
  EXPECT_EQ(requisicoes[0].Cabecalho("CodigoComunicacao"), "");
  EXPECT_EQ(requisicoes[1].Cabecalho("CodigoUsuario"), "7");
  EXPECT_EQ(requisicoes[1].Cabecalho("CodigoEmpresa"), "1");

  // Confirmations name the user as "CodigoPessoa".
  s.ctx.NovoCliente()->updateComanda("comanda/integrar", JsonValue::Lista());
  EXPECT_EQ(s->Requisicoes().back().Cabecalho("CodigoPessoa"), "7");
  EXPECT_EQ(s->Requisicoes().back().Cabecalho("CodigoEmpresa"), "1");
}

TEST_F(KelmoraRequestTest, RefusedLoginIsReturnedUnchangedAndNothingIsStored) {
  s.credenciais.credencial->Senha = "errada";
  const auto resposta = s.ctx.NovoCliente()->listarDados("comanda/listar/integracao", 0);
  ASSERT_TRUE(resposta);
  // The caller receives the login's own answer in place of the data; the GET is not sent.
  EXPECT_EQ(EscreverJson(*resposta),
            R"({"message":"N\u00E3o existe dados para autentica\u00E7\u00E3o"})");
  EXPECT_FALSE(s.credenciais.codigo.has_value());
  EXPECT_EQ(Sequencia(), (std::vector<std::string>{"POST autenticar"}));

  // The other operations send their request all the same, with an empty code.
  s.ctx.NovoCliente()->updateComanda("comanda/integrar", JsonValue::Lista());
  EXPECT_EQ(s->Requisicoes().back().caminho, "comanda/integrar");
  EXPECT_EQ(s->Requisicoes().back().Cabecalho("CodigoPessoa"), "0");
}

TEST_F(KelmoraRequestTest, NoCredentialsSendNothing) {
  // Without a credential there is nothing to log in with, so not even the login request goes out.
  s.credenciais.credencial.reset();
  auto cliente = s.ctx.NovoCliente();
  EXPECT_FALSE(cliente->listarDados("produto/grupo", 0));
  EXPECT_FALSE(cliente->updateComanda("comanda/integrar", JsonValue::Lista()));
  EXPECT_FALSE(cliente->gravarVinculo("pedido/aceitar/1", JsonValue::Lista()));
  EXPECT_TRUE(s->Requisicoes().empty());
}

TEST_F(KelmoraRequestTest, LoginFailuresFailTheOperation) {
  struct Caso {
    const char* nome;
    std::string corpo;
    int status;
  };
  // These logins answer with status 200 but with content the client cannot use: a date it cannot
  // read, no company code, and a list where an object is due.
  for (
      const Caso& c :
      {Caso{
           "UnreadableExpiry",
           R"({"CodigoComunicacao":"x","DataExpiracao":"amanhã","CodigoUsuario":7,"CodigoEmpresa":1})",
           200},
       Caso{"MissingCompany",
            R"({"CodigoComunicacao":"x","DataExpiracao":"25/12/2030 10:00:00","CodigoUsuario":7})",
            200},
       Caso{"NotAnObject", "[1]", 200}}) {
    SCOPED_TRACE(c.nome);
    s.Responder("autenticar", c.corpo, c.status);
    EXPECT_FALSE(s.ctx.NovoCliente()->listarDados("produto/grupo", 0));
    // The first answer was used up by the request above, so it is set again. The same bad login
    // makes listarDados return nothing but makes updateComanda throw.
    s.Responder("autenticar", c.corpo, c.status);
    EXPECT_ANY_THROW(s.ctx.NovoCliente()->updateComanda("comanda/integrar", JsonValue::Lista()));
    EXPECT_FALSE(s.credenciais.codigo.has_value());
  }
}

TEST_F(KelmoraRequestTest, LostConnectionDuringTheGetIsAMessage) {
  // An hour of validity avoids a login, so the 503 meets the GET itself.
  GuardarCodigo(3600);
  s.Responder("produto/grupo", "", 503);
  const auto resposta = s.ctx.NovoCliente()->listarDados("produto/grupo", 0);
  ASSERT_TRUE(resposta);
  EXPECT_EQ(CapturarValorJson(*resposta, "message"), "HTTP/1.1 503 Service Unavailable");
}

}  // namespace
}  // namespace kelmora::api
