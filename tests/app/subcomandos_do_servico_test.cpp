/*
 * Checks the text of the systemd unit and the subcommands that install and remove it. The fixture
 * replaces the system with temporary folders and an `executar` that records each command line and
 * returns a prepared result, so its tests start no real systemctl or useradd. Rodar parses the
 * arguments, runs one subcommand and hands back its status and both output streams. The tests then
 * compare the unit file, the exact sequence of commands and the messages.
 */
#include "app/cli/subcomandos_do_servico.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/cli/executar_programa.h"
#include "support/temp_dir.h"

namespace kelmora::app {
namespace {

using testing::LerTudo;
using testing::TempDir;

TEST(ServicoDoSystemd, UnidadeDoUsuario) {
#ifdef _WIN32
  GTEST_SKIP() << "the paths are Linux's: absolute there, drive-relative on Windows";
#endif
  // Systemd expands percent specifiers, so the folder's `100%` has to be written `100%%`, in the
  // description as well as in the command. The quotes keep paths with spaces as single arguments.
  // Exit status 3 is the one failure after which systemd must not restart the program.
  EXPECT_EQ(UnidadeDoServico(ModoDoServico::Usuario, "/opt/Kelmora PDV/ControleImpressaoKelmoraPDV",
                             "/home/ana/dados 100%"),
            "[Unit]\n"
            "Description=Controle de Impressão KelmoraPDV sem janela (dados em /home/ana/dados "
            "100%%)\n"
            "\n"
            "[Service]\n"
            "Type=simple\n"
            "ExecStart=\"/opt/Kelmora PDV/ControleImpressaoKelmoraPDV\" --headless --data-dir "
            "\"/home/ana/dados 100%%\"\n"
            "Restart=on-failure\n"
            "RestartSec=10\n"
            "RestartPreventExitStatus=3\n"
            "\n"
            "[Install]\n"
            "WantedBy=default.target\n");
}

TEST(ServicoDoSystemd, UnidadeDoSistemaRodaComoOUsuarioDedicado) {
#ifdef _WIN32
  GTEST_SKIP() << "the paths are Linux's: absolute there, drive-relative on Windows";
#endif
  // System mode adds what a user unit does without: the account to run as, its extra groups and
  // the wait for the network. After only sets the order, so Wants is needed to pull
  // network-online.target in.
  EXPECT_EQ(UnidadeDoServico(ModoDoServico::Sistema, "/usr/bin/ControleImpressaoKelmoraPDV",
                             "/var/lib/ControleImpressaoKelmoraPDV"),
            "[Unit]\n"
            "Description=Controle de Impressão KelmoraPDV sem janela (dados em "
            "/var/lib/ControleImpressaoKelmoraPDV)\n"
            "Wants=network-online.target\n"
            "After=network-online.target cups.service\n"
            "\n"
            "[Service]\n"
            "Type=simple\n"
            "User=kelmora-pdv\n"
            "Group=kelmora-pdv\n"
            "SupplementaryGroups=lp dialout\n"
            "ExecStart=\"/usr/bin/ControleImpressaoKelmoraPDV\" --headless --data-dir "
            "\"/var/lib/ControleImpressaoKelmoraPDV\"\n"
            "Restart=on-failure\n"
            "RestartSec=10\n"
            "RestartPreventExitStatus=3\n"
            "\n"
            "[Install]\n"
            "WantedBy=multi-user.target\n");
  // Inside the quotes, a quote and a backslash each get a backslash, and a dollar is doubled
  // because systemd would expand it as a variable. A line break would end the directive, so such a
  // path yields no argument.
  EXPECT_EQ(ArgumentoDoSystemd(R"(/a"b\c$d)"), R"("/a\"b\\c$$d")");
  EXPECT_EQ(ArgumentoDoSystemd("/a\nb"), std::nullopt);
}

// The system as the subcommands see it, in a temporary folder; every command is recorded and
// answered with `resposta` (systemctl, useradd, chown) or `getent` (the dedicated user).
class SubcomandosDoServico : public ::testing::Test {
 protected:
  SubcomandosDoServico() {
    sistema_.programa = "/usr/bin/ControleImpressaoKelmoraPDV";
    sistema_.pastaDoUsuario = dir_.Caminho() / "config" / "systemd" / "user";
    sistema_.pastaDoSistema = dir_.Caminho() / "etc" / "systemd" / "system";
    sistema_.administrador = true;
    sistema_.raizDoUsuario = dir_.Caminho() / "casa" / "Norvadelix";
    // Recording comes before answering, so failed commands are listed too. Arguments are joined by
    // single spaces, so one that contains a space looks like two in the record.
    sistema_.executar = [this](const std::vector<std::string>& argumentos) {
      std::string linha;
      for (const auto& a : argumentos)
        linha += (linha.empty() ? "" : " ") + a;
      comandos_.push_back(linha);
      if (argumentos[0] == "getent") return getent_;
      // An empty string is found in every line, so without the second test an unset falhaEm_ would
      // turn each command into resposta_.
      return linha.find(falhaEm_) != std::string::npos && !falhaEm_.empty() ? resposta_ : Sucesso();
    };
  }

  static platform::ResultadoDoProcesso Sucesso() {
    return {.iniciado = true, .noPrazo = true, .status = 0};
  }

  struct Saida {
    int status;
    std::string saida;
    std::string erro;
  };
  // comandos_ keeps growing across calls; a test that checks a second run has to clear it first.
  Saida Rodar(bool instalar, const std::vector<std::string>& argumentos) {
    const CommandLine linha(argumentos, {"--data-dir"}, {"--usuario", "--sistema"});
    std::ostringstream saida;
    std::ostringstream erro;
    const int status = instalar ? InstalarServico(linha, sistema_, saida, erro)
                                : RemoverServico(linha, sistema_, saida, erro);
    return {status, saida.str(), erro.str()};
  }

  TempDir dir_;
  SistemaDoServico sistema_;
  std::vector<std::string> comandos_;
  // By default the dedicated user is found.
  platform::ResultadoDoProcesso getent_ = Sucesso();
  std::string falhaEm_;
  platform::ResultadoDoProcesso resposta_;
};

TEST_F(SubcomandosDoServico, InstalaERemoveODoUsuario) {
  const auto instalado = Rodar(true, {"--usuario", "--data-dir", "/srv/loja"});
  ASSERT_EQ(instalado.status, 0) << instalado.erro;
  const std::filesystem::path unidade = *sistema_.pastaDoUsuario / kNomeDaUnidade;
  EXPECT_EQ(LerTudo(unidade),
            UnidadeDoServico(ModoDoServico::Usuario, *sistema_.programa, "/srv/loja"));
  // The reload comes first so that systemd knows the new unit before enabling it. The full
  // comparison also shows that user mode creates no account and changes no owner.
  EXPECT_EQ(comandos_, (std::vector<std::string>{
                           "systemctl --user daemon-reload",
                           "systemctl --user enable --now controle-impressao-kelmora-pdv.service",
                       }));
  EXPECT_NE(instalado.saida.find("Serviço gravado em " + unidade.string()), std::string::npos);

  comandos_.clear();
  // With no flag the user's service is meant, as the --user in the commands below shows.
  const auto removido = Rodar(false, {});
  ASSERT_EQ(removido.status, 0) << removido.erro;
  EXPECT_FALSE(std::filesystem::exists(unidade));
  // Disabling comes before the reload: systemd has to stop the unit while it still knows it, and
  // then forget it.
  EXPECT_EQ(comandos_, (std::vector<std::string>{
                           "systemctl --user disable --now controle-impressao-kelmora-pdv.service",
                           "systemctl --user daemon-reload",
                       }));
  EXPECT_EQ(Rodar(false, {}).saida, "Nenhum serviço instalado em " + unidade.string() + ".\n");
}

TEST_F(SubcomandosDoServico, OSistemaCriaOUsuarioDedicadoEASuaPastaDeDados) {
  // getent answers 2 when the name is not found, which is what makes the installer run useradd.
  getent_ = {.iniciado = true, .noPrazo = true, .status = 2};
  const std::filesystem::path raiz = dir_.Caminho() / "var" / "lib" / "kelmora";
  const auto r = Rodar(true, {"--sistema", "--data-dir", raiz.string()});
  ASSERT_EQ(r.status, 0) << r.erro;
  EXPECT_TRUE(std::filesystem::is_directory(raiz));
  EXPECT_EQ(LerTudo(*sistema_.pastaDoSistema / kNomeDaUnidade),
            UnidadeDoServico(ModoDoServico::Sistema, *sistema_.programa, raiz));
  // The order matters: chown needs the new account, and the service may start only once its folder
  // belongs to that account. As useradd is told not to create the home, the installer has to make
  // the folder itself.
  EXPECT_EQ(comandos_, (std::vector<std::string>{
                           "getent passwd kelmora-pdv",
                           "useradd --system --user-group --home-dir " + raiz.string() +
                               " --no-create-home --shell /usr/sbin/nologin kelmora-pdv",
                           "chown -R kelmora-pdv:kelmora-pdv " + raiz.string(),
                           "systemctl daemon-reload",
                           "systemctl enable --now controle-impressao-kelmora-pdv.service",
                       }));
  EXPECT_NE(r.saida.find("sudo -u kelmora-pdv ControleImpressaoKelmoraPDV configurar"),
            std::string::npos)
      << r.saida;
}

TEST_F(SubcomandosDoServico, ErrosDizemOQueFalhouEOnde) {
  // falhaEm picks the failing command by a part of its line: with "enable" the daemon-reload
  // before it still succeeds. Status 2 stands for contradictory arguments, 1 for the other
  // failures. erro is searched for within the output, so a row may give only part of the message.
  const struct {
    const char* caso;
    std::vector<std::string> argumentos;
    bool administrador;
    bool programa;
    std::string falhaEm;
    platform::ResultadoDoProcesso resposta;
    int status;
    std::string erro;
  } casos[] = {
      {"os dois modos",
       {"--usuario", "--sistema"},
       true,
       true,
       "",
       {},
       2,
       "instalar-servico: escolha --usuario ou --sistema, não os dois.\n"},
      {"sistema sem root",
       {"--sistema"},
       false,
       true,
       "",
       {},
       1,
       "precisa ser executado como root (sudo ControleImpressaoKelmoraPDV instalar-servico "
       "--sistema)"},
      {"caminho do programa desconhecido",
       {},
       true,
       false,
       "",
       {},
       1,
       "não foi possível saber o caminho deste programa"},
      {"systemd sem sessão",
       {},
       true,
       true,
       "enable",
       {.iniciado = true, .noPrazo = true, .status = 1, .saida = "Failed to connect to bus\n"},
       1,
       "instalar-servico: o comando \"systemctl --user enable --now "
       "controle-impressao-kelmora-pdv.service\" falhou: terminou com o status 1:\n"
       "  Failed to connect to bus\n"},
      {"systemctl ausente",
       {},
       true,
       true,
       "daemon-reload",
       {.iniciado = false, .falha = "arquivo não encontrado"},
       1,
       "o comando \"systemctl --user daemon-reload\" falhou: não foi possível executá-lo: "
       "arquivo não encontrado"},
      {"systemctl sem resposta",
       {},
       true,
       true,
       "enable",
       {.iniciado = true, .noPrazo = false, .status = -9},
       1,
       "não terminou em 60 segundos e foi interrompido"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    sistema_.administrador = caso.administrador;
    if (!caso.programa) sistema_.programa.reset();
    falhaEm_ = caso.falhaEm;
    resposta_ = caso.resposta;
    const auto r = Rodar(true, caso.argumentos);
    EXPECT_EQ(r.status, caso.status);
    EXPECT_NE(r.erro.find(caso.erro), std::string::npos) << r.erro;
    // Restored for the next case, because only the row with an unknown path resets it; the other
    // settings are overwritten in each round.
    sistema_.programa = "/usr/bin/ControleImpressaoKelmoraPDV";
  }
}

// Windows has no systemd: both subcommands say how the controller starts by itself there.
TEST_F(SubcomandosDoServico, NoWindowsApontamAPastaInicializar) {
  // Without systemd there are no unit folders, so both are emptied along with setting the flag.
  sistema_.pastaDoUsuario.reset();
  sistema_.pastaDoSistema.reset();
  sistema_.windows = true;
  for (const bool instalar : {true, false}) {
    const auto r = Rodar(instalar, {});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erro.find("No Windows o controlador parte sozinho pela entrada "
                          "\"ControleImpressaoKelmoraPDV\" da pasta Inicializar"),
              std::string::npos)
        << r.erro;
  }
}

TEST(SubcomandosDoServicoNoPrograma, RecusamOsDoisModos) {
  std::ostringstream saida;
  std::ostringstream erro;
  // Goes through the program's own entry point, so the choice of subcommand is covered too. The
  // refusal has to name remover-servico, the subcommand that was called.
  EXPECT_EQ(ExecutarPrograma({"remover-servico", "--usuario", "--sistema"}, saida, erro), 2);
  EXPECT_EQ(erro.str(), "remover-servico: escolha --usuario ou --sistema, não os dois.\n");
}

}  // namespace
}  // namespace kelmora::app
