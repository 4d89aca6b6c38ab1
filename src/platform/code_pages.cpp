/*
 * Converts text between single-byte code pages, ASCII and UTF-8, going through Unicode code
 * points. The constructor loads each page in both directions and then runs Converter over all 256
 * bytes of every pair of single-byte pages, so that Tabela can offer a ready byte-to-byte table.
 * LerUtf8 and EscreverUtf8 handle one code point at a time; Utf8Valido relies on how far LerUtf8
 * advances.
 */
#include "platform/code_pages.h"

namespace kelmora::platform {

namespace {

void PreencherInverso(std::array<char32_t, 256> tabela, std::array<char32_t, 256>& paraUnicode,
                      std::unordered_map<char32_t, unsigned char>& deUnicode) {
  paraUnicode = tabela;
  deUnicode.reserve(256);
  // Runs downwards so that the lowest byte is stored last and overwrites the others.
  for (int b = 255; b >= 0; --b) {
    // Lower bytes win when two bytes share a code point.
    deUnicode[tabela[static_cast<std::size_t>(b)]] = static_cast<unsigned char>(b);
  }
}

}  // namespace

CodePageConverter::CodePageConverter() : numeroAnsi_(NumeroPaginaAnsiDoSistema()) {
  PreencherInverso(TabelaDaPagina(numeroAnsi_), ansi_.paraUnicode, ansi_.deUnicode);
  PreencherInverso(TabelaDaPagina(437), cp437_.paraUnicode, cp437_.deUnicode);
  PreencherInverso(TabelaDaPagina(850), cp850_.paraUnicode, cp850_.deUnicode);
  PreencherInverso(TabelaDaPagina(852), cp852_.paraUnicode, cp852_.deUnicode);
  PreencherInverso(TabelaDaPagina(860), cp860_.paraUnicode, cp860_.deUnicode);
  PreencherInverso(TabelaDaPagina(1252), cp1252_.paraUnicode, cp1252_.deUnicode);
  // The pages above must be filled first, since Converter reads them.
  for (int de = 0; de < kPaginasDeUmByte; ++de) {
    for (int para = 0; para < kPaginasDeUmByte; ++para) {
      TabelaDeBytes& tabela =
          tabelas_[static_cast<std::size_t>(de)][static_cast<std::size_t>(para)];
      for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Between single-byte pages one byte in gives exactly one byte out, so [0] is the whole
        // result.
        tabela[static_cast<std::size_t>(b)] = static_cast<unsigned char>(Converter(
            std::string_view(&c, 1), static_cast<CodePage>(de), static_cast<CodePage>(para))[0]);
      }
    }
  }
}

const CodePageConverter::Pagina* CodePageConverter::PaginaDe(CodePage pagina) const {
  switch (pagina) {
    case CodePage::Ansi:
      return &ansi_;
    case CodePage::Cp437:
      return &cp437_;
    case CodePage::Cp850:
      return &cp850_;
    case CodePage::Cp852:
      return &cp852_;
    case CodePage::Cp860:
      return &cp860_;
    case CodePage::Cp1252:
      return &cp1252_;
    case CodePage::Utf8:
    // Neither has a table: Converter decodes UTF-8 by sequence and handles ASCII with rules of its
    // own.
    case CodePage::UsAscii:
      return nullptr;
  }
  return nullptr;
}

std::string CodePageConverter::Converter(std::string_view texto, CodePage de, CodePage para) const {
  // UTF-8 to UTF-8 is not copied as is: it takes the loop, which replaces bad sequences with
  // U+FFFD.
  if (de == para && de != CodePage::Utf8) return std::string(texto);
  std::string saida;
  saida.reserve(texto.size() + texto.size() / 4);
  const Pagina* origem = PaginaDe(de);
  const Pagina* destino = PaginaDe(para);
  std::size_t i = 0;
  while (i < texto.size()) {
    char32_t codigo;
    if (origem != nullptr) {
      codigo = origem->paraUnicode[static_cast<unsigned char>(texto[i])];
      ++i;
    } else if (de == CodePage::UsAscii) {
      const auto b = static_cast<unsigned char>(texto[i++]);
      // Bytes from 0x80 up are not ASCII and count as unreadable.
      codigo = b < 0x80 ? b : U'\uFFFD';
    } else {
      codigo = LerUtf8(texto, i);
    }
    if (destino != nullptr) {
      const auto achado = destino->deUnicode.find(codigo);
      // A code point the target page lacks becomes '?', one byte like any other, so the output
      // keeps one byte per character.
      saida.push_back(achado != destino->deUnicode.end() ? static_cast<char>(achado->second) : '?');
    } else if (para == CodePage::UsAscii) {
      saida.push_back(MelhorAscii(codigo));
    } else {
      EscreverUtf8(codigo, saida);
    }
  }
  return saida;
}

