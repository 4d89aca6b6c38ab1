/*
 * Draws a print job as a grayscale picture of the paper and encodes it as PNG. The job's blocks
 * are first laid out into strips of known height, since the canvas must be sized before anything
 * is drawn on it. The strips are then painted from top to bottom, each by the routine for its
 * block type. Text takes its glyphs from a font that renders them on demand and keeps them;
 * without a font, boxes stand in for the characters. The finished pixels go through libpng into
 * memory and only then to disk.
 */
#include "preview/imagem_do_trabalho.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <qrencode.h>

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/code_pages.h"

namespace kelmora::preview {

namespace {

constexpr int kMargem = 16;
// Printable width in pixels. The margins come on top, so the picture is 576 + 2 * 16 = 608 wide.
constexpr int kLarguraPapel = 576;
constexpr int kEspacoEntreLinhas = 4;

// Owns both FreeType handles and renders each character once into a fixed-size cell of coverage
// values, 0 to 255. An empty vector marks a character that could not be rendered. References
// handed out stay valid as the cache grows, because unordered_map does not move its elements.
class FonteFreeType final : public Fonte {
 public:
  FonteFreeType(FT_Library biblioteca, FT_Face face) : biblioteca_(biblioteca), face_(face) {}
  ~FonteFreeType() override {
    // The face goes first, since closing the library would also destroy its faces.
    FT_Done_Face(face_);
    FT_Done_FreeType(biblioteca_);
  }

  const std::vector<unsigned char>& Glifo(char32_t codigo) override {
    auto achado = cache_.find(codigo);
    if (achado != cache_.end()) return achado->second;
    // The empty entry is stored before loading, so a character that fails is not tried again.
    std::vector<unsigned char>& celula = cache_[codigo];
    if (FT_Load_Char(face_, codigo, FT_LOAD_RENDER) != 0) return celula;
    const FT_GlyphSlot g = face_->glyph;
    // The copy below reads one byte per pixel, which holds only for gray bitmaps.
    if (g->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return celula;
    celula.assign(kLarguraCelula * kAlturaCelula, 0);
    constexpr int kLinhaDeBase = 19;
    for (unsigned int y = 0; y < g->bitmap.rows; ++y) {
      // `bitmap_top` is the glyph's height above the baseline: with 15, its first row lands on row
      // 19 - 15 = 4 of the cell.
      const int cy = kLinhaDeBase - g->bitmap_top + static_cast<int>(y);
      if (cy < 0 || cy >= kAlturaCelula) continue;
      for (unsigned int x = 0; x < g->bitmap.width; ++x) {
        const int cx = g->bitmap_left + static_cast<int>(x);
        // Parts that reach outside the cell are cut; otherwise the index would fall in another row
        // or outside the vector.
        if (cx < 0 || cx >= kLarguraCelula) continue;
        celula[static_cast<std::size_t>(cy * kLarguraCelula + cx)] =
            g->bitmap.buffer[y * static_cast<unsigned int>(g->bitmap.pitch) + x];
      }
    }
    return celula;
  }

 private:
  FT_Library biblioteca_;
  FT_Face face_;
  std::unordered_map<char32_t, std::vector<unsigned char>> cache_;
};

// Returns the file of the font fontconfig finds closest to the requested one, which may be another
// family, or an empty string when there is none.
std::string ArquivoDoSistema() {
  if (!FcInit()) return {};
  FcPattern* padrao = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans Mono"));
  FcConfigSubstitute(nullptr, padrao, FcMatchPattern);
  FcDefaultSubstitute(padrao);
  FcResult resultado = FcResultNoMatch;
  FcPattern* achado = FcFontMatch(nullptr, padrao, &resultado);
  std::string arquivo;
  FcChar8* nome = nullptr;
  if (achado != nullptr && FcPatternGetString(achado, FC_FILE, 0, &nome) == FcResultMatch) {
    // The name belongs to the matched pattern, so it is copied before the pattern is destroyed.
    arquivo = reinterpret_cast<const char*>(nome);
  }
  if (achado != nullptr) FcPatternDestroy(achado);
  FcPatternDestroy(padrao);
  return arquivo;
}

// A canvas of one byte per pixel, row after row, starting all white (255). Drawing outside its
// edges is clipped, so callers may pass positions that stick out.
class Tela {
 public:
  Tela(int largura, int altura)
      : largura_(largura),
        altura_(altura),
        pixels_(static_cast<std::size_t>(largura * altura), 255) {}

