#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/code_pages.h"

// The text helpers the kitchen ticket and the delivery receipt are laid out with. Layout texts
// are UTF-8 inside the program and reach the printer one byte per character (the work files are
// written in the ANSI code page), so every length, position and cut here counts characters, not
// bytes: "Descrição" is 9 columns on paper.
namespace kelmora::printing {

// The number of characters of a UTF-8 text.
std::size_t Comprimento(std::string_view texto);
// Up to `quantidade` characters starting at character `inicio` (0-based); empty past the end.
std::string_view Trecho(std::string_view texto, std::size_t inicio, std::size_t quantidade);

// Trims the text and puts the same number of blanks on each side: largura div 2 minus the
// text's length div 2, none when that is not positive. Width 24 centres the kitchen lines,
// width 47 the receipt lines.
std::string Centralizar(std::string_view texto, int largura);

// When the text has at most `largura` characters, adds largura - length + 1 blanks on the left
// (lado 'E') or on the right (lado 'D'), so the result is one character wider than `largura`;
// a longer text, or any other side, leaves the text unchanged.
std::string CompletarTexto(char lado, std::string_view texto, int largura);

// n - 1 blanks in front of the text (none when n is 1 or less).
std::string AlinharDireita(std::string_view texto, int n);

// Every byte `de` replaced by `para` (both ASCII).
std::string TrocarCaractere(std::string_view texto, char de, char para);

// The text in 7-bit US-ASCII with best fit: accented Latin letters become their plain letters,
// anything else without a plain equivalent becomes "?".
std::string ParaAscii(std::string_view texto, const platform::CodePageConverter& paginas);

// Upper case for ASCII and the accented Latin letters of Portuguese ("cartão" -> "CARTÃO").
std::string Maiusculas(std::string_view texto);

// Numbers as the layouts print them: rounded half away from zero at the last decimal shown,
// after reading the value to 15 significant digits (so 1.005 prints 1,01 as the operator
// expects, not 1,00 as its binary value would), no thousands separator.
//
//   FormatarDecimal     "0.00"      45.9 -> 45,90
//   FormatarMoeda       "R$ 0.00"   45.9 -> R$ 45,90, -5 -> -R$ 5,00
//   FormatarQuantidade  the whole number when there is no fractional part (2 -> 2), else
//                       "0.00" (1.25 -> 1,25)
std::string FormatarDecimal(double valor, char separadorDecimal);
std::string FormatarMoeda(double valor, char separadorDecimal);
std::string FormatarQuantidade(double quantidade, char separadorDecimal);

}  // namespace kelmora::printing
