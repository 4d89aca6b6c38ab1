#include "printing/tag_processor.h"

#include <algorithm>
#include <array>

namespace kelmora::printing {

std::optional<TagEncontrada> ProximaTag(std::string_view texto, std::size_t posicao) {
  const std::size_t abre = texto.find('<', posicao);
  if (abre == std::string_view::npos) return std::nullopt;
  const std::size_t fecha = texto.find('>', abre + 1);
  if (fecha == std::string_view::npos) return std::nullopt;
  // The tag starts at the last "<" before the ">": 'a<b<n>' holds the tag "<n>".
  const std::size_t inicio = texto.rfind('<', fecha);
  return TagEncontrada{inicio, fecha + 1};
}

void AnexarMinusculo(std::string_view texto, std::string& saida) {
  for (const char c : texto) {
    saida.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

// One decoding of one text: its tokens are found once, and every block's closing tag is
// known in advance, so nested blocks and unclosed tags cost no rescans.
struct TTagProcessor::Decodificacao {
  std::string_view texto;
  const TTagProcessor& processador;
  TagTranslator& tradutor;
  std::vector<Token> tokens;

  Decodificacao(std::string_view t, const TTagProcessor& p, TagTranslator& tr)
      : texto(t), processador(p), tradutor(tr) {
    char nome[kMaiorNomeDeTag];
    // Every tag ends in its own ">", so this many tokens at most: one allocation.
    tokens.reserve(static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '>')));
    std::size_t posicao = 0;
    while (const auto achada = ProximaTag(texto, posicao)) {
      Token token{achada->inicio, achada->fim, std::nullopt, std::nullopt, false, 0};
      const std::size_t tamanho = achada->fim - achada->inicio;
      if (tamanho <= kMaiorNomeDeTag) {
        for (std::size_t k = 0; k < tamanho; ++k) {
          const char c = texto[achada->inicio + k];
          nome[k] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        const SignificadoDaTag significado = ProcurarTag(std::string_view(nome, tamanho));
        token.registrada = significado.registrada;
        token.fechaBloco = significado.fechaBloco;
        token.bloco = token.registrada && TagDeBloco(*token.registrada);
      }
      tokens.push_back(token);
      posicao = achada->fim;
    }
    // Walking backwards, remember the nearest closing tag of each block kind.
    std::array<std::size_t, kQuantidadeDeTags> proximo;
    proximo.fill(tokens.size());
    for (std::size_t i = tokens.size(); i-- > 0;) {
      Token& token = tokens[i];
      if (token.bloco) {
        token.proximoFechamento = proximo[static_cast<std::size_t>(*token.registrada)];
      }
      if (token.fechaBloco) proximo[static_cast<std::size_t>(*token.fechaBloco)] = i;
    }
  }

  // Decodes texto[inicio, fim), whose tokens are [primeiro, ultimo).
  void Decodificar(std::size_t inicio, std::size_t fim, std::size_t primeiro, std::size_t ultimo,
                   std::string& saida) {
    std::size_t cursor = inicio;
    std::size_t i = primeiro;
    std::string minusculo;
    while (i < ultimo) {
      const Token& token = tokens[i];
      tradutor.CopiarTexto(texto.substr(cursor, token.inicio - cursor), saida);
      cursor = token.fim;
      if (!token.registrada) {
        minusculo.clear();
        AnexarMinusculo(texto.substr(token.inicio, token.fim - token.inicio), minusculo);
        tradutor.CopiarTexto(minusculo, saida);
        ++i;
        continue;
      }
      const Tag tag = *token.registrada;
      if (!token.bloco) {
        if (!processador.IgnorarTags) tradutor.TraduzirTag(tag, saida);
        ++i;
        continue;
      }
      const std::size_t fechamento = token.proximoFechamento;
      if (fechamento >= ultimo) {
        // No closing tag: the opening tag alone is dropped.
        ++i;
        continue;
      }
      const Token& fecha = tokens[fechamento];
      if (tag == Tag::ignorar_tags || processador.IgnorarTags) {
        tradutor.CopiarTexto(texto.substr(token.fim, fecha.inicio - token.fim), saida);
      } else {
        std::string conteudo;
        Decodificar(token.fim, fecha.inicio, i + 1, fechamento, conteudo);
        tradutor.TraduzirTagBloco(tag, conteudo, saida);
      }
      cursor = fecha.fim;
      i = fechamento + 1;
    }
    tradutor.CopiarTexto(texto.substr(cursor, fim - cursor), saida);
  }
};

void TTagProcessor::DecodificarTagsFormatacao(std::string_view texto, TagTranslator& tradutor,
                                              std::string& saida) const {
  if (!TraduzirTags) {
    tradutor.CopiarTexto(texto, saida);
    return;
  }
  Decodificacao decodificacao(texto, *this, tradutor);
  decodificacao.Decodificar(0, texto.size(), 0, decodificacao.tokens.size(), saida);
}

}  // namespace kelmora::printing
