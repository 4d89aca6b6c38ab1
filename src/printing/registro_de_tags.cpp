/*
 * Answers what a tag text means and, the other way round, how a tag is written and whether it is a
 * block. One constant table is the source; the first query builds an index from it, which later
 * queries share and none of them changes. Text to tag is a binary search over sorted names, while
 * tag to name or kind is an array access by the enumerator's value.
 */
#include "printing/registro_de_tags.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kelmora::printing {

namespace {

// A new tag needs both an enumerator and a row here. The size is the number of tags plus one for
// the repeated "<qrcode>", so a surplus row fails to compile, but a forgotten row compiles and
// leaves that tag with an empty name.
constexpr std::array<TagRegistrada, kQuantidadeDeTags + 1> kRegistro{{
    {"<e>", Tag::e, false},
    {"</e>", Tag::e_fim, false},
    {"<a>", Tag::a, false},
    {"</a>", Tag::a_fim, false},
    {"<n>", Tag::n, false},
    {"</n>", Tag::n_fim, false},
    {"<s>", Tag::s, false},
    {"</s>", Tag::s_fim, false},
    {"<c>", Tag::c, false},
    {"</c>", Tag::c_fim, false},
    {"<i>", Tag::i, false},
    {"</i>", Tag::i_fim, false},
    {"</fn>", Tag::fn_fim, false},
    {"</fa>", Tag::fa_fim, false},
    {"</fb>", Tag::fb_fim, false},
    {"<in>", Tag::in, false},
    {"</in>", Tag::in_fim, false},
    {"</ae>", Tag::ae_fim, false},
    {"</ce>", Tag::ce_fim, false},
    {"</ad>", Tag::ad_fim, false},
    {"</linha_simples>", Tag::linha_simples_fim, false},
    {"</linha_dupla>", Tag::linha_dupla_fim, false},
    {"</pular_linhas>", Tag::pular_linhas_fim, false},
    {"</logo>", Tag::logo_fim, false},
    {"</corte>", Tag::corte_fim, false},
    {"</corte_parcial>", Tag::corte_parcial_fim, false},
    {"</corte_total>", Tag::corte_total_fim, false},
    {"</abre_gaveta>", Tag::abre_gaveta_fim, false},
    {"</beep>", Tag::beep_fim, false},
    {"</zera>", Tag::zera_fim, false},
    {"</lf>", Tag::lf_fim, false},
    {"</cr>", Tag::cr_fim, false},
    {"</reset>", Tag::reset_fim, false},
    {"<ad>", Tag::ad, true},
    {"<ae>", Tag::ae, true},
    {"<ce>", Tag::ce, true},
    {"<ean8>", Tag::ean8, true},
    {"<ean13>", Tag::ean13, true},
    {"<std>", Tag::std, true},
    {"<inter>", Tag::inter, true},
    {"<code11>", Tag::code11, true},
    {"<code39>", Tag::code39, true},
    {"<code93>", Tag::code93, true},
    {"<code128>", Tag::code128, true},
    {"<upca>", Tag::upca, true},
    {"<upce>", Tag::upce, true},
    {"<codabar>", Tag::codabar, true},
    {"<msi>", Tag::msi, true},
    {"<code128a>", Tag::code128a, true},
    {"<code128b>", Tag::code128b, true},
    {"<code128c>", Tag::code128c, true},
    {"<qrcode>", Tag::qrcode, true},
    {"<abre_gaveta>", Tag::abre_gaveta, true},
    {"<barra_mostrar>", Tag::barra_mostrar, true},
    {"<barra_largura>", Tag::barra_largura, true},
    {"<barra_altura>", Tag::barra_altura, true},
    {"<qrcode>", Tag::qrcode, true},
    {"<qrcode_tipo>", Tag::qrcode_tipo, true},
    {"<qrcode_largura>", Tag::qrcode_largura, true},
    {"<qrcode_error>", Tag::qrcode_error, true},
    {"<bmp>", Tag::bmp, true},
    {"<mp>", Tag::mp, false},
    {"</mp>", Tag::mp_fim, false},
    {"</mp_imprimir>", Tag::mp_imprimir_fim, false},
    {"<mp_direcao>", Tag::mp_direcao, true},
    {"<mp_esquerda>", Tag::mp_esquerda, true},
    {"<mp_topo>", Tag::mp_topo, true},
    {"<mp_largura>", Tag::mp_largura, true},
    {"<mp_altura>", Tag::mp_altura, true},
    {"<mp_espaco>", Tag::mp_espaco, true},
    {"</mp_configurar>", Tag::mp_configurar_fim, false},
    {"<mp_pos>", Tag::mp_pos, true},
    {"<logo_imprimir>", Tag::logo_imprimir, true},
    {"<logo_kc1>", Tag::logo_kc1, true},
    {"<logo_kc2>", Tag::logo_kc2, true},
    {"<logo_fatorx>", Tag::logo_fatorx, true},
    {"<logo_fatory>", Tag::logo_fatory, true},
    {"<ignorar_tags>", Tag::ignorar_tags, true},
}};

// Names and closing names sorted for a binary search; built once.
struct Indice {
  // Owns its keys, since closing names such as "</ean8>" are put together in the constructor and
  // stand in no table row.
  std::vector<std::pair<std::string, SignificadoDaTag>> porNome;
  // Views into the table's string literals, which live as long as the program; the position is the
  // enumerator's value.
  std::array<std::string_view, kQuantidadeDeTags> nomes{};
  std::array<bool, kQuantidadeDeTags> blocos{};

