#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The printer driver's shared vocabulary: printer models, font flags, code pages, alignment,
// cut types and the QR, bar-code, logo, drawer and page-mode settings that the command
// builders read.
namespace kelmora::printing {

// Printer model. The numbers are part of the interface: the dispatch passes them as numbers.
enum class TPosPrinterModelo : int {
  ppTexto = 0,
  ppEscPosEpson = 1,
  ppEscBematech = 2,
  ppEscDaruma = 3,
  ppEscVox = 4,  // the Elgin command set
};

// "ppEscPosEpson" and so on, as the printer log names them.
std::string_view NomeDoModelo(TPosPrinterModelo modelo);
// The printer's make as the settings and the product groups name the model, for what the
// operator reads: "Epson", "Bematech", "Daruma", "Elgin" ("Texto" for plain text). A Sweda
// receipt printer speaks the Epson set, and reads "Epson".
std::string_view NomeComercialDoModelo(TPosPrinterModelo modelo);
// The model for a number 0..4, or false.
bool ModeloDoNumero(int numero, TPosPrinterModelo& modelo);
// The model of a command set named by its model string ("EscPosEpson", "EscBematech",
// "EscDaruma", "EscElgin", any letter case) or its number (1 to 4); false for anything else.
bool ModeloDoTexto(std::string_view texto, TPosPrinterModelo& modelo);

// Font flags, as bits of a 16-bit word.
enum class TFonteFlag : int {
  ftNormal = 0,
  ftCondensado = 1,
  ftExpandido = 2,
  ftNegrito = 3,
  ftSublinhado = 4,
  ftInvertido = 5,
  ftItalico = 6,
  ftFonteB = 7,
  ftAlturaDupla = 8,
};

class TFonteStatus {
 public:
  constexpr TFonteStatus() = default;
  constexpr explicit TFonteStatus(uint16_t bits) : bits_(bits) {}
  constexpr bool Tem(TFonteFlag f) const { return (bits_ & Bit(f)) != 0; }
  constexpr void Incluir(TFonteFlag f) { bits_ = static_cast<uint16_t>(bits_ | Bit(f)); }
  constexpr void Excluir(TFonteFlag f) { bits_ = static_cast<uint16_t>(bits_ & ~Bit(f)); }
  constexpr void Definir(TFonteFlag f, bool ligado) { ligado ? Incluir(f) : Excluir(f); }
  constexpr uint16_t Bits() const { return bits_; }
  constexpr bool operator==(const TFonteStatus&) const = default;

  static constexpr uint16_t Bit(TFonteFlag f) {
    return static_cast<uint16_t>(1u << static_cast<unsigned>(f));
  }

 private:
  uint16_t bits_ = Bit(TFonteFlag::ftNormal);
};

enum class TPaginaDeCodigo { pcNone, pc437, pc850, pc852, pc860, pcUTF8, pc1252 };

enum class TAlinhamento { alEsquerda, alCentro, alDireita };

enum class TTipoCorte { ctParcial, ctTotal };

// QR settings; out-of-range values are clamped when they are stored.
class TConfigQRCode {
 public:
  int Tipo() const { return tipo_; }
  int LarguraModulo() const { return larguraModulo_; }
  int ErrorLevel() const { return errorLevel_; }
  // Any value above 1 stores 2, any other value 1.
  void SetTipo(int valor) { tipo_ = valor > 1 ? 2 : 1; }
  void SetLarguraModulo(int valor) { larguraModulo_ = valor < 1 ? 1 : (valor > 16 ? 16 : valor); }
  void SetErrorLevel(int valor) { errorLevel_ = valor < 0 ? 0 : (valor > 3 ? 3 : valor); }

 private:
  int tipo_ = 2;
  int larguraModulo_ = 4;
  int errorLevel_ = 0;
};

// Bar-code settings ("<barra_mostrar>", "<barra_largura>", "<barra_altura>").
struct TConfigBarras {
  bool MostrarCodigo = true;
  int LarguraLinha = 0;  // 0: the printer's default
  int Altura = 0;        // 0: the printer's default
};

// Stored-logo settings ("<logo_kc1>" and the like); the ticket form ignores logos.
struct TConfigLogo {
  bool IgnorarLogo = false;
  int KeyCode1 = 32;
  int KeyCode2 = 32;
  int FatorX = 1;
  int FatorY = 1;
};

// Page-mode area ("<mp_esquerda>" and the like), in printer dots.
struct TConfigModoPagina {
  int Direcao = 0;
  int Esquerda = 0;
  int Topo = 0;
  int Largura = 0;
  int Altura = 0;
  int EspacoEntreLinhas = 0;
};

// Cash-drawer pulse: drawer 0 or 1, on and off times in units of 2 ms.
struct TConfigGaveta {
  int TempoON = 50;
  int TempoOFF = 200;
};

// Bar-code kinds, one per bar-code tag.
enum class TTipoCodigoBarras {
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
  code128c
};

// The driver settings and state that command builders and rendering read and change.
struct TPosPrinterEstado {
  TFonteStatus FonteStatus;
  int ColunasFonteNormal = 48;
  TPaginaDeCodigo PaginaDeCodigo = TPaginaDeCodigo::pc850;
  int EspacoEntreLinhas = 0;
  int LinhasEntreCupons = 0;
  TConfigQRCode ConfigQRCode;
  TConfigBarras ConfigBarras;
  TConfigLogo ConfigLogo;
  TConfigModoPagina ConfigModoPagina;
  TConfigGaveta ConfigGaveta;
  TAlinhamento TipoAlinhamento = TAlinhamento::alEsquerda;
  bool Inicializada = false;
  bool CortaPapel = true;
  TTipoCorte TipoCorte = TTipoCorte::ctTotal;
};

}  // namespace kelmora::printing
