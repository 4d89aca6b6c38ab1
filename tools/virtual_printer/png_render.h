#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "job.h"

// The picture of a printed job: an 80 mm roll (576 dots, 48 columns of the normal font), the
// text in a monospaced font with its styles, the QR codes drawn module by module (libqrencode)
// and the cuts, written as a grayscale PNG (libpng).
namespace kelmora::tools {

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

// Writes the picture of `trabalho`; false and `erro` set when the file cannot be written.
bool EscreverPng(const Trabalho& trabalho, const std::filesystem::path& arquivo, Fonte* fonte,
                 std::string& erro);

}  // namespace kelmora::tools
