#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Code page conversion. Text inside the program is UTF-8; the work files, the activity log and
// the printers speak 8-bit code pages:
//   Ansi      the system's ANSI code page (Windows-1252 where the system has none)
//   Cp850     what the printers are set to
//   UsAscii   7-bit text with best fit: accented Latin letters become their plain letters,
//             everything else "?"
// A character the target page cannot hold becomes "?".
namespace kelmora::platform {

// The single-byte pages come first: their order indexes the byte tables.
enum class CodePage { Ansi, Cp437, Cp850, Cp852, Cp860, Cp1252, UsAscii, Utf8 };

class CodePageConverter {
 public:
  // Builds the tables of every single-byte page once; afterwards the object is immutable and
  // may be shared between threads.
  CodePageConverter();

  std::string Converter(std::string_view texto, CodePage de, CodePage para) const;

  std::string Utf8ParaAnsi(std::string_view texto) const {
    return Converter(texto, CodePage::Utf8, CodePage::Ansi);
  }
  std::string AnsiParaUtf8(std::string_view texto) const {
    return Converter(texto, CodePage::Ansi, CodePage::Utf8);
  }

  using TabelaDeBytes = std::array<unsigned char, 256>;
  // A byte-for-byte table from one single-byte page to another, built once, for the hot paths
  // (rendering a ticket). Null when either side is UTF-8.
  const TabelaDeBytes* Tabela(CodePage de, CodePage para) const;

  // The number of the page Ansi stands for here (1252 off Windows).
  int NumeroPaginaAnsi() const { return numeroAnsi_; }

 private:
  struct Pagina {
    std::array<char32_t, 256> paraUnicode{};
    std::unordered_map<char32_t, unsigned char> deUnicode;
  };
  static constexpr int kPaginasDeUmByte = 7;  // every page but UTF-8
  const Pagina* PaginaDe(CodePage pagina) const;

  int numeroAnsi_;
  Pagina ansi_, cp437_, cp850_, cp852_, cp860_, cp1252_;
  std::array<std::array<TabelaDeBytes, kPaginasDeUmByte>, kPaginasDeUmByte> tabelas_{};
};

// The code points of the 256 bytes of a single-byte page, from the operating system's own
// tables (code_page_tables_posix.cpp with iconv, code_page_tables_win32.cpp with
// MultiByteToWideChar). A byte the page leaves undefined maps to the code point of the same
// number, as Windows does.
std::array<char32_t, 256> TabelaDaPagina(int numeroPagina);
// The system's ANSI page number; 1252 where the system has none or has a multi-byte one.
int NumeroPaginaAnsiDoSistema();

// The best-fit 7-bit letter for a code point: the plain letter of an accented Latin letter,
// the character itself below 128, else "?".
char MelhorAscii(char32_t codigo);

// UTF-8 helpers: an invalid sequence decodes as U+FFFD, one byte at a time.
char32_t LerUtf8(std::string_view texto, std::size_t& posicao);
void EscreverUtf8(char32_t codigo, std::string& saida);
bool Utf8Valido(std::string_view texto);

}  // namespace kelmora::platform
