#include <gtest/gtest.h>

#include "harness/child_process.h"
#include "support/simulator_fixture.h"
#include "support/substituir.h"
#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

// configurar run as a technician runs it, against the simulator; each case on a data folder of
// its own, standard error kept apart from the output.
class ComandoConfigurar : public ::testing::Test {
 public:
  struct Resultado {
    int status;
    std::string saida;
    std::string erro;
  };
  Resultado Configurar(const std::string& pasta, const std::string& senha, const std::string& url,
                       const std::vector<std::string>& extra = {}) {
    const std::filesystem::path erro = dir.Caminho() / (pasta + ".erro");
    std::string linha = "echo '" + senha + "' | '" + KELMORA_PROGRAM + "' configurar";
    std::vector<std::string> argumentos = {"--data-dir",   (dir.Caminho() / pasta).string(),
                                           "--api-url",    url,
                                           "--ca-file",    sim.ArquivoCA(),
                                           "--usuario",    "loja",
                                           "--email",      "loja@kelmora.test",
                                           "--senha-stdin"};
    argumentos.insert(argumentos.end(), extra.begin(), extra.end());
    for (const std::string& a : argumentos)
      linha += " '" + a + "'";
    const auto r = testing::Executar({"/bin/sh", "-c", linha + " 2>'" + erro.string() + "'"});
    return {r.status, r.saida, testing::LerTudo(erro)};
  }
  // The logins the simulator received with password `senha`.
  int Logins(const std::string& senha) {
    int logins = 0;
    for (const auto& r : sim->Requisicoes()) {
      logins += r.caminho == "autenticar" &&
                r.corpo.find("\"Senha\":\"" + senha + "\"") != std::string::npos;
    }
    return logins;
  }

  testing::TempDir dir;
  testing::SimuladorNoProcesso sim;
};

struct Caso {
  const char* nome;
  const char* senha;
  bool portaFechada;  // nothing listens at the service address
  std::vector<std::string> extra;
  int status;
  const char* erro;  // in standard error ("" = empty); "{URL}" stands for the service address
};

TEST_F(ComandoConfigurar, ExitStatusSaysWhetherTheServiceTookTheLogin) {
  const std::vector<Caso> casos = {
      {"LoginCerto", "s3gr3do", false, {}, 0, ""},
      {"LoginRecusado",
       "errada",
       false,
       {},
       4,
       "configurar: o login não foi confirmado: o serviço em {URL} recusou o login: Não existe "
       "dados para autenticação\n"},
      // The connection failure names the request that failed.
      {"PortaFechada",
       "s3gr3do",
       true,
       {},
       4,
       "no serviço em {URL}: Sem resposta do serviço para pessoa/ (POST {URL}autenticar: "},
      // Copies asked for with nothing to print them on: saved, and the operator is told.
      {"ViaSemImpressora",
       "s3gr3do",
       false,
       {"--via", "1"},
       0,
       "configurar: aviso: Informe a impressora do comprovante delivery nas configurações "
       "(Nome da Impressora).\n"},
      {"ViaSemModelo",
       "s3gr3do",
       false,
       {"--via", "2", "--impressora", "TCP:127.0.0.1:9100"},
       0,
       "configurar: aviso: Informe o modelo da impressora do comprovante delivery"},
      {"ViaComImpressoraEModelo",
       "s3gr3do",
       false,
       {"--via", "1", "--impressora", "TCP:127.0.0.1:9100", "--modelo", "Epson"},
       0,
       ""},
      {"OpcaoInvalida",
       "s3gr3do",
       false,
       {"--tempo-consulta", "10"},
       2,
       "configurar: --tempo-consulta aceita de 30 a 150 segundos.\n"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string url = caso.portaFechada ? "https://127.0.0.1:1/api/" : sim->UrlBase();
    const auto r = Configurar(caso.nome, caso.senha, url, caso.extra);
    EXPECT_EQ(r.status, caso.status) << r.saida << r.erro;
    const std::string erro = testing::Substituir(caso.erro, {{"{URL}", url}});
    if (erro.empty()) {
      EXPECT_EQ(r.erro, "");
    } else {
      EXPECT_NE(r.erro.find(erro), std::string::npos) << r.erro;
    }
    // Saved in every case but invalid input.
    EXPECT_EQ(r.saida.find("Configurações gravadas em ") != std::string::npos, caso.status != 2)
        << r.saida;
  }
}

TEST_F(ComandoConfigurar, ChangedPasswordLogsInAgainDespiteAValidStoredCode) {
  ASSERT_EQ(Configurar("loja", "s3gr3do", sim->UrlBase()).status, 0);
  sim->LimparRequisicoes();
  // The same login keeps its code: nothing to log in for.
  EXPECT_EQ(Configurar("loja", "s3gr3do", sim->UrlBase()).status, 0);
  EXPECT_EQ(Logins("s3gr3do"), 0);
  // Another password goes to the service at once, and is refused there.
  const auto r = Configurar("loja", "outra", sim->UrlBase());
  EXPECT_EQ(r.status, 4) << r.erro;
  EXPECT_EQ(Logins("outra"), 1);
}

}  // namespace
}  // namespace kelmora::app
