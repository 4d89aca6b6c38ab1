#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The registry of the tag markup: every tag name the tag processor knows, each simple or block,
// in registration order. Names are lower case and include the angle brackets. An enumerator
// is named after its tag: "<x>" is `x`, "</x>" is `x_fim`.
namespace kelmora::printing {

enum class Tag : uint8_t {
  // simple
  e,
  e_fim,
  a,
  a_fim,
  n,
  n_fim,
  s,
  s_fim,
  c,
  c_fim,
  i,
  i_fim,
  fn_fim,
  fa_fim,
  fb_fim,
  in,
  in_fim,
  ae_fim,
  ce_fim,
  ad_fim,
  linha_simples_fim,
  linha_dupla_fim,
  pular_linhas_fim,
  logo_fim,
  corte_fim,
  corte_parcial_fim,
  corte_total_fim,
  abre_gaveta_fim,
  beep_fim,
  zera_fim,
  lf_fim,
  cr_fim,
  reset_fim,
  // block
  ad,
  ae,
  ce,
  ean8,
  ean13,
  std,
  inter,
  code11,
  code39,
  code93,
  code128,
  upca,
  upce,
  codabar,
  msi,
  code128a,
  code128b,
  code128c,
  qrcode,
  abre_gaveta,
  barra_mostrar,
  barra_largura,
  barra_altura,
  qrcode_tipo,
  qrcode_largura,
  qrcode_error,
  bmp,
  // simple
  mp,
  mp_fim,
  mp_imprimir_fim,
  // block
  mp_direcao,
  mp_esquerda,
  mp_topo,
  mp_largura,
  mp_altura,
  mp_espaco,
  // simple
  mp_configurar_fim,
  // block
  mp_pos,
  logo_imprimir,
  logo_kc1,
  logo_kc2,
  logo_fatorx,
  logo_fatory,
  ignorar_tags,
};

inline constexpr std::size_t kQuantidadeDeTags = static_cast<std::size_t>(Tag::ignorar_tags) + 1;

struct TagRegistrada {
  std::string_view nome;
  Tag tag;
  bool bloco;
};

// The registry in registration order. "<qrcode>" is registered twice; the first entry wins.
const std::array<TagRegistrada, kQuantidadeDeTags + 1>& RegistroDeTags();

// What a lower-case tag text means to the decoder: a registered tag, the closing tag of a
// block, both ("</ce>" is a simple tag and closes "<ce>"), or neither.
struct SignificadoDaTag {
  std::optional<Tag> registrada;
  std::optional<Tag> fechaBloco;
};

// No registered name or closing tag is longer than this.
inline constexpr std::size_t kMaiorNomeDeTag = 24;

SignificadoDaTag ProcurarTag(std::string_view nomeMinusculo);
std::string_view NomeDaTag(Tag tag);
bool TagDeBloco(Tag tag);

}  // namespace kelmora::printing
