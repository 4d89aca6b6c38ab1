/*
 * Installs and removes the systemd unit that runs the controller without a window. InstalarServico
 * picks the mode, finds the unit folder, builds the text with UnidadeDoServico, in system mode
 * prepares the account and data folder, then writes the file and has systemctl load, enable and
 * start it; RemoverServico disables the unit, deletes the file and reloads. Facts about the
 * machine and the way to run commands arrive in a SistemaDoServico, filled by DestaMaquina.
 * Executor echoes a command and reports its failure. The checks on flags, folder and rights come
 * before any change to the machine.
 */
#include "app/cli/subcomandos_do_servico.h"

#include <chrono>
#include <ostream>
#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/data_root.h"
#include "platform/locais_de_partida.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

namespace {

// systemctl, useradd and chown answer in seconds; one that hangs (a service manager that does
// not answer) is given up at this deadline.
constexpr std::chrono::seconds kPrazoDoComando{60};

const char* const kAjudaInstalar =
    "Uso: ControleImpressaoKelmoraPDV instalar-servico [--usuario | --sistema] [--data-dir PASTA]\n"
    "\n"
    "Grava o serviço do systemd que executa o controlador sem janela (--headless) e o habilita e\n"
    "inicia; o systemd o reinicia quando falha.\n"
    "\n"
    "  --usuario  (padrão) serviço do usuário, em ~/.config/systemd/user, iniciado com a\n"
    "             sessão do usuário (para iniciar sem login: loginctl enable-linger USUARIO)\n"
    "  --sistema  serviço do sistema (como root), em /etc/systemd/system, iniciado no boot\n"
    "             como o usuário kelmora-pdv (criado se faltar), com a pasta de dados\n"
    "             /var/lib/ControleImpressaoKelmoraPDV se --data-dir não for dado\n";

const char* const kAjudaRemover =
    "Uso: ControleImpressaoKelmoraPDV remover-servico [--usuario | --sistema]\n"
    "\n"
    "Para, desabilita e apaga o serviço gravado por instalar-servico. A pasta de dados (e, com\n"
    "--sistema, o usuário kelmora-pdv) ficam.\n";

bool TemControle(const std::string& texto) {
  for (const char ch : texto) {
    // The cast matters where char is signed: the bytes of "ã" in UTF-8, 0xC3 0xA3, would be
    // negative, count as below 0x20 and have accented paths refused. Space (0x20) is let through;
    // tab (0x09), newline (0x0A) and DEL (0x7f) are control characters.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Only for display: nothing is quoted, so an argument with a space looks like two. What runs is
// the argument vector.
std::string LinhaDeComando(const std::vector<std::string>& argumentos) {
  std::string linha;
  for (const std::string& a : argumentos) {
    if (!linha.empty()) linha += ' ';
    linha += a;
  }
  return linha;
}

// What the subcommand `nome` runs: printed before it runs, and its failure said with its
// output.
struct Executor {
  const SistemaDoServico& sistema;
  std::ostream& saida;
  std::ostream& erro;
  const char* nome;

  bool operator()(const std::vector<std::string>& argumentos) const {
    const std::string linha = LinhaDeComando(argumentos);
    saida << "$ " << linha << "\n";
    const platform::ResultadoDoProcesso r = sistema.executar(argumentos);
    std::string motivo;
    // The cases go from the earliest failure to the latest, since a status means something only
    // for a process that started and ended in time.
    if (!r.iniciado) {
      motivo = "não foi possível executá-lo: " + r.falha;
    } else if (!r.noPrazo) {
      // The number is true because DestaMaquina hands the same constant to ExecutarProcesso; an
      // `executar` with another deadline would make the message wrong.
      motivo = "não terminou em " + std::to_string(kPrazoDoComando.count()) +
               " segundos e foi interrompido";
    } else if (r.status != 0) {
      motivo = "terminou com o status " + std::to_string(r.status);
    } else {
      return true;
    }
    std::string texto = r.saida;
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == '\r'))
      texto.pop_back();
    erro << nome << ": o comando \"" << linha << "\" falhou: " << motivo
         << (texto.empty() ? "" : ":\n  " + texto) << "\n";
    return false;
  }
};

// --usuario or --sistema, or the line's mistake.
std::optional<ModoDoServico> Modo(const CommandLine& linha, const char* nome, std::ostream& erro) {
  // Neither flag means the user's service; both together are a command line mistake, for which the
  // callers return 2.
  if (linha.Flag("--usuario") && linha.Flag("--sistema")) {
    erro << nome << ": escolha --usuario ou --sistema, não os dois.\n";
    return std::nullopt;
  }
  return linha.Flag("--sistema") ? ModoDoServico::Sistema : ModoDoServico::Usuario;
}

// `--user` goes before the verb: user mode gives `systemctl --user daemon-reload`, system mode
// `systemctl daemon-reload`.
std::vector<std::string> Systemctl(ModoDoServico modo, std::vector<std::string> argumentos) {
  std::vector<std::string> comando = {"systemctl"};
  if (modo == ModoDoServico::Usuario) comando.push_back("--user");
  comando.insert(comando.end(), argumentos.begin(), argumentos.end());
  return comando;
}

// systemd does not start the service in the folder where this command ran, so a relative path
// would point elsewhere. "/srv/a/../b" becomes "/srv/b" by text alone: the path need not exist and
// links are not resolved. If the absolute form cannot be had, the path is used as given.
std::filesystem::path Absoluto(const std::filesystem::path& caminho) {
  std::error_code erro;
  std::filesystem::path absoluto = std::filesystem::absolute(caminho, erro);
  return (erro ? caminho : absoluto).lexically_normal();
}

// The folder of the mode's units, or why there is none.
std::optional<std::filesystem::path> PastaDasUnidades(ModoDoServico modo,
                                                      const SistemaDoServico& sistema,
                                                      const char* nome, std::ostream& erro) {
  const auto& pasta =
      modo == ModoDoServico::Usuario ? sistema.pastaDoUsuario : sistema.pastaDoSistema;
  // Windows is tested first because the general message below would send its user looking for a
  // systemd folder.
  if (!pasta && sistema.windows) {
    erro << nome
         << ": os serviços do systemd são do Linux. No Windows o controlador parte sozinho pela "
            "entrada \"ControleImpressaoKelmoraPDV\" da pasta Inicializar, que o instalador "
            "grava (a janela registra a sua tarefa de logon).\n";
    return std::nullopt;
  }
  if (!pasta) {
    erro << nome << ": este sistema não tem a pasta dos serviços do systemd "
         << (modo == ModoDoServico::Usuario ? "do usuário (~/.config/systemd/user)"
                                            : "(/etc/systemd/system)")
         << ".\n";
    return std::nullopt;
  }
  if (modo == ModoDoServico::Sistema && !sistema.administrador) {
    erro << nome << ": --sistema grava em " << pasta->string()
         << " e precisa ser executado como root (sudo ControleImpressaoKelmoraPDV " << nome
         << " --sistema).\n";
    return std::nullopt;
  }
  return pasta;
}

}  // namespace