  void Retangulo(int x, int y, int l, int a, unsigned char cor) {
    for (int j = std::max(y, 0); j < std::min(y + a, altura_); ++j) {
      for (int i = std::max(x, 0); i < std::min(x + l, largura_); ++i) {
        pixels_[static_cast<std::size_t>(j * largura_ + i)] = cor;
      }
    }
  }

  // Draws a cell's coverage scaled by (sx, sy); dark on light, or light on dark when `claro`.
  void Celula(const std::vector<unsigned char>& glifo, int x, int y, int sx, int sy, bool claro,
              int deslocamento) {
    if (glifo.empty()) {
      // The font lacks the character: a box in its place.
      Retangulo(x + 2 * sx, y + 4 * sy, 8 * sx, 1, claro ? 255 : 0);
      Retangulo(x + 2 * sx, y + 20 * sy, 8 * sx, 1, claro ? 255 : 0);
      return;
    }
    for (int cy = 0; cy < kAlturaCelula * sy; ++cy) {
      for (int cx = 0; cx < kLarguraCelula * sx; ++cx) {
        // Integer division repeats the source pixels: with `sx` 2, columns 0 and 1 both read
        // column 0 of the glyph.
        const unsigned char v =
            glifo[static_cast<std::size_t>((cy / sy) * kLarguraCelula + cx / sx)];
        if (v == 0) continue;
        const int px = x + cx + deslocamento;
        const int py = y + cy;
        if (px < 0 || py < 0 || px >= largura_ || py >= altura_) continue;
        unsigned char& p = pixels_[static_cast<std::size_t>(py * largura_ + px)];
        // Keeps the stronger of old and new ink, so overlapping glyphs and the second pass of bold
        // never erase each other. Coverage 200 on white gives 55.
        p = claro ? std::max<unsigned char>(p, v) : std::min<unsigned char>(p, 255 - v);
      }
    }
  }

  // Moves the pixels out, so the canvas must not be drawn on afterwards.
  Imagem Entregar() && { return Imagem{largura_, altura_, std::move(pixels_)}; }

