/*
 * Builds a desktop entry that starts the program at login and writes it once for each data root.
 * Paths are made absolute, escaped for the Exec line and put into the entry's text; the root's
 * path also gives the file its name. The entry is written first and the marker in the data root
 * last, so an interrupted attempt is repeated at the next start. Failures travel back as a result
 * with a message, which the scheduling function turns into a log line.
 */
#include "app/cli/inicio_automatico.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/locais_de_partida.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

namespace {

// The cast matters where char is signed: the bytes of an accented UTF-8 letter would be negative,
// fall below 0x20 and make a path such as "/home/joão" look like it held a control character.
bool TemControle(const std::string& texto) {
  for (const char ch : texto) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) return true;
  }
  return false;
}

// Works on the text of the path: "/srv/a/../b" becomes "/srv/b", and symbolic links are not
// followed. If the current folder cannot be read, the path is used as given.
std::filesystem::path Absoluto(const std::filesystem::path& caminho) {
  std::error_code erro;
  std::filesystem::path absoluto = std::filesystem::absolute(caminho, erro);
  return (erro ? caminho : absoluto).lexically_normal();
}

// Writes beside the final name and renames into place, so a half-written entry never starts
// anything.
bool GravarInteiro(const std::filesystem::path& arquivo, std::string_view texto,
                   std::string& falha) {
  // The temporary file sits in the same folder because a rename cannot cross file systems. Its
  // name ends in ".desktop.novo", not in ".desktop".
  std::filesystem::path temporario = arquivo;
  temporario += ".novo";
  if (!platform::GravarArquivo(temporario, texto)) {
    falha = "não foi possível gravar " + temporario.string();
    return false;
  }
  std::error_code erro;
  std::filesystem::rename(temporario, arquivo, erro);
  if (erro) {
    // The message is built before the removal, which reuses erro and would overwrite the reason.
    falha = "não foi possível gravar " + arquivo.string() + ": " + platform::TextoDoErro(erro);
    std::filesystem::remove(temporario, erro);
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ArgumentoDoExec(const std::string& argumento) {
  if (argumento.empty() || TemControle(argumento)) return std::nullopt;
  constexpr std::string_view kReservados = " \t\n\"'\\><~|&;$*?#()`";
  const bool aspas = argumento.find_first_of(kReservados) != std::string::npos;
  std::string exec;
  if (aspas) exec += '"';
  for (const char ch : argumento) {
    // First of two escape layers. For a$b the quoted argument is "a\$b", and the loop below
    // doubles the backslash, giving "a\\$b" in the file. A backslash in the path therefore ends up
    // as four.
    if (aspas && (ch == '"' || ch == '`' || ch == '$' || ch == '\\')) exec += '\\';
    // Exec reads '%' as the start of a field code, so a folder named 50% is written 50%%. This
    // applies without quotes too, as '%' is not in kReservados.
    if (ch == '%') exec += '%';
    exec += ch;
  }
  if (aspas) exec += '"';
  // The Exec value is a text value of the entry, whose own escape doubles each backslash.
  std::string valor;
  for (const char ch : exec) {
    if (ch == '\\') valor += '\\';
    valor += ch;
  }
  return valor;
}

// The same path must keep giving the same name: the name is computed again at each start, and is
// reported even when the marker shows the entry was already written.
std::string NomeDaEntradaDeInicio(const std::filesystem::path& raiz) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char ch : Absoluto(raiz).string()) {
    // Without the cast, a byte above 0x7f would be sign-extended where char is signed and change
    // the upper bits of the hash.
    hash ^= static_cast<unsigned char>(ch);
    hash *= 16777619u;
  }
  // Eight digits and the final NUL. Short values are padded, so 0x1a2b gives 00001a2b.
  char digitos[9];
  std::snprintf(digitos, sizeof digitos, "%08x", static_cast<unsigned>(hash));
  return std::string("ControleImpressaoKelmoraPDV-") + digitos + ".desktop";
}