// Turns one argument into a quoted word of ExecStart. The quotes keep a path with spaces together;
// a quote or backslash gets a backslash before it; % and $ are doubled because systemd expands
// specifiers and variables. `/dados/50% a` becomes `"/dados/50%% a"`. A control character gives
// nullopt, since a newline would end the line of the unit.
std::optional<std::string> ArgumentoDoSystemd(const std::string& argumento) {
  if (TemControle(argumento)) return std::nullopt;
  std::string texto = "\"";
  for (const char ch : argumento) {
    if (ch == '"' || ch == '\\') texto += '\\';
    if (ch == '%' || ch == '$') texto += ch;
    texto += ch;
  }
  return texto + "\"";
}

std::optional<std::string> UnidadeDoServico(ModoDoServico modo,
                                            const std::filesystem::path& programa,
                                            const std::filesystem::path& raiz) {
  const auto exec = ArgumentoDoSystemd(Absoluto(programa).string());
  const auto pasta = ArgumentoDoSystemd(Absoluto(raiz).string());
  // This also covers the description below, where the folder is inserted with no test of its own
  // for line breaks.
  if (!exec || !pasta) return std::nullopt;
  // The description is not split, but specifiers are expanded in it.
  std::string descricao = "Controle de Impressão KelmoraPDV sem janela (dados em ";
  for (const char ch : Absoluto(raiz).string()) {
    if (ch == '%') descricao += '%';
    descricao += ch;
  }
  descricao += ")";
  const bool sistema = modo == ModoDoServico::Sistema;
  std::string u = "[Unit]\nDescription=" + descricao + "\n";
  // `After` only orders the start, so a machine without cups.service still starts the service;
  // `Wants` is what pulls the network target in. The user's service manager does not see these
  // system units, so user mode leaves them out.
  if (sistema) {
    u += "Wants=network-online.target\n"
         "After=network-online.target cups.service\n";
  }
  u += "\n[Service]\nType=simple\n";
  // The dedicated account gets the groups lp and dialout, which on common distributions open
  // printer devices and serial ports. A user service keeps its owner's identity.
  if (sistema) {
    u += std::string("User=") + kUsuarioDoServico + "\nGroup=" + kUsuarioDoServico +
         "\n"
         "SupplementaryGroups=lp dialout\n";
  }
  // A failure such as status 1 is followed by a new start after 10 seconds. Status 3 is exempt:
  // the controller ends with it when it has no settings, and a restart would only repeat that
  // until someone runs configurar. `WantedBy` names the target that `systemctl enable` links the
  // unit to.
  u += "ExecStart=" + *exec + " --headless --data-dir " + *pasta +
       "\n"
       "Restart=on-failure\n"
       "RestartSec=10\n"
       "RestartPreventExitStatus=3\n"
       "\n[Install]\n"
       "WantedBy=" +
       (sistema ? "multi-user.target" : "default.target") + "\n";
  return u;
}