 private:
  int largura_;
  int altura_;
  std::vector<unsigned char> pixels_;
};

struct Caractere {
  char32_t codigo;
  Estilo estilo;
};

int LarguraDe(const Estilo& e) {
  // Condensed and expanded combine: 9 * 2 = 18 pixels.
  return (e.condensado ? 9 : kLarguraCelula) * (e.expandido ? 2 : 1);
}

// The QR code's modules, or none when the content cannot be encoded.
struct Modulos {
  int lado = 0;
  std::vector<bool> pretos;
};

Modulos Codificar(const std::string& dados, char nivel) {
  // A letter other than M, Q or H leaves level L.
  QRecLevel n = QR_ECLEVEL_L;
  if (nivel == 'M') n = QR_ECLEVEL_M;
  if (nivel == 'Q') n = QR_ECLEVEL_Q;
  if (nivel == 'H') n = QR_ECLEVEL_H;
  Modulos m;
  // Version 0 lets the library pick the smallest code that fits. On failure `lado` stays 0, which
  // DesenharQr relies on.
  QRcode* qr = QRcode_encodeData(static_cast<int>(dados.size()),
                                 reinterpret_cast<const unsigned char*>(dados.data()), 0, n);
  if (qr == nullptr) return m;
  m.lado = qr->width;
  m.pretos.resize(static_cast<std::size_t>(qr->width * qr->width));
  // Only the lowest bit tells black from white; the others describe the module's role.
  for (std::size_t i = 0; i < m.pretos.size(); ++i)
    m.pretos[i] = (qr->data[i] & 1) != 0;
  QRcode_free(qr);
  return m;
}

// A laid-out piece of the picture at its height.
struct Faixa {
  // Points into the job, so the strips must not outlive it.
  const Bloco* bloco;
  std::vector<Caractere> caracteres;  // a line (after wrapping)
  Modulos qr;
  int altura;
};

int Deslocamento(Alinhamento a, int largura) {
  // A piece wider than the paper starts at 0. One of 276 pixels is centred at (576 - 276) / 2 =
  // 150.
  if (a == Alinhamento::Centro) return std::max(0, (kLarguraPapel - largura) / 2);
  if (a == Alinhamento::Direita) return std::max(0, kLarguraPapel - largura);
  return 0;
}

// Turns each block into strips: one for a cut or QR code, one or more for text. The heights set
// here are what Desenhar adds up and steps by.
std::vector<Faixa> Diagramar(const Trabalho& trabalho) {
  std::vector<Faixa> faixas;
  for (const Bloco& bloco : trabalho.Blocos()) {
    if (bloco.tipo == Bloco::Tipo::Corte) {
      faixas.push_back({&bloco, {}, {}, 28});
      continue;
    }
    if (bloco.tipo == Bloco::Tipo::QrCode) {
      Faixa f{&bloco, {}, Codificar(bloco.qr, bloco.nivelQr), 0};
      // DesenharQr repeats this clamp and the 8 extra modules; change both together. A code of 21
      // modules at size 4 takes (21 + 8) * 4 = 116 pixels.
      const int modulo = std::clamp(bloco.moduloQr, 2, 16);
      f.altura = (f.qr.lado + 8) * modulo;
      faixas.push_back(std::move(f));
      continue;
    }
    std::vector<Caractere> linha;
    int largura = 0;
    // Ends the current line, as tall as its tallest character, and starts an empty one.
    const auto fechar = [&]() {
      int altura = kAlturaCelula;
      for (const Caractere& c : linha)
        altura = std::max(altura, c.estilo.alturaDupla ? 2 * kAlturaCelula : kAlturaCelula);
      faixas.push_back({&bloco, std::move(linha), {}, altura + kEspacoEntreLinhas});
      linha.clear();
      largura = 0;
    };
    for (const Trecho& t : bloco.trechos) {
      std::size_t i = 0;
      while (i < t.texto.size()) {
        // The loop advances only through `i`, which LerUtf8 moves past the character. Wrapping
        // happens between any two characters, not at words, and a line of exactly 576 pixels still
        // fits.
        const char32_t codigo = platform::LerUtf8(t.texto, i);
        // The printer wraps a line that does not fit.
        if (largura + LarguraDe(t.estilo) > kLarguraPapel) fechar();
        linha.push_back({codigo, t.estilo});
        largura += LarguraDe(t.estilo);
      }
    }
    // Also runs for a block without text, which so becomes a blank line.
    fechar();
  }
  return faixas;
}

void DesenharLinha(Tela& tela, const Faixa& f, int y, Fonte* fonte) {
  int largura = 0;
  // The full width must be known before the first character, because alignment depends on it.
  for (const Caractere& c : f.caracteres)
    largura += LarguraDe(c.estilo);
  int x = kMargem + Deslocamento(f.bloco->alinhamento, largura);
  // Shared bottom edge: normal and double-height characters stand on it, and the taller ones grow
  // upwards.
  const int base = y + f.altura - kEspacoEntreLinhas;
  static const std::vector<unsigned char> kVazio;
  for (const Caractere& c : f.caracteres) {
    const int sx = c.estilo.expandido ? 2 : 1;
    const int sy = c.estilo.alturaDupla ? 2 : 1;
    const int l = LarguraDe(c.estilo);
    const int topo = base - kAlturaCelula * sy;
    // The black ground must come before the glyph, which is then drawn light over it.
    if (c.estilo.invertido) tela.Retangulo(x, topo, l, kAlturaCelula * sy, 0);
    if (c.codigo != U' ') {
      // Without a font the empty glyph makes Celula draw its box.
      const std::vector<unsigned char>& glifo = fonte != nullptr ? fonte->Glifo(c.codigo) : kVazio;
      // Condensed text is drawn in the normal cell shifted into its narrower one.
      const int ajuste = c.estilo.condensado ? -(kLarguraCelula - 9) * sx / 2 : 0;
      tela.Celula(glifo, x + ajuste, topo, sx, sy, c.estilo.invertido, 0);
      // Bold is the same glyph again, one pixel to the right.
      if (c.estilo.negrito) tela.Celula(glifo, x + ajuste, topo, sx, sy, c.estilo.invertido, 1);
    }
    if (c.estilo.sublinhado) tela.Retangulo(x, base - 2, l, 2, c.estilo.invertido ? 255 : 0);
    x += l;
  }
}

void DesenharQr(Tela& tela, const Faixa& f, int y) {
  const int modulo = std::clamp(f.bloco->moduloQr, 2, 16);
  const int lado = (f.qr.lado + 8) * modulo;
  const int x0 = kMargem + Deslocamento(f.bloco->alinhamento, lado);
  // Content that could not be encoded leaves a thin rule, 8 modules wide, where the code would be.
  if (f.qr.lado == 0) {
    tela.Retangulo(x0, y, lado, 2, 0);
    return;
  }
  for (int j = 0; j < f.qr.lado; ++j) {
    for (int i = 0; i < f.qr.lado; ++i) {
      if (f.qr.pretos[static_cast<std::size_t>(j * f.qr.lado + i)]) {
        // The 4 shifts the code past its white border of four modules on each side.
        tela.Retangulo(x0 + (i + 4) * modulo, y + (j + 4) * modulo, modulo, modulo, 0);
      }
    }
  }
}

void DesenharCorte(Tela& tela, const Faixa& f, int y) {
  const int meio = y + f.altura / 2;
  // Dash length, with a gap just as long: 12 gives dashes at 0, 24, 48 and so on, across the
  // margins too.
  const int traco = f.bloco->cortePacial ? 6 : 12;
  for (int x = 0; x < kLarguraPapel + 2 * kMargem; x += 2 * traco) {
    tela.Retangulo(x, meio, traco, 2, 0);
  }
}

// libpng calls this with each piece of output; the pointer is the string registered in
// CodificarPng.
void AcrescentarBytes(png_structp png, png_bytep dados, png_size_t tamanho) {
  auto* saida = static_cast<std::string*>(png_get_io_ptr(png));
  saida->append(reinterpret_cast<const char*>(dados), tamanho);
}

// Memory needs no flush, but a null callback would make libpng use its default, which expects a
// FILE.
void SemDescarga(png_structp) {}

}  // namespace

std::unique_ptr<Fonte> Fonte::Carregar(const std::string& arquivo, std::string& erro) {
  const std::string caminho = arquivo.empty() ? ArquivoDoSistema() : arquivo;
  if (caminho.empty()) {
    erro = "nenhuma fonte monoespaçada encontrada (use --fonte)";
    return nullptr;
  }
  FT_Library biblioteca = nullptr;
  if (FT_Init_FreeType(&biblioteca) != 0) {
    erro = "FreeType não pôde ser iniciada";
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(biblioteca, caminho.c_str(), 0, &face) != 0 ||
      FT_Set_Pixel_Sizes(face, 0, 20) != 0) {
    // The face exists here only if it opened and setting the size failed.
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(biblioteca);
    erro = "não foi possível carregar a fonte " + caminho;
    return nullptr;
  }
  // From here on the font object releases both handles.
  return std::make_unique<FonteFreeType>(biblioteca, face);
}

// `fonte` may be null. Layout comes first because the canvas height is the sum of the strips plus
// both margins.
Imagem Desenhar(const Trabalho& trabalho, Fonte* fonte) {
  const std::vector<Faixa> faixas = Diagramar(trabalho);
  int altura = 2 * kMargem;
  for (const Faixa& f : faixas)
    altura += f.altura;
  Tela tela(kLarguraPapel + 2 * kMargem, altura);
  int y = kMargem;
  for (const Faixa& f : faixas) {
    switch (f.bloco->tipo) {
      case Bloco::Tipo::Linha:
        DesenharLinha(tela, f, y, fonte);
        break;
      case Bloco::Tipo::QrCode:
        DesenharQr(tela, f, y);
        break;
      case Bloco::Tipo::Corte:
        DesenharCorte(tela, f, y);
        break;
    }
    y += f.altura;
  }
  return std::move(tela).Entregar();
}

std::optional<std::string> CodificarPng(const Imagem& imagem, std::string& erro) {
  std::string saida;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, so a failure in the calls below also
  // ends in this branch, which frees the structures. The null tests come first because the jump
  // buffer lives inside `png`.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    erro = "falha ao codificar a imagem em PNG";
    return std::nullopt;
  }
  png_set_write_fn(png, &saida, AcrescentarBytes, SemDescarga);
  png_set_IHDR(png, info, static_cast<png_uint_32>(imagem.largura),
               static_cast<png_uint_32>(imagem.altura), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < imagem.altura; ++y) {
    // Rows have no padding, so row y starts at y * largura.
    png_write_row(png, imagem.pixels.data() + static_cast<std::size_t>(y * imagem.largura));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return saida;
}

bool EscreverPng(const Trabalho& trabalho, const std::filesystem::path& arquivo, Fonte* fonte,
                 std::string& erro) {
  std::string falha;
  // The PNG is complete in memory before the file is opened, so a failed encoding leaves an
  // existing file untouched.
  const std::optional<std::string> png = CodificarPng(Desenhar(trabalho, fonte), falha);
  if (!png) {
    erro = "falha ao gravar " + arquivo.string();
    return false;
  }
  FILE* f = std::fopen(arquivo.string().c_str(), "wb");
  if (f == nullptr) {
    erro = "não foi possível criar " + arquivo.string();
    return false;
  }
  const bool escrito = std::fwrite(png->data(), 1, png->size(), f) == png->size();
  // The file is closed even after a short write, and the close counts too, since buffered bytes
  // may reach the disk only then.
  if (std::fclose(f) != 0 || !escrito) {
    erro = "falha ao gravar " + arquivo.string();
    return false;
  }
  return true;
}

}  // namespace kelmora::preview
