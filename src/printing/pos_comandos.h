#pragma once

#include <string>

// The fixed command bytes of one printer protocol. An empty field means the printer has no
// such command: using it sends nothing.
namespace kelmora::printing {

struct TPosComandos {
  std::string Beep;
  std::string AlinhadoCentro;
  std::string AlinhadoDireita;
  std::string AlinhadoEsquerda;
  std::string CorteParcial;
  std::string DesligaAlturaDupla;
  std::string DesligaInvertido;
  std::string DesligaModoPagina;
  std::string EspacoEntreLinhasPadrao;
  std::string ImprimePagina;
  std::string LigaAlturaDupla;
  std::string LigaInvertido;
  std::string FonteNormal;
  std::string LigaCondensado;
  std::string CorteTotal;
  std::string EspacoEntreLinhas;
  std::string LigaExpandido;
  std::string DesligaCondensado;
  std::string DesligaExpandido;
  std::string DesligaItalico;
  std::string DesligaNegrito;
  std::string DesligaSublinhado;
  std::string FonteA;
  std::string FonteB;
  std::string LigaItalico;
  std::string LigaModoPagina;
  std::string LigaNegrito;
  std::string LigaSublinhado;
  std::string PuloDeLinha = "\x0A";
  std::string PuloDePagina = "\x0C";
  std::string Zera;
};

}  // namespace kelmora::printing
