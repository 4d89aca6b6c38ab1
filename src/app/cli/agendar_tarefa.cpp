/*
 * Prepares the program's scheduled task: the definition carried as a resource is written to the
 * folder, its working directory is rewritten, and a batch that registers it is written and handed
 * to the caller's elevated runner. The text is edited as UTF-8 and kept on disk as UTF-16 with a
 * byte-order mark, so each edit decodes, replaces and encodes again. The steps depend on their
 * order, each using the file left by the one before, and the first failure ends the sequence. The
 * functions that touch the disk catch every exception and report failure by their result, if at
 * all.
 */
#include "app/cli/agendar_tarefa.h"

#include <cctype>
#include <cstddef>
#include <system_error>

#include "platform/arquivo_de_texto.h"
#include "platform/code_pages.h"
#include "platform/recurso_do_programa.h"

namespace kelmora::app {

namespace {

// Goes through u8string so the bytes are UTF-8 on every platform; the path's plain string() would
// use the ANSI page on Windows.
std::string TextoDoCaminho(const std::filesystem::path& caminho) {
  const std::u8string texto = caminho.u8string();
  return std::string(texto.begin(), texto.end());
}

// Where `nome` begins in `texto` at or after `de`, without regard to ASCII case.
std::size_t AcharSemCaixa(std::string_view texto, std::string_view nome, std::size_t de) {
  // The bound is written as a sum because a subtraction would wrap around when the name is longer
  // than the text.
  for (std::size_t i = de; i + nome.size() <= texto.size(); ++i) {
    std::size_t k = 0;
    while (k < nome.size() && std::tolower(static_cast<unsigned char>(texto[i + k])) ==
                                  std::tolower(static_cast<unsigned char>(nome[k]))) {
      ++k;
    }
    if (k == nome.size()) return i;
  }
  return std::string_view::npos;
}

// Escapes what matters in element content; quotes stay as they are, so the result is not meant for
// an attribute value.
std::string TextoXml(std::string_view texto) {
  std::string saida;
  for (const char ch : texto) {
    switch (ch) {
      case '&':
        saida += "&amp;";
        break;
      case '<':
        saida += "&lt;";
        break;
      case '>':
        saida += "&gt;";
        break;
      default:
        saida += ch;
    }
  }
  return saida;
}

// The error_code overload does not throw on a file system error; such an error counts as not
// existing.
bool Existe(const std::filesystem::path& arquivo) {
  std::error_code erro;
  return std::filesystem::exists(arquivo, erro);
}

}  // namespace

std::string DefinicaoDaTarefa() {
  const std::optional<std::string> bytes = platform::RecursoDoPrograma(kRecursoDaTarefa);
  if (!bytes) return {};
  return LerUtf16ComMarca(*bytes).value_or(std::string());
}

// Copies the text in stretches, with `de` marking the first character not yet copied. For
// "<WorkingDirectory>C:\a</WorkingDirectory>" and the folder "D:\b", the opening tag is copied,
// "D:\b\" is added, and copying resumes at the closing tag, dropping "C:\a".
std::string ComDiretorioTrabalho(std::string_view definicao, std::string_view pasta) {
  std::string diretorio(pasta);
  if (diretorio.empty() || diretorio.back() != '\\') diretorio += '\\';
  // Escaped after the backslash is added, and once, since the same text goes into every element
  // found.
  diretorio = TextoXml(diretorio);

  constexpr std::string_view kAbre = "<WorkingDirectory";
  constexpr std::string_view kFecha = "</WorkingDirectory";
  std::string saida;
  std::size_t de = 0;
  for (;;) {
    const std::size_t abre = AcharSemCaixa(definicao, kAbre, de);
    if (abre == std::string_view::npos) break;
    const std::size_t depois = abre + kAbre.size();
    const std::size_t fimDaTag = definicao.find('>', depois);
    // Another element whose name only begins the same (<WorkingDirectoryX>), or an empty one.
    const bool tag =
        depois < definicao.size() &&
        (definicao[depois] == '>' || definicao[depois] == ' ' || definicao[depois] == '\t' ||
         definicao[depois] == '\r' || definicao[depois] == '\n');
    // An opening tag that never ends leaves the rest to be copied unchanged after the loop.
    if (fimDaTag == std::string_view::npos) break;
    const std::size_t fecha = tag && definicao[fimDaTag - 1] != '/'
                                  ? AcharSemCaixa(definicao, kFecha, fimDaTag)
                                  : std::string_view::npos;
    // Nothing to replace here: the tag is copied as it is and the search goes on behind it, so the
    // loop always advances.
    if (fecha == std::string_view::npos) {
      saida.append(definicao.substr(de, fimDaTag + 1 - de));
      de = fimDaTag + 1;
      continue;
    }
    saida.append(definicao.substr(de, fimDaTag + 1 - de));
    saida += diretorio;
    de = fecha;
  }
  saida.append(definicao.substr(de));
  return saida;
}

std::string Utf16ComMarca(std::string_view utf8) {
  std::string bytes = "\xFF\xFE";
  auto unidade = [&bytes](char32_t u) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t codigo = platform::LerUtf8(utf8, i);
    // Code points above U+FFFF need a surrogate pair: U+1F600 minus 0x10000 is 0xF600, whose upper
    // ten bits give D83D and lower ten DE00, written as the bytes 3D D8 00 DE.
    if (codigo >= 0x10000) {
      unidade(0xD800 + ((codigo - 0x10000) >> 10));
      unidade(0xDC00 + ((codigo - 0x10000) & 0x3FF));
    } else {
      unidade(codigo);
    }
  }
  return bytes;
}