  Indice() {
    std::map<std::string, SignificadoDaTag> mapa;
    for (const TagRegistrada& r : kRegistro) {
      const auto i = static_cast<std::size_t>(r.tag);
      // An empty name marks a tag not met yet, so this test needs the array to start out empty.
      if (!nomes[i].empty()) continue;  // a later duplicate never wins
      nomes[i] = r.nome;
      blocos[i] = r.bloco;
      mapa[std::string(r.nome)].registrada = r.tag;
      // "<ce>" becomes "</ce>", a key that also has a row of its own, so its entry ends up with
      // both meanings. "</ean8>" gets only fechaBloco. The two meanings are separate fields, so
      // the order of the rows does not matter here.
      if (r.bloco) mapa["</" + std::string(r.nome.substr(1))].fechaBloco = r.tag;
    }
    // The map iterates in key order, so the vector comes out sorted as the binary search in
    // ProcurarTag requires.
    porNome.assign(mapa.begin(), mapa.end());
  }
};

// A function-local static is built on first use, and only once even if several threads ask at the
// same time.
const Indice& IndiceDeTags() {
  static const Indice indice;
  return indice;
}

}  // namespace

const std::array<TagRegistrada, kQuantidadeDeTags + 1>& RegistroDeTags() {
  return kRegistro;
}

// Names are compared byte for byte, so the caller must lower-case first: "<CE>" finds nothing. An
// unknown text gives a result with both fields empty.
SignificadoDaTag ProcurarTag(std::string_view nomeMinusculo) {
  if (nomeMinusculo.size() > kMaiorNomeDeTag) return {};
  const auto& porNome = IndiceDeTags().porNome;
  const auto achado = std::lower_bound(
      porNome.begin(), porNome.end(), nomeMinusculo,
      [](const auto& entrada, std::string_view nome) { return entrada.first < nome; });
  // lower_bound stops at the first name not below the one sought, which may be another name or the
  // end; both mean unknown.
  if (achado == porNome.end() || achado->first != nomeMinusculo) return {};
  return achado->second;
}

// The array access is not range-checked, so `tag` must be one of the declared enumerators.
std::string_view NomeDaTag(Tag tag) {
  return IndiceDeTags().nomes[static_cast<std::size_t>(tag)];
}

bool TagDeBloco(Tag tag) {
  return IndiceDeTags().blocos[static_cast<std::size_t>(tag)];
}

}  // namespace kelmora::printing