const CodePageConverter::TabelaDeBytes* CodePageConverter::Tabela(CodePage de,
                                                                  CodePage para) const {
  // UTF-8 characters vary in length, so no byte table can serve; callers must handle null.
  // Otherwise the pointer is into this converter and lasts as long as it does.
  if (de == CodePage::Utf8 || para == CodePage::Utf8) return nullptr;
  return &tabelas_[static_cast<std::size_t>(de)][static_cast<std::size_t>(para)];
}

// Decodes the code point at `posicao`, which must be inside the text, and moves past it. For C3 A9
// the lead byte gives 3, and (3 << 6) | 0x29 is U+00E9. Bad input gives U+FFFD and moves one byte
// only, so that reading resumes at the next byte: E9 41 42 yields U+FFFD, 'A', 'B'.
char32_t LerUtf8(std::string_view texto, std::size_t& posicao) {
  const auto b0 = static_cast<unsigned char>(texto[posicao]);
  if (b0 < 0x80) {
    ++posicao;
    return b0;
  }
  int extras;
  char32_t codigo;
  // The smallest code point that needs this length; it exposes overlong forms, such as C0 AF for
  // '/' (0x2F, below 0x80).
  char32_t minimo;
  if ((b0 & 0xE0) == 0xC0) {
    extras = 1, codigo = b0 & 0x1F, minimo = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extras = 2, codigo = b0 & 0x0F, minimo = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extras = 3, codigo = b0 & 0x07, minimo = 0x10000;
  } else {
    ++posicao;
    return U'\uFFFD';
  }
  // The left side is the index of the last byte needed, so being equal to the size already means a
  // cut sequence.
  if (posicao + static_cast<std::size_t>(extras) >= texto.size()) {
    ++posicao;
    return U'\uFFFD';
  }
  for (int k = 1; k <= extras; ++k) {
    const auto b = static_cast<unsigned char>(texto[posicao + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++posicao;
      return U'\uFFFD';
    }
    codigo = (codigo << 6) | (b & 0x3F);
  }
  // Besides overlong forms, refuses values past the end of Unicode and the surrogates, which UTF-8
  // may not carry.
  if (codigo < minimo || codigo > 0x10FFFF || (codigo >= 0xD800 && codigo <= 0xDFFF)) {
    ++posicao;
    return U'\uFFFD';
  }
  posicao += static_cast<std::size_t>(extras) + 1;
  return codigo;
}

// Picks the length by range and does not check the code point. U+20AC takes three bytes: 0xE0 | 2,
// 0x80 | 2 and 0x80 | 0x2C, that is E2 82 AC.
void EscreverUtf8(char32_t codigo, std::string& saida) {
  if (codigo < 0x80) {
    saida.push_back(static_cast<char>(codigo));
  } else if (codigo < 0x800) {
    saida.push_back(static_cast<char>(0xC0 | (codigo >> 6)));
    saida.push_back(static_cast<char>(0x80 | (codigo & 0x3F)));
  } else if (codigo < 0x10000) {
    saida.push_back(static_cast<char>(0xE0 | (codigo >> 12)));
    saida.push_back(static_cast<char>(0x80 | ((codigo >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (codigo & 0x3F)));
  } else {
    saida.push_back(static_cast<char>(0xF0 | (codigo >> 18)));
    saida.push_back(static_cast<char>(0x80 | ((codigo >> 12) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | ((codigo >> 6) & 0x3F)));
    saida.push_back(static_cast<char>(0x80 | (codigo & 0x3F)));
  }
}

bool Utf8Valido(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size()) {
    const std::size_t antes = i;
    const char32_t codigo = LerUtf8(texto, i);
    if (codigo == U'\uFFFD') {
      // A real U+FFFD is three bytes EF BF BD; anything else was a bad sequence.
      if (i - antes != 3) return false;
    }
  }
  return true;
}

}  // namespace kelmora::platform
