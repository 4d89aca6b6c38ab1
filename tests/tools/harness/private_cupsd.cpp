/*
 * Runs a cupsd whose files and socket all live in one folder. The constructor writes its two
 * configuration files, points libcups at the socket, starts the scheduler as a child process and
 * returns once the socket accepts a connection. After that the queue methods run the CUPS command
 * line tools with CUPS_SERVER set, while the job count asks the scheduler directly through
 * libcups. The destructor stops the scheduler and takes the client settings back.
 */
#include "harness/private_cupsd.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kelmora::testing {

namespace {

// A connection that is accepted is enough; nothing is sent over it.
bool Responde(const std::string& caminho) {
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  if (s < 0) return false;
  sockaddr_un endereco{};
  endereco.sun_family = AF_UNIX;
  std::strncpy(endereco.sun_path, caminho.c_str(), sizeof endereco.sun_path - 1);
  const bool ok = connect(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) == 0;
  close(s);
  return ok;
}

// Fixed folders, the sbin ones included, so that the result does not depend on PATH.
std::string Programa(const char* nome) {
  for (const char* pasta : {"/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/"}) {
    const std::string caminho = std::string(pasta) + nome;
    if (access(caminho.c_str(), X_OK) == 0) return caminho;
  }
  throw std::runtime_error(std::string(nome) + " not found: scripts/setup installs cups");
}

}  // namespace

CupsdPrivado::CupsdPrivado(const std::filesystem::path& pasta) : pasta_(pasta) {
  // The configuration below names these folders, so they are made before cupsd starts.
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log"}) {
    std::filesystem::create_directories(pasta_ / sub);
  }
  socket_ = (pasta_ / "cups.sock").string();
  // The unnamed stream closes at the end of this statement, so the file is complete before cupsd
  // reads it. The policy lets every operation through without a login, which lpadmin and the other
  // tools need to run unattended.
  std::ofstream(pasta_ / "etc" / "cupsd.conf")
      << "Listen " << socket_ << "\n"
      << "LogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
      << "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
      << "<Policy default>\n  JobPrivateAccess all\n  JobPrivateValues none\n"
      << "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
      << "  <Limit All>\n    Order deny,allow\n    Allow all\n  </Limit>\n</Policy>\n";
  std::ofstream arquivos(pasta_ / "etc" / "cups-files.conf");
  arquivos << "ServerRoot " << (pasta_ / "etc").string() << "\n"
           << "RequestRoot " << (pasta_ / "spool").string() << "\n"
           << "TempDir " << (pasta_ / "tmp").string() << "\n"
           << "CacheDir " << (pasta_ / "cache").string() << "\n"
           << "StateDir " << (pasta_ / "state").string() << "\n"
           << "DataDir /usr/share/cups\nServerBin /usr/lib/cups\n"
           << "AccessLog " << (pasta_ / "log" / "access_log").string() << "\n"
           << "ErrorLog " << (pasta_ / "log" / "error_log").string() << "\n"
           << "PageLog " << (pasta_ / "log" / "page_log").string() << "\n"
           << "FileDevice No\nSandboxing Relaxed\n";
  if (getuid() != 0) {
    // Not root: the scheduler cannot change users, so it runs as this one.
    arquivos << "User " << getuid() << "\nGroup " << getgid() << "\nSystemGroup " << getgid()
             << "\n";
  }
  // `arquivos` would otherwise stay open until the constructor ends, and cupsd could read a file
  // whose last lines are still in the buffer.
  arquivos.close();
  // Programs started from now on inherit the variable, so a program under test finds this
  // scheduler as well.
  setenv("CUPS_SERVER", socket_.c_str(), 1);
  // libcups keeps its server and connection per thread; a test that starts a second scheduler
  // in the same process must not reach the first one.
  cupsSetServer(socket_.c_str());
  // -f keeps cupsd in the foreground: the process started here is then the scheduler itself, and
  // Encerrar reaches it.
  cupsd_ = std::make_unique<ProcessoFilho>(std::vector<std::string>{
      Programa("cupsd"), "-f", "-c", (pasta_ / "etc" / "cupsd.conf").string(), "-s",
      (pasta_ / "etc" / "cups-files.conf").string()});
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The socket appears some time after the process starts, so it is tried every 20 ms for up to 20
  // seconds.
  while (!Responde(socket_)) {
    if (std::chrono::steady_clock::now() > limite) {
      // A constructor that throws skips this class's destructor, but `cupsd_` is already built and
      // its own destructor stops the process.
      throw std::runtime_error("cupsd did not come up; see " +
                               (pasta_ / "log" / "error_log").string());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

CupsdPrivado::~CupsdPrivado() {
  cupsd_->Encerrar();
  unsetenv("CUPS_SERVER");
  // Null sends this thread's libcups back to its default server.
  cupsSetServer(nullptr);
}

// A non-zero exit becomes an exception, so a queue that was not set up stops the test here and not
// at a later print.
void CupsdPrivado::Comando(const char* programa, const std::vector<std::string>& argumentos) {
  std::vector<std::string> comando = {Programa(programa)};
  comando.insert(comando.end(), argumentos.begin(), argumentos.end());
  const Execucao e = Executar(comando, {"CUPS_SERVER=" + socket_});
  if (e.status != 0) throw std::runtime_error(std::string(programa) + " failed: " + e.saida);
}

void CupsdPrivado::CriarFilaRaw(const std::string& nome, const std::string& uri) {
  // The place of -E matters to lpadmin: after -p it enables the queue and makes it accept jobs,
  // while before it the option asks for encryption.
  Comando("lpadmin", {"-p", nome, "-E", "-v", uri});
}

void CupsdPrivado::DefinirPadrao(const std::string& nome) {
  Comando("lpadmin", {"-d", nome});
}

void CupsdPrivado::PararFila(const std::string& nome, const std::string& motivo) {
  Comando("cupsdisable", {"-r", motivo, nome});
}

void CupsdPrivado::RetomarFila(const std::string& nome) {
  Comando("cupsenable", {nome});
}

void CupsdPrivado::RecusarTrabalhos(const std::string& nome, const std::string& motivo) {
  Comando("cupsreject", {"-r", motivo, nome});
}

void CupsdPrivado::AceitarTrabalhos(const std::string& nome) {
  Comando("cupsaccept", {nome});
}

int CupsdPrivado::Trabalhos(const std::string& nome) {
  cups_job_t* trabalhos = nullptr;
  // The 0 asks for the jobs of all users, not just this one's; a failure gives -1.
  const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &trabalhos, nome.c_str(), 0, CUPS_WHICHJOBS_ALL);
  // Just the number is wanted, so the list is freed at once.
  cupsFreeJobs(n, trabalhos);
  if (n < 0) throw std::runtime_error("Get-Jobs failed: " + std::string(cupsLastErrorString()));
  return n;
}

}  // namespace kelmora::testing
