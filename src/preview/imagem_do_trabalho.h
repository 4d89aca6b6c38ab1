#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preview/trabalho.h"

// The picture of a printed job: an 80 mm roll (576 dots, 48 columns of the normal font), the
// text in a monospaced font with its styles, the QR codes drawn module by module (libqrencode)
// and the cuts, as a grayscale raster, PNG bytes (libpng) or a PNG file. The virtual printer
// draws every job it receives this way, and the window its preview of a ticket.
namespace kelmora::preview {

class Fonte {
 public:
  virtual ~Fonte() = default;
  // The font file given, or the system's "DejaVu Sans Mono" (fontconfig). Null and `erro` set
  // when none can be loaded: the pictures then show QR codes and cuts, and boxes for text.
  static std::unique_ptr<Fonte> Carregar(const std::string& arquivo, std::string& erro);

  // Coverage (0..255) of `codigo` drawn in a 12 x 24 cell, row by row; empty when the font
  // lacks it.
  virtual const std::vector<unsigned char>& Glifo(char32_t codigo) = 0;
};

inline constexpr int kLarguraCelula = 12;
inline constexpr int kAlturaCelula = 24;

// A grayscale picture, one byte per dot (0 black, 255 white), row by row.
struct Imagem {
  int largura = 0;
  int altura = 0;
  std::vector<unsigned char> pixels;
};

// The picture of `trabalho`. Without a font the text shows as boxes.
Imagem Desenhar(const Trabalho& trabalho, Fonte* fonte);

// The picture as the bytes of a PNG file; nothing and `erro` set when libpng failed.
std::optional<std::string> CodificarPng(const Imagem& imagem, std::string& erro);

// Writes the picture of `trabalho`; false and `erro` set when the file cannot be written.
bool EscreverPng(const Trabalho& trabalho, const std::filesystem::path& arquivo, Fonte* fonte,
                 std::string& erro);

}  // namespace kelmora::preview
