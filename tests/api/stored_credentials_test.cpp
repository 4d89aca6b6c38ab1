#include <gtest/gtest.h>

#include "api/credenciais_em_memoria.h"
#include "api/credenciais_no_banco.h"
#include "api/kelmora_request.h"
#include "platform/data_protection.h"
#include "service_fixture.h"
#include "store/banco_dados.h"
#include "store/banco_local.h"

namespace kelmora::api {
namespace {

using testing::CapturedActivityLog;
using testing::ManualClock;
using testing::SimuladorNoProcesso;
using testing::TempDir;

// The client against the simulator with its login and codes in a real local file.
class StoredCredentialsTest : public ::testing::Test {
 public:
  StoredCredentialsTest()
      : raiz(dir.Raiz()),
        banco(raiz, log),
        protecao(raiz.Raiz()),
        credenciais(store::AcessoCredenciais{raiz.ArquivoBanco(), relogio, cronometro, protecao}) {
    banco.ConectarBanco();
    banco.Executar(
        "INSERT INTO APIINTEGRACAO (CODIGOAPIINTEGRACAO, USUARIO, SENHA, EMAIL) "
        "VALUES (1, 'loja', '" +
        protecao.Proteger("s3gr3do") + "', 'loja@kelmora.test')");
  }
  std::unique_ptr<TKelmoraRequest> Cliente() {
    return std::make_unique<TKelmoraRequest>(sim->UrlBase(), HttpConfiguracao{sim.ArquivoCA()},
                                             paginas, credenciais, relogio);
  }
  std::vector<std::string> Linhas(const std::string& sql) {
    store::ComandoSql q = banco.Preparar(sql);
    store::RecordSet rs = q.Abrir();
    std::vector<std::string> linhas;
    for (rs.Primeiro(); !rs.Fim(); rs.Proximo()) {
      std::string linha;
      for (std::size_t c = 0; c < rs.Campos().size(); ++c) {
        linha += (c ? "|" : "") + rs.Texto(rs.Campos()[c].nome);
      }
      linhas.push_back(linha);
    }
    return linhas;
  }

  TempDir dir;
  platform::DataRoot raiz;
  CapturedActivityLog log;
  store::BancoLocal banco;
  platform::MachineDataProtection protecao;
  ManualClock relogio{{2026, 12, 14, 16, 3, 18, 0}};
  store::CronometroDoSistema cronometro;
  platform::CodePageConverter paginas;
  CredenciaisNoBanco credenciais;
  SimuladorNoProcesso sim;
};

TEST_F(StoredCredentialsTest, FirstLoginInsertsKeyOneAndRenewalUpdatesTheSameRow) {
  ASSERT_TRUE(Cliente()->listarDados("produto/grupo", 0));
  const auto primeiro = credenciais.obterUltimo();
  ASSERT_TRUE(primeiro);
  EXPECT_EQ(Linhas("SELECT CODIGOAPIINTEGRACAOUSUARIO, CODIGOUSUARIO, CODIGOEMPRESA FROM "
                   "APIINTEGRACAOUSUARIO"),
            (std::vector<std::string>{"1|7|42"}));
  // The code is stored protected, never as it travels.
  const auto guardado = Linhas("SELECT CODIGOCOMUNICACAO FROM APIINTEGRACAOUSUARIO");
  EXPECT_NE(guardado[0], primeiro->CodigoComunicacao);
  EXPECT_EQ(EscreverJson(primeiro->Mensagem), R"({"message":"ok"})");

  // An hour later the code has expired: one login more, the same row updated.
  relogio.Definir(
      platform::DeSegundosDesde1970(platform::SegundosDesde1970(primeiro->DataExpiracao) + 1));
  ASSERT_TRUE(Cliente()->listarDados("produto/grupo", 0));
  const auto segundo = credenciais.obterUltimo();
  ASSERT_TRUE(segundo);
  EXPECT_NE(segundo->CodigoComunicacao, primeiro->CodigoComunicacao);
  EXPECT_EQ(Linhas("SELECT CODIGOAPIINTEGRACAOUSUARIO, CODIGOUSUARIO, CODIGOEMPRESA FROM "
                   "APIINTEGRACAOUSUARIO"),
            (std::vector<std::string>{"1|7|42"}));
  std::size_t logins = 0;
  for (const auto& r : sim->Requisicoes())
    logins += r.caminho == "autenticar";
  EXPECT_EQ(logins, 2u);
}

TEST_F(StoredCredentialsTest, WithoutTheSettingsRowNothingIsSent) {
  banco.Executar("DELETE FROM APIINTEGRACAO");
  EXPECT_FALSE(Cliente()->listarDados("produto/grupo", 0));
  EXPECT_TRUE(sim->Requisicoes().empty());
}

// Counts the reads that reach the file.
class LeiturasContadas final : public CredenciaisDoServico {
 public:
  explicit LeiturasContadas(CredenciaisDoServico& origem) : origem_(origem) {}
  std::optional<Credencial> obterCredencial() override {
    ++leituras;
    return origem_.obterCredencial();
  }
  std::optional<CodigoDeComunicacao> obterUltimo() override {
    ++leituras;
    return origem_.obterUltimo();
  }
  void incluir(const CodigoDeComunicacao& codigo) override { origem_.incluir(codigo); }
  void alterar(const CodigoDeComunicacao& codigo) override { origem_.alterar(codigo); }
  int leituras = 0;

