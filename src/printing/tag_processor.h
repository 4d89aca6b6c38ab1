#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/registro_de_tags.h"

// The tag processor: finds the tags of a ticket text and replaces each registered one by what
// its translator answers. Plain text, and tags that are not registered (lower-cased), pass
// through the translator's text copy, which is where code page conversion and line ends
// happen, so a ticket is rendered in one pass into one buffer.
namespace kelmora::printing {

class TagTranslator {
 public:
  virtual ~TagTranslator() = default;
  // Appends plain text (already known to hold no tag) to `saida`.
  virtual void CopiarTexto(std::string_view texto, std::string& saida) = 0;
  // Appends the translation of a simple tag.
  virtual void TraduzirTag(Tag tag, std::string& saida) = 0;
  // Appends the translation of a block tag with its decoded content.
  virtual void TraduzirTagBloco(Tag tag, std::string_view conteudo, std::string& saida) = 0;
};

// A tag found in a text: [inicio, fim) covers it from its "<" to its ">".
struct TagEncontrada {
  std::size_t inicio = 0;
  std::size_t fim = 0;
};

// The next tag at or after `posicao`: from the next "<", up to the first ">" after it, starting
// at the last "<" before that ">". None when there is no "<", or no ">" after it.
std::optional<TagEncontrada> ProximaTag(std::string_view texto, std::size_t posicao);

// ASCII lower case, the form in which tags are compared and unregistered tags are printed.
void AnexarMinusculo(std::string_view texto, std::string& saida);

class TTagProcessor {
 public:
  bool TraduzirTags = true;
  bool IgnorarTags = false;

  // Appends `texto` with every tag decoded to `saida`.
  void DecodificarTagsFormatacao(std::string_view texto, TagTranslator& tradutor,
                                 std::string& saida) const;

 private:
  struct Token {
    std::size_t inicio;
    std::size_t fim;
    std::optional<Tag> registrada;
    std::optional<Tag> fechaBloco;
    bool bloco;
    std::size_t proximoFechamento;  // for a block tag: index of its first closing tag after it
  };
  struct Decodificacao;
};

}  // namespace kelmora::printing