// Paths are absolute because the session does not start the program from the current folder.
// /opt/k/app with root /srv/d gives "Exec=/opt/k/app --data-dir /srv/d".
std::optional<std::string> EntradaDeInicioAutomatico(const std::filesystem::path& programa,
                                                     const std::filesystem::path& raiz) {
  const auto exec = ArgumentoDoExec(Absoluto(programa).string());
  const auto pasta = ArgumentoDoExec(Absoluto(raiz).string());
  if (!exec || !pasta) return std::nullopt;
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Controle de Impressão KelmoraPDV\n"
         "Comment=Imprime as comandas e os pedidos do KelmoraPDV\n"
         "Exec=" +
         *exec + " --data-dir " + *pasta +
         "\n"
         "Icon=ControleImpressaoKelmoraPDV\n"
         "Terminal=false\n"
         "X-GNOME-Autostart-enabled=true\n"
         "X-GNOME-Autostart-Delay=30\n";
}

ResultadoDoInicio GravarInicioAutomaticoUmaVez(
    const platform::DataRoot& raiz, const std::optional<std::filesystem::path>& pasta,
    const std::optional<std::filesystem::path>& programa) {
  try {
    if (!pasta || !programa) return {InicioAutomatico::SemLugar};
    const std::filesystem::path marcador = raiz.PastaPrograma() / kMarcadorInicioAutomatico;
    const std::filesystem::path entrada = *pasta / NomeDaEntradaDeInicio(raiz.Raiz());
    std::error_code erro;
    // An error while looking counts as no marker, so the entry is written again rather than given
    // up.
    if (std::filesystem::exists(marcador, erro)) return {InicioAutomatico::JaGravado, entrada};

    const auto texto = EntradaDeInicioAutomatico(*programa, raiz.Raiz());
    if (!texto) {
      return {InicioAutomatico::Falhou, entrada,
              "o caminho do programa (" + programa->string() + ") ou da pasta de dados (" +
                  raiz.Raiz().string() + ") tem um caractere de controle"};
    }
    std::filesystem::create_directories(*pasta, erro);
    if (erro) {
      return {
          InicioAutomatico::Falhou, entrada,
          "não foi possível criar a pasta " + pasta->string() + ": " + platform::TextoDoErro(erro)};
    }
    std::string falha;
    if (!GravarInteiro(entrada, *texto, falha)) return {InicioAutomatico::Falhou, entrada, falha};
    // The error is not tested here: if the folder could not be made, writing the marker fails next
    // and that is what gets reported.
    std::filesystem::create_directories(raiz.PastaPrograma(), erro);
    if (!platform::GravarArquivo(marcador, entrada.string() + "\n")) {
      return {InicioAutomatico::Falhou, entrada,
              "a entrada foi gravada em " + entrada.string() + ", mas não o marcador " +
                  marcador.string() + " (será gravada de novo na próxima abertura)"};
    }
    return {InicioAutomatico::Gravado, entrada};
  } catch (const std::exception& e) {
    return {InicioAutomatico::Falhou, {}, e.what()};
  }
}

// An exception leaving a noexcept function would end the process, so the catch also covers the
// path lookups and the log calls. JaGravado and SemLugar write no log line.
void AgendarInicioAutomatico(const platform::DataRoot& raiz, platform::ActivityLog& log) noexcept {
  try {
    const ResultadoDoInicio r = GravarInicioAutomaticoUmaVez(
        raiz, platform::PastaDeInicioAutomatico(), platform::CaminhoDoPrograma());
    if (r.estado == InicioAutomatico::Gravado) {
      log.RegistrarLog("FPrincipalCI", "InicioAutomatico",
                       "Início automático gravado em " + r.entrada.string());
    } else if (r.estado == InicioAutomatico::Falhou) {
      log.RegistrarLog("FPrincipalCI", "InicioAutomatico",
                       "Erro ao gravar o início automático: " + r.mensagem);
    }
  } catch (...) {
    // The window starts whatever happens here.
  }
}

}  // namespace kelmora::app