// Reads the machine into one value, so that installing and removing take these facts from their
// argument. Windows is recognised by the presence of a logon task folder.
SistemaDoServico SistemaDoServico::DestaMaquina() {
  SistemaDoServico s;
  s.programa = platform::CaminhoDoPrograma();
  s.pastaDoUsuario = platform::PastaDeServicosDoUsuario();
  s.pastaDoSistema = platform::PastaDeServicosDoSistema();
  s.administrador = platform::Administrador();
  s.windows = platform::PastaDaTarefaDeLogon().has_value();
  s.raizDoUsuario = platform::RaizPadrao();
  s.executar = [](const std::vector<std::string>& argumentos) {
    return platform::ExecutarProcesso(argumentos, kPrazoDoComando);
  };
  return s;
}

// Returns 2 for contradictory flags, 1 for other reported failures and 0 once the service is
// enabled and started. Steps done before a failure are not undone; a new run goes over them again.
int InstalarServico(const CommandLine& linha, const SistemaDoServico& sistema, std::ostream& saida,
                    std::ostream& erro) {
  const char* nome = "instalar-servico";
  const auto modo = Modo(linha, nome, erro);
  if (!modo) return 2;
  const auto pasta = PastaDasUnidades(*modo, sistema, nome, erro);
  if (!pasta) return 1;
  if (!sistema.programa) {
    erro << nome << ": não foi possível saber o caminho deste programa (/proc/self/exe).\n";
    return 1;
  }
  const bool doSistema = *modo == ModoDoServico::Sistema;
  const auto pedida = linha.Valor("--data-dir");
  const std::filesystem::path raiz =
      Absoluto(pedida      ? std::filesystem::path(*pedida)
               : doSistema ? std::filesystem::path(kRaizDoServicoDoSistema)
                           : sistema.raizDoUsuario);
  // Built before the account is created, so a path that cannot go in a unit is refused with
  // nothing changed.
  const auto unidade = UnidadeDoServico(*modo, *sistema.programa, raiz);
  if (!unidade) {
    erro << nome << ": o caminho do programa (" << sistema.programa->string()
         << ") ou da pasta de dados (" << raiz.string()
         << ") tem um caractere de controle e não pode ir num serviço do systemd.\n";
    return 1;
  }
  const Executor executar{sistema, saida, erro, nome};

  std::error_code falha;
  // getent goes straight through sistema.executar because a missing account is an expected answer,
  // not a failure to report. On a second run it finds the account and the short circuit skips
  // useradd.
  if (doSistema) {
    // The dedicated user, its data root, and the root its own.
    if (!sistema.executar({"getent", "passwd", kUsuarioDoServico}).Sucesso() &&
        !executar({"useradd", "--system", "--user-group", "--home-dir", raiz.string(),
                   "--no-create-home", "--shell", "/usr/sbin/nologin", kUsuarioDoServico})) {
      return 1;
    }
    // useradd is given --no-create-home, so the folder is made here; an existing one is no error.
    // The chown must follow it and precede the start of the service, or the account could not
    // write in a folder made by root.
    std::filesystem::create_directories(raiz, falha);
    if (falha) {
      erro << nome << ": não foi possível criar a pasta de dados " << raiz.string() << ": "
           << platform::TextoDoErro(falha) << "\n";
      return 1;
    }
    if (!executar({"chown", "-R", std::string(kUsuarioDoServico) + ":" + kUsuarioDoServico,
                   raiz.string()})) {
      return 1;
    }
  }

  std::filesystem::create_directories(*pasta, falha);
  const std::filesystem::path arquivo = *pasta / kNomeDaUnidade;
  // If the folder failed, the file is not attempted and the message carries the system's reason;
  // if GravarArquivo failed, `falha` is clear and only the path is told.
  if (falha || !platform::GravarArquivo(arquivo, *unidade)) {
    erro << nome << ": não foi possível gravar o serviço em " << arquivo.string()
         << (falha ? ": " + platform::TextoDoErro(falha) : std::string()) << "\n";
    return 1;
  }
  saida << "Serviço gravado em " << arquivo.string() << " (pasta de dados " << raiz.string()
        << ").\n";
  // systemd has to reread its units before it enables the one just written. If either command
  // fails the unit file stays, and a repeated run writes it again.
  if (!executar(Systemctl(*modo, {"daemon-reload"})) ||
      !executar(Systemctl(*modo, {"enable", "--now", kNomeDaUnidade}))) {
    erro << nome << ": o serviço foi gravado, mas não habilitado; corrija o erro acima e "
         << "execute de novo, ou remova-o com remover-servico" << (doSistema ? " --sistema" : "")
         << ".\n";
    return 1;
  }
  saida << "Serviço " << kNomeDaUnidade << " habilitado e iniciado.\n";
  // In system mode configurar must run as the service's account, so that the files it creates
  // belong to the user that will read them.
  const std::string comoUsuario =
      doSistema ? std::string("sudo -u ") + kUsuarioDoServico + " " : std::string();
  saida << "Sem configurações ele para com o status 3; configure-o e reinicie-o:\n  " << comoUsuario
        << "ControleImpressaoKelmoraPDV configurar --data-dir " << raiz.string()
        << " --usuario U --email E --senha-stdin\n  systemctl " << (doSistema ? "" : "--user ")
        << "restart " << kNomeDaUnidade << "\n";
  return 0;
}

