/*
 * Turns tagged ANSI text into the bytes of the selected printer protocol. Renderizar sets up the
 * code page conversion and hands the text to the tag registry together with this object and the
 * output buffer; plain text is handled by CopiarTexto, single tags by TraduzirTag and tags with
 * content by TraduzirTagBloco. The command bytes come from the current command set, which shares
 * estado_ with the renderer. Tags both read and change that state, so their order matters: a font
 * or setting tag affects the lines, codes and columns that follow it, and the state outlasts a
 * single call.
 */
#include "printing/pos_renderer.h"

#include <algorithm>
#include <charconv>

#include "printing/nomear_bytes.h"

namespace kelmora::printing {

namespace {

// The line printed in place of a code whose content the printer's command cannot carry
// (ASCII, so that it reads the same in every code page).
std::string CodigoRecusado(std::string_view codigo, std::string_view conteudo) {
  // The size is counted in bytes. Callers pass the line through CopiarTexto, which replaces the
  // closing LF with the protocol's own line feed.
  return std::string(codigo) + " nao impresso: " + std::to_string(conteudo.size()) +
         " bytes que o comando da impressora nao comporta\n";
}

// The content of a number block ("<qrcode_largura>6</qrcode_largura>"): a whole number with
// optional blanks around it and an optional sign, else nothing.
std::optional<int> LerInteiro(std::string_view texto) {
  // Strips control characters as well as spaces. The unsigned cast matters where char is signed:
  // an accented ANSI byte would be negative and be taken for a blank.
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  // from_chars accepts a minus sign but not a plus, so the plus is removed by hand.
  if (!texto.empty() && texto.front() == '+') texto.remove_prefix(1);
  int valor = 0;
  const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text must have been used: " 6 " gives 6, but "6mm", an empty block or a number too
  // large for an int gives nothing, and the caller then picks its own fallback.
  if (erro != std::errc() || fim != texto.data() + texto.size() || texto.empty()) {
    return std::nullopt;
  }
  return valor;
}

// The default stands for Tag::code128, so a new bar-code tag needs a case here as well as in
// TraduzirBloco, or it would be built as code128.
TTipoCodigoBarras TipoDeBarras(Tag tag) {
  switch (tag) {
    case Tag::ean8:
      return TTipoCodigoBarras::ean8;
    case Tag::ean13:
      return TTipoCodigoBarras::ean13;
    case Tag::std:
      return TTipoCodigoBarras::std;
    case Tag::inter:
      return TTipoCodigoBarras::inter;
    case Tag::code11:
      return TTipoCodigoBarras::code11;
    case Tag::code39:
      return TTipoCodigoBarras::code39;
    case Tag::code93:
      return TTipoCodigoBarras::code93;
    case Tag::upca:
      return TTipoCodigoBarras::upca;
    case Tag::upce:
      return TTipoCodigoBarras::upce;
    case Tag::codabar:
      return TTipoCodigoBarras::codabar;
    case Tag::msi:
      return TTipoCodigoBarras::msi;
    case Tag::code128a:
      return TTipoCodigoBarras::code128a;
    case Tag::code128b:
      return TTipoCodigoBarras::code128b;
    case Tag::code128c:
      return TTipoCodigoBarras::code128c;
    default:
      return TTipoCodigoBarras::code128;
  }
}

}  // namespace

// No value means that text is sent without conversion, which is what pcNone asks for.
std::optional<platform::CodePage> PaginaDoDriver(TPaginaDeCodigo pagina) {
  switch (pagina) {
    case TPaginaDeCodigo::pc437:
      return platform::CodePage::Cp437;
    case TPaginaDeCodigo::pc850:
      return platform::CodePage::Cp850;
    case TPaginaDeCodigo::pc852:
      return platform::CodePage::Cp852;
    case TPaginaDeCodigo::pc860:
      return platform::CodePage::Cp860;
    case TPaginaDeCodigo::pcUTF8:
      return platform::CodePage::Utf8;
    case TPaginaDeCodigo::pc1252:
      return platform::CodePage::Cp1252;
    case TPaginaDeCodigo::pcNone:
      return std::nullopt;
  }
  return std::nullopt;
}

// modelo_ is read while comandos_ is built, so it has to be declared before it: members are
// initialised in declaration order. The set holds a reference to estado_, which ties it to this
// renderer. `log` may be null.
PosRenderer::PosRenderer(const platform::CodePageConverter& paginas, PrinterLog* log)
    : paginas_(paginas), log_(log), comandos_(CriarComandos(modelo_, estado_)) {}

// Returns whether the model changed. A change brings a new command set with its default ratios, so
// a value given to SetRazaoCondensado is lost, while the settings and font state in estado_ stay.
// modelo_ is assigned last, so it still matches the old set if creating the new one throws.
bool PosRenderer::SetModelo(TPosPrinterModelo modelo) {
  if (modelo == modelo_) return false;
  if (log_ != nullptr) {
    log_->Registrar("SetModelo(" + std::string(NomeDoModelo(modelo)) + ")");
  }
  comandos_ = CriarComandos(modelo, estado_);
  modelo_ = modelo;
  return true;
}

// Condensed is tested first and wins when both flags are set. The fraction is cut off: 48 columns
// at an expanded ratio of 2.0 give 24, and at a condensed ratio of 0.7 give 68 rather than 68.57.
int PosRenderer::ColunasFonte() const {
  const TFonteStatus& fonte = estado_.FonteStatus;
  const double colunas = estado_.ColunasFonteNormal;
  if (fonte.Tem(TFonteFlag::ftCondensado)) {
    return static_cast<int>(colunas / comandos_->RazaoCondensado());
  }
  if (fonte.Tem(TFonteFlag::ftExpandido)) {
    return static_cast<int>(colunas / comandos_->RazaoExpandido());
  }
  return estado_.ColunasFonteNormal;
}

// Leaves at most one conversion active: a byte table for the single-byte pages, or the flag for
// UTF-8, where one character may need several bytes and a table cannot serve. With neither,
// CopiarTexto copies the bytes as they are. Both are cleared first so that nothing carries over
// from an earlier call.
void PosRenderer::DefinirTabela(bool codificarPagina) {
  tabela_ = nullptr;
  paraUtf8_ = false;
  if (!codificarPagina) return;
  const auto destino = PaginaDoDriver(estado_.PaginaDeCodigo);
  if (!destino) return;
  if (*destino == platform::CodePage::Utf8) {
    paraUtf8_ = true;
  } else {
    tabela_ = paginas_.Tabela(platform::CodePage::Ansi, *destino);
  }
}

// With decodificarTags off, tags are copied as ordinary text, but code page and line ends are
// still converted.
std::string PosRenderer::Renderizar(std::string_view texto, bool pulaLinha, bool decodificarTags,
                                    bool codificarPagina) {
  DefinirTabela(codificarPagina);
  std::string saida;
  // Room for the text plus some command bytes, to avoid repeated growth: 800 bytes of text reserve
  // 964. It is no limit.
  saida.reserve(texto.size() + texto.size() / 8 + 64);
  if (decodificarTags) {
    tags_.DecodificarTagsFormatacao(texto, *this, saida);
  } else {
    CopiarTexto(texto, saida);
  }
  // The extra line feed follows the whole text; no tag can end in it, so adding it after the
  // decoding gives the same bytes as adding it before.
  if (pulaLinha) saida += comandos_->Cmd().PuloDeLinha;
  // The conversion belongs to this call alone; leaving it set would affect a later direct call of
  // CopiarTexto.
  tabela_ = nullptr;
  paraUtf8_ = false;
  return saida;
}

// Decodes with no code page conversion. It is not free of side effects: tags still change estado_
// and are logged, as in Renderizar.
std::string PosRenderer::DecodificarTagsFormatacao(std::string_view texto) {
  tabela_ = nullptr;
  paraUtf8_ = false;
  std::string saida;
  tags_.DecodificarTagsFormatacao(texto, *this, saida);
  return saida;
}

// Appends text with its code page converted and its line ends replaced by the protocol's line
// feed. For example "a", CR LF, LF, "b" gives "a", two feeds, "b".
void PosRenderer::CopiarTexto(std::string_view texto, std::string& saida) {
  if (texto.empty()) return;
  std::string convertido;
  if (paraUtf8_) {
    // `texto` now views the buffer of `convertido`, which is declared outside this block so that
    // it lives until the loop ends.
    convertido = paginas_.Converter(texto, platform::CodePage::Ansi, platform::CodePage::Utf8);
    texto = convertido;
  }
  const std::string& pulo = comandos_->Cmd().PuloDeLinha;
  const std::size_t n = texto.size();
  std::size_t i = 0;
  while (i < n) {
    // A run of text up to the next line end, converted in one go.
    std::size_t j = i;
    while (j < n && texto[j] != '\r' && texto[j] != '\n')
      ++j;
    if (j > i) {
      const std::size_t antes = saida.size();
      // The run is appended first and translated in place from `antes` onward, so command bytes
      // already in the output never go through the table.
      saida.append(texto.data() + i, j - i);
      if (tabela_ != nullptr) {
        const auto& tabela = *tabela_;
        for (std::size_t k = antes; k < saida.size(); ++k) {
          // The index must be unsigned: where char is signed, accented bytes from 0x80 up would
          // index before the table.
          saida[k] = static_cast<char>(tabela[static_cast<unsigned char>(saida[k])]);
        }
      }
    }
    if (j == n) break;
    // CR LF, a lone CR and a lone LF each become the protocol's line feed.
    if (texto[j] == '\r' && j + 1 < n && texto[j + 1] == '\n') ++j;
    saida += pulo;
    i = j + 1;
  }
}

// Bytes first, then state, and both only for a tag the model supports; otherwise the recorded font
// would differ from what the printer was told. An unsupported tag adds nothing but is still
// logged, with no bytes after the arrow.
void PosRenderer::TraduzirTag(Tag tag, std::string& saida) {
  const std::size_t antes = saida.size();
  if (comandos_->TagSuportada(tag)) {
    TraduzirTagSimples(tag, saida);
    AtualizarEstado(tag);
  }
  if (log_ != nullptr) {
    std::string entrada = "TraduzirTag(";
    entrada += NomeDaTag(tag);
    entrada += ") -> ";
    AnexarBytesNomeados(std::string_view(saida).substr(antes), entrada);
    log_->Registrar(entrada);
  }
}

// Unlike a single tag, an unsupported block still leaves its content on the ticket, appended byte
// for byte without its command.
void PosRenderer::TraduzirTagBloco(Tag tag, std::string_view conteudo, std::string& saida) {
  // An offset, not a pointer, because appending may move the buffer. It marks where this block's
  // bytes begin, for the log.
  const std::size_t antes = saida.size();
  if (comandos_->TagSuportada(tag)) {
    TraduzirBloco(tag, conteudo, saida);
  } else {
    saida += conteudo;
  }
  if (log_ != nullptr) {
    std::string entrada = "TraduzirTagBloco(";
    entrada += NomeDaTag(tag);
    entrada += ", ";
    AnexarBytesNomeados(conteudo, entrada);
    entrada += ") -> ";
    AnexarBytesNomeados(std::string_view(saida).substr(antes), entrada);
    log_->Registrar(entrada);
  }
}

// Appends the bytes of one tag without recording any change; AtualizarEstado does that afterwards.
// A command the model lacks is an empty string, so its tag simply adds nothing.
void PosRenderer::TraduzirTagSimples(Tag tag, std::string& saida) {
  TPosPrinterClass& set = *comandos_;
  const TPosComandos& cmd = set.Cmd();
  switch (tag) {
    case Tag::e:
      saida += set.ComandoFonte(TFonteFlag::ftExpandido, true);
      break;
    case Tag::e_fim:
      saida += set.ComandoFonte(TFonteFlag::ftExpandido, false);
      break;
    case Tag::a:
      saida += set.ComandoFonte(TFonteFlag::ftAlturaDupla, true);
      break;
    case Tag::a_fim:
      saida += set.ComandoFonte(TFonteFlag::ftAlturaDupla, false);
      break;
    case Tag::n:
      saida += set.ComandoFonte(TFonteFlag::ftNegrito, true);
      break;
    case Tag::n_fim:
      saida += set.ComandoFonte(TFonteFlag::ftNegrito, false);
      break;
    case Tag::s:
      saida += set.ComandoFonte(TFonteFlag::ftSublinhado, true);
      break;
    case Tag::s_fim:
      saida += set.ComandoFonte(TFonteFlag::ftSublinhado, false);
      break;
    case Tag::c:
      saida += set.ComandoFonte(TFonteFlag::ftCondensado, true);
      break;
    case Tag::c_fim:
      saida += set.ComandoFonte(TFonteFlag::ftCondensado, false);
      break;
    case Tag::i:
      saida += set.ComandoFonte(TFonteFlag::ftItalico, true);
      break;
    case Tag::i_fim:
      saida += set.ComandoFonte(TFonteFlag::ftItalico, false);
      break;
    case Tag::in:
      saida += set.ComandoFonte(TFonteFlag::ftInvertido, true);
      break;
    case Tag::in_fim:
      saida += set.ComandoFonte(TFonteFlag::ftInvertido, false);
      break;
    case Tag::fa_fim:
      saida += set.ComandoFonte(TFonteFlag::ftFonteB, false);
      break;
    case Tag::fb_fim:
      saida += set.ComandoFonte(TFonteFlag::ftFonteB, true);
      break;
    case Tag::ae_fim:
      saida += cmd.AlinhadoEsquerda;
      break;
    case Tag::ad_fim:
      saida += cmd.AlinhadoDireita;
      break;
    case Tag::ce_fim:
      saida += cmd.AlinhadoCentro;
      break;
    case Tag::fn_fim:
      saida += cmd.FonteNormal;
      break;
    // The reset has to come first, as it would undo the spacing and code page that
    // ComandoInicializa sends.
    case Tag::zera_fim:
      saida += cmd.Zera;
      saida += set.ComandoInicializa();
      break;
    // Resets without the initialisation, which is why AtualizarEstado marks the printer as not
    // initialised after this tag.
    case Tag::reset_fim:
      saida += cmd.Zera;
      break;
    // Fills one line at the width of the current font, so a rule drawn in condensed type gets more
    // dashes. The lower limit of zero matters: a negative count cast to size_t would ask for an
    // enormous string.
    case Tag::linha_simples_fim:
      saida.append(static_cast<std::size_t>(std::max(ColunasFonte(), 0)), '-');
      break;
    case Tag::linha_dupla_fim:
      saida.append(static_cast<std::size_t>(std::max(ColunasFonte(), 0)), '=');
      break;
    case Tag::pular_linhas_fim:
      saida += set.ComandoPuloLinhas(estado_.LinhasEntreCupons);
      break;
    // Resolves to the configured kind of cut and calls itself with that tag, so the feed and the
    // CortaPapel test stay in one place per cut.
    case Tag::corte_fim:
      TraduzirTagSimples(estado_.TipoCorte == TTipoCorte::ctParcial ? Tag::corte_parcial_fim
                                                                    : Tag::corte_total_fim,
                         saida);
      break;
    // The feed moves the last printed lines on before the cut. It is sent even with CortaPapel
    // off, which leaves blank space between tickets on a printer that must not cut.
    case Tag::corte_parcial_fim:
      saida += set.ComandoPuloLinhas(estado_.LinhasEntreCupons);
      if (estado_.CortaPapel) saida += cmd.CorteParcial;
      break;
    case Tag::corte_total_fim:
      saida += set.ComandoPuloLinhas(estado_.LinhasEntreCupons);
      if (estado_.CortaPapel) saida += cmd.CorteTotal;
      break;
    case Tag::beep_fim:
      saida += cmd.Beep;
      break;
    case Tag::lf_fim:
      saida += set.ComandoPuloLinhas(1);
      break;
    case Tag::cr_fim:
      saida += '\r';
      break;
    case Tag::mp:
      saida += cmd.LigaModoPagina;
      break;
    // The page is printed before page mode is left; the other way round, the print command would
    // come when the mode is already off.
    case Tag::mp_fim:
      saida += cmd.ImprimePagina;
      saida += cmd.DesligaModoPagina;
      break;
    case Tag::mp_imprimir_fim:
      saida += cmd.ImprimePagina;
      break;
    case Tag::logo_fim:
      if (!estado_.ConfigLogo.IgnorarLogo) saida += set.ComandoLogo();
      break;
    // The single tag opens drawer 0; the block form in TraduzirBloco takes the number.
    case Tag::abre_gaveta_fim:
      saida += set.ComandoGaveta(0);
      break;
    case Tag::mp_configurar_fim:
      saida += set.ComandoConfiguraModoPagina();
      break;
    default:
      break;
  }
}

// Mirrors in estado_ what the bytes just added do to the printer. ColunasFonte reads these flags,
// so a tag that changes the font but is missing here would give later rules and aligned blocks the
// wrong width.
void PosRenderer::AtualizarEstado(Tag tag) {
  TFonteStatus& fonte = estado_.FonteStatus;
  // A fresh TFonteStatus still has the ftNormal bit, so the cleared value is 1, not 0. When font B
  // is kept the bits are 0x81.
  auto limparFonte = [&fonte](bool manterFonteB) {
    const bool fonteB = fonte.Tem(TFonteFlag::ftFonteB);
    fonte = TFonteStatus();
    if (manterFonteB && fonteB) fonte.Incluir(TFonteFlag::ftFonteB);
  };
  switch (tag) {
    case Tag::e:
      fonte.Incluir(TFonteFlag::ftExpandido);
      break;
    case Tag::e_fim:
      fonte.Excluir(TFonteFlag::ftExpandido);
      break;
    case Tag::a:
      fonte.Incluir(TFonteFlag::ftAlturaDupla);
      break;
    case Tag::a_fim:
      fonte.Excluir(TFonteFlag::ftAlturaDupla);
      break;
    case Tag::n:
      fonte.Incluir(TFonteFlag::ftNegrito);
      break;
    case Tag::n_fim:
      fonte.Excluir(TFonteFlag::ftNegrito);
      break;
    case Tag::s:
      fonte.Incluir(TFonteFlag::ftSublinhado);
      break;
    case Tag::s_fim:
      fonte.Excluir(TFonteFlag::ftSublinhado);
      break;
    case Tag::c:
      fonte.Incluir(TFonteFlag::ftCondensado);
      break;
    case Tag::c_fim:
      fonte.Excluir(TFonteFlag::ftCondensado);
      break;
    case Tag::i:
      fonte.Incluir(TFonteFlag::ftItalico);
      break;
    case Tag::i_fim:
      fonte.Excluir(TFonteFlag::ftItalico);
      break;
    case Tag::in:
      fonte.Incluir(TFonteFlag::ftInvertido);
      break;
    case Tag::in_fim:
      fonte.Excluir(TFonteFlag::ftInvertido);
      break;
    case Tag::fb_fim:
      fonte.Incluir(TFonteFlag::ftFonteB);
      break;
    case Tag::fa_fim:
      fonte.Excluir(TFonteFlag::ftFonteB);
      break;
    case Tag::ae_fim:
      estado_.TipoAlinhamento = TAlinhamento::alEsquerda;
      break;
    case Tag::ad_fim:
      estado_.TipoAlinhamento = TAlinhamento::alDireita;
      break;
    case Tag::ce_fim:
      estado_.TipoAlinhamento = TAlinhamento::alCentro;
      break;
    // The normal font drops the font B flag too, while zera_fim and reset_fim below keep it.
    case Tag::fn_fim:
      limparFonte(false);
      break;
    case Tag::zera_fim:
      limparFonte(true);
      estado_.Inicializada = true;
      break;
    case Tag::reset_fim:
      limparFonte(true);
      estado_.Inicializada = false;
      break;
    default:
      break;
  }
}

// Makes the content exactly one line wide, counting one byte as one column. With 48 columns and
// "TOTAL", 43 blanks are missing: right alignment puts them all in front, centring puts 21 in
// front and 22 behind, left alignment puts them all behind. Longer content is cut at the width.
std::string PosRenderer::AjustarColunas(Tag tag, std::string_view conteudo) const {
  const auto colunas = static_cast<std::size_t>(std::max(ColunasFonte(), 0));
  if (conteudo.size() >= colunas) return std::string(conteudo.substr(0, colunas));
  const std::size_t falta = colunas - conteudo.size();
  std::string saida;
  saida.reserve(colunas);
  if (tag == Tag::ad) {
    saida.append(falta, ' ');
    saida += conteudo;
  } else if (tag == Tag::ce) {
    saida.append(falta / 2, ' ');
    saida += conteudo;
    saida.append(falta - falta / 2, ' ');
  } else {
    saida += conteudo;
    saida.append(falta, ' ');
  }
  return saida;
}

// Works in two stages: blocks that produce bytes are handled in the first switch and return, and
// the rest fall through to the second, where a number is stored in estado_ for later commands. A
// new printing block must return, or its content would be read as a setting.
void PosRenderer::TraduzirBloco(Tag tag, std::string_view conteudo, std::string& saida) {
  TPosPrinterClass& set = *comandos_;
  switch (tag) {
    case Tag::qrcode:
      // Checked before the command is built, so the content is either sent whole or replaced by
      // the refusal line.
      if (!set.CabeNoQrCode(conteudo)) {
        CopiarTexto(CodigoRecusado("QR Code", conteudo), saida);
        return;
      }
      saida += set.ComandoQrCode(conteudo);
      return;
    case Tag::ae:
    case Tag::ad:
    case Tag::ce:
      saida += AjustarColunas(tag, conteudo);
      return;
    case Tag::ean8:
    case Tag::ean13:
    case Tag::std:
    case Tag::inter:
    case Tag::code11:
    case Tag::code39:
    case Tag::code93:
    case Tag::code128:
    case Tag::upca:
    case Tag::upce:
    case Tag::codabar:
    case Tag::msi:
    case Tag::code128a:
    case Tag::code128b:
    case Tag::code128c:
      if (!set.CabeNoCodBarras(conteudo)) {
        CopiarTexto(CodigoRecusado("Codigo de barras", conteudo), saida);
        return;
      }
      saida += set.ComandoCodBarras(TipoDeBarras(tag), conteudo);
      return;
    // An empty or unreadable number opens drawer 0.
    case Tag::abre_gaveta:
      saida += set.ComandoGaveta(LerInteiro(conteudo).value_or(0));
      return;
    case Tag::logo_imprimir:
      if (!estado_.ConfigLogo.IgnorarLogo) saida += set.ComandoLogo();
      return;
    case Tag::mp_pos: {
      // "left,top" in dots.
      const std::size_t virgula = conteudo.find(',');
      // "10,20" gives left 10 and top 20, and an unreadable half counts as 0. Without a comma
      // substr takes the whole text as left.
      const int esquerda = LerInteiro(conteudo.substr(0, virgula)).value_or(0);
      // The missing comma needs its own case: npos + 1 wraps to 0, and the left value would be
      // read again as top.
      const int topo = virgula == std::string_view::npos
                           ? 0
                           : LerInteiro(conteudo.substr(virgula + 1)).value_or(0);
      saida += set.ComandoPosicionaModoPagina(esquerda, topo);
      return;
    }
    default:
      break;
  }
  // The setting blocks store a number and print nothing; an unreadable number keeps the
  // current value.
  const std::optional<int> numero = LerInteiro(conteudo);
  if (!numero) return;
  TPosPrinterEstado& e = estado_;
  switch (tag) {
    // The three QR settings are passed on unchecked because their setters limit them: a width of
    // 20 is stored as 16.
    case Tag::qrcode_tipo:
      e.ConfigQRCode.SetTipo(*numero);
      break;
    case Tag::qrcode_largura:
      e.ConfigQRCode.SetLarguraModulo(*numero);
      break;
    case Tag::qrcode_error:
      e.ConfigQRCode.SetErrorLevel(*numero);
      break;
    case Tag::barra_mostrar:
      e.ConfigBarras.MostrarCodigo = *numero != 0;
      break;
    // Zero stays within the range for width and height because it selects the printer's default.
    case Tag::barra_largura:
      e.ConfigBarras.LarguraLinha = std::clamp(*numero, 0, 6);
      break;
    case Tag::barra_altura:
      e.ConfigBarras.Altura = std::clamp(*numero, 0, 255);
      break;
    case Tag::mp_direcao:
      e.ConfigModoPagina.Direcao = std::clamp(*numero, 0, 3);
      break;
    // Positions and sizes are held to 0 to 65535, the range of a two-byte count such as DoisBytes
    // builds; 70000 is stored as 65535.
    case Tag::mp_esquerda:
      e.ConfigModoPagina.Esquerda = std::clamp(*numero, 0, 65535);
      break;
    case Tag::mp_topo:
      e.ConfigModoPagina.Topo = std::clamp(*numero, 0, 65535);
      break;
    case Tag::mp_largura:
      e.ConfigModoPagina.Largura = std::clamp(*numero, 0, 65535);
      break;
    case Tag::mp_altura:
      e.ConfigModoPagina.Altura = std::clamp(*numero, 0, 65535);
      break;
    case Tag::mp_espaco:
      e.ConfigModoPagina.EspacoEntreLinhas = std::clamp(*numero, 0, 255);
      break;
    // Key codes are limited to what fits in one byte.
    case Tag::logo_kc1:
      e.ConfigLogo.KeyCode1 = std::clamp(*numero, 0, 255);
      break;
    case Tag::logo_kc2:
      e.ConfigLogo.KeyCode2 = std::clamp(*numero, 0, 255);
      break;
    case Tag::logo_fatorx:
      e.ConfigLogo.FatorX = std::clamp(*numero, 1, 2);
      break;
    case Tag::logo_fatory:
      e.ConfigLogo.FatorY = std::clamp(*numero, 1, 2);
      break;
    default:
      break;  // "<bmp>": images are not printed by this driver
  }
}

}  // namespace kelmora::printing