 private:
  CredenciaisDoServico& origem_;
};

// The kept login is read from the file again exactly when it may have changed: another
// connection committed (another program's `configurar`, a login stored by the records' own
// connection), the caller says the settings were saved, or the main connection is closed.
TEST_F(StoredCredentialsTest, KeptCredentialsAreReadAgainOnlyWhenTheFileMayHaveChanged) {
  LeiturasContadas contadas(credenciais);
  CredenciaisEmMemoria emMemoria(contadas, [this] { return banco.VersaoDosDados(); });
  auto usuario = [&] { return emMemoria.obterCredencial().value_or(Credencial{}).Usuario; };

  EXPECT_EQ(usuario(), "loja");
  EXPECT_EQ(usuario(), "loja");
  EXPECT_EQ(contadas.leituras, 1);

  // Another connection to the file.
  store::TBancoDados outra(raiz.ArquivoBanco(), relogio, cronometro);
  outra.SetSQL("UPDATE APIINTEGRACAO SET USUARIO = 'filial' WHERE CODIGOAPIINTEGRACAO = 1");
  ASSERT_TRUE(outra.Executar()) << outra.GetMensagemErro();
  EXPECT_EQ(usuario(), "filial");
  EXPECT_EQ(contadas.leituras, 2);

  // The main connection's own writes do not move the file's count: the settings' save says so.
  banco.Executar("UPDATE APIINTEGRACAO SET USUARIO = 'loja' WHERE CODIGOAPIINTEGRACAO = 1");
  EXPECT_EQ(usuario(), "filial");
  emMemoria.Esquecer();
  EXPECT_EQ(usuario(), "loja");
  EXPECT_EQ(contadas.leituras, 3);

  // A login stores its code through the records' own connection; the code read next is the
  // stored one, and then kept.
  ASSERT_TRUE(TKelmoraRequest(sim->UrlBase(), HttpConfiguracao{sim.ArquivoCA()}, paginas, emMemoria,
                              relogio)
                  .listarDados("produto/grupo", 0));
  const auto guardado = credenciais.obterUltimo();
  ASSERT_TRUE(guardado);
  const int antes = contadas.leituras;
  EXPECT_EQ(emMemoria.obterUltimo().value_or(CodigoDeComunicacao{}).CodigoComunicacao,
            guardado->CodigoComunicacao);
  EXPECT_EQ(emMemoria.obterUltimo().value_or(CodigoDeComunicacao{}).CodigoComunicacao,
            guardado->CodigoComunicacao);
  EXPECT_EQ(contadas.leituras, antes + 1);

  // Without the main connection nothing is kept.
  banco.Desconectar();
  const int desconectado = contadas.leituras;
  EXPECT_EQ(usuario(), "loja");
  EXPECT_EQ(usuario(), "loja");
  EXPECT_EQ(contadas.leituras, desconectado + 2);
}

}  // namespace
}  // namespace kelmora::api