std::optional<std::string> LerUtf16ComMarca(std::string_view bytes) {
  // An odd length would leave half a unit at the end, so it is refused before the loop reads bytes
  // in pairs.
  if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.substr(0, 2) != "\xFF\xFE") {
    return std::nullopt;
  }
  std::string texto;
  for (std::size_t i = 2; i < bytes.size(); i += 2) {
    char32_t u = static_cast<unsigned char>(bytes[i]) |
                 (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    // A high surrogate is joined only when a whole unit follows and is a low one; D83D and DE00
    // give 0x10000 + 0xF400 + 0x200, U+1F600. The extra step of two skips the unit consumed.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t baixo = static_cast<unsigned char>(bytes[i + 2]) |
                             (static_cast<char32_t>(static_cast<unsigned char>(bytes[i + 3])) << 8);
      if (baixo >= 0xDC00 && baixo <= 0xDFFF) {
        u = 0x10000 + ((u - 0xD800) << 10) + (baixo - 0xDC00);
        i += 2;
      }
    }
    // A surrogate still left here had no partner and becomes the replacement character, since
    // UTF-8 cannot encode it.
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    platform::EscreverUtf8(u, texto);
  }
  return texto;
}

std::string ArquivoDaTarefa(std::string_view pasta) {
  return Utf16ComMarca(ComDiretorioTrabalho(DefinicaoDaTarefa(), pasta));
}

// Builds the escaped path and checks it in one pass: "C:\50%\x.xml" becomes "C:\50%%\x.xml". One
// non-ASCII byte discards that path in favour of the batch's own folder.
std::optional<std::string> ArquivoDeAgendamento(std::string_view caminhoDaTarefa) {
  bool soAscii = true;
  std::string caminho;
  for (const char ch : caminhoDaTarefa) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || ch == '"') return std::nullopt;
    if (c >= 0x80) soAscii = false;
    if (ch == '%') caminho += '%';
    caminho += ch;
  }
  if (!soAscii) {
    // cmd.exe reads a batch file in the console's (OEM) page, not the ANSI one: an accented
    // folder written in either page names another folder on some machine. The batch lies
    // beside the definition, so its own folder (%~dp0, which cmd keeps in Unicode) names it.
    const std::size_t barra = caminhoDaTarefa.find_last_of("\\/");
    caminho =
        "%~dp0" + std::string(barra == std::string_view::npos ? caminhoDaTarefa
                                                              : caminhoDaTarefa.substr(barra + 1));
  }
  // Deleting first clears a task of the same name, so the create line does not meet an existing
  // one; /f skips the confirmation prompt.
  return std::string("schtasks /delete /f /tn \"") + kNomeDaTarefa +
         "\" \r\n"
         "schtasks /create /tn \"" +
         kNomeDaTarefa + "\" /XML \"" + caminho + "\"\r\n";
}

bool ExtrairRecurso(const std::filesystem::path& alvo, std::string_view nome) noexcept {
  try {
    std::error_code erro;
    // The old file goes before the resource is looked up, so a name the program does not carry
    // leaves no stale copy behind.
    if (Existe(alvo)) std::filesystem::remove(alvo, erro);
    if (alvo.has_parent_path()) std::filesystem::create_directories(alvo.parent_path(), erro);
    const std::optional<std::string> bytes = platform::RecursoDoPrograma(nome);
    if (bytes) platform::GravarArquivo(alvo, *bytes);
    return bytes && Existe(alvo);
  } catch (...) {
    return false;
  }
}

bool AjustarDiretorioTrabalho(const std::filesystem::path& arquivo,
                              const std::filesystem::path& pasta) noexcept {
  try {
    const std::optional<std::string> bytes = platform::LerArquivo(arquivo);
    if (!bytes) return false;
    const std::optional<std::string> texto = LerUtf16ComMarca(*bytes);
    // Returns before writing, so a file in another encoding stays untouched.
    if (!texto) return false;
    return platform::GravarArquivo(
        arquivo, Utf16ComMarca(ComDiretorioTrabalho(*texto, TextoDoCaminho(pasta))));
  } catch (...) {
    return false;
  }
}

void AgendarTarefa(const std::filesystem::path& pasta, const ExecutarElevado& executar) noexcept {
  try {
    const std::filesystem::path definicao = pasta / kArquivoDaTarefa;
    // The definition doubles as the marker that this folder was handled, so it is tested before
    // anything is written.
    if (Existe(definicao)) return;
    if (!ExtrairRecurso(definicao, kRecursoDaTarefa)) return;
    if (!AjustarDiretorioTrabalho(definicao, pasta)) return;
    const std::optional<std::string> lote = ArquivoDeAgendamento(TextoDoCaminho(definicao));
    if (!lote) return;
    const std::filesystem::path agendamento = pasta / kArquivoDeAgendamento;
    std::error_code erro;
    // A missing batch is no error here; the result that counts is that of the write below.
    std::filesystem::remove(agendamento, erro);
    if (!platform::GravarArquivo(agendamento, *lote)) return;
    executar(agendamento);
  } catch (...) {
    // The window starts whatever happens here.
  }
}

}  // namespace kelmora::app