int RemoverServico(const CommandLine& linha, const SistemaDoServico& sistema, std::ostream& saida,
                   std::ostream& erro) {
  const char* nome = "remover-servico";
  const auto modo = Modo(linha, nome, erro);
  if (!modo) return 2;
  const auto pasta = PastaDasUnidades(*modo, sistema, nome, erro);
  if (!pasta) return 1;
  const std::filesystem::path arquivo = *pasta / kNomeDaUnidade;
  std::error_code falha;
  // A missing file counts as done: a second removal ends with 0 and runs no systemctl.
  if (!std::filesystem::exists(arquivo, falha)) {
    saida << "Nenhum serviço instalado em " << arquivo.string() << ".\n";
    return 0;
  }
  const Executor executar{sistema, saida, erro, nome};
  // A unit that does not run (or a service manager that is not there) does not keep the file.
  bool tudo = executar(Systemctl(*modo, {"disable", "--now", kNomeDaUnidade}));
  std::filesystem::remove(arquivo, falha);
  if (falha) {
    erro << nome << ": não foi possível apagar " << arquivo.string() << ": "
         << platform::TextoDoErro(falha) << "\n";
    return 1;
  }
  saida << "Serviço apagado: " << arquivo.string() << ".\n";
  // The call stands on the left of && so that it runs even when the disable failed; with `tudo`
  // first it would be skipped and systemd would not be told of the deleted file. A failed disable
  // still makes the final status 1.
  tudo = executar(Systemctl(*modo, {"daemon-reload"})) && tudo;
  saida << "A pasta de dados"
        << (*modo == ModoDoServico::Sistema
                ? std::string(" e o usuário ") + kUsuarioDoServico + " ficam"
                : std::string(" fica"))
        << ".\n";
  return tudo ? 0 : 1;
}

std::vector<Subcomando> SubcomandosDoServico() {
  // The lambdas call DestaMaquina when the command runs, so building the table asks nothing of the
  // machine.
  const auto instalar = [](const CommandLine& linha, std::istream&, std::ostream& saida,
                           std::ostream& erro) {
    return InstalarServico(linha, SistemaDoServico::DestaMaquina(), saida, erro);
  };
  const auto remover = [](const CommandLine& linha, std::istream&, std::ostream& saida,
                          std::ostream& erro) {
    return RemoverServico(linha, SistemaDoServico::DestaMaquina(), saida, erro);
  };
  return {
      {
          .nome = "instalar-servico",
          .uso = "instalar-servico [--usuario | --sistema] [--data-dir PASTA]",
          .resumo = "grava, habilita e inicia o serviço do systemd do controlador sem janela",
          .ajuda = kAjudaInstalar,
          .opcoes = {"--data-dir"},
          .flags = {"--usuario", "--sistema"},
          .acao = instalar,
      },
      {
          .nome = "remover-servico",
          .uso = "remover-servico [--usuario | --sistema]",
          .resumo = "para, desabilita e apaga o serviço do systemd",
          .ajuda = kAjudaRemover,
          .flags = {"--usuario", "--sistema"},
          .acao = remover,
      },
  };
}

}  // namespace kelmora::app
