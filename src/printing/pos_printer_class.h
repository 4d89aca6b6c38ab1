#pragma once

#include <bitset>
#include <memory>
#include <string>
#include <string_view>

#include "printing/pos_comandos.h"
#include "printing/pos_printer_types.h"
#include "printing/registro_de_tags.h"

// A command set: the fixed command bytes of one printer protocol and the builders that make
// one command from the driver's settings. This class is the base of every set and, as the
// model ppTexto, a set with no commands at all. Nothing here does input or output.
namespace kelmora::printing {

class TPosPrinterClass {
 public:
  // `driver` is the back reference whose settings (code page, spacing, QR, feed lines, font
  // state) the builders read; it must outlive the set.
  explicit TPosPrinterClass(TPosPrinterEstado& driver);
  virtual ~TPosPrinterClass() = default;
  TPosPrinterClass(const TPosPrinterClass&) = delete;
  TPosPrinterClass& operator=(const TPosPrinterClass&) = delete;

  // "Texto", "EscPosEpson", "EscBematech", "EscDaruma", "EscElgin": written to the printer log.
  const std::string& ModeloStr() const { return modeloStr_; }
  const TPosComandos& Cmd() const { return cmd_; }
  double RazaoCondensado() const { return razaoCondensado_; }
  double RazaoExpandido() const { return razaoExpandido_; }
  void SetRazaoCondensado(double razao) { razaoCondensado_ = razao; }
  bool TagSuportada(Tag tag) const { return !naoSuportadas_.test(static_cast<std::size_t>(tag)); }

  virtual std::string ComandoCodBarras(TTipoCodigoBarras tipo, std::string_view codigo);
  virtual std::string ComandoQrCode(std::string_view dados);
  // Whether the model's command carries the content as it is: its length field holds the
  // size, and no byte of it is the command's terminator. Content that does not fit is never
  // sent (a length field would wrap and the printer would read the rest as commands); the
  // renderer prints a line saying so instead. A set without the command takes anything.
  virtual bool CabeNoQrCode(std::string_view dados) const;
  virtual bool CabeNoCodBarras(std::string_view codigo) const;
  virtual std::string ComandoEspacoEntreLinhas(int espacos);
  virtual std::string ComandoPaginaCodigo(TPaginaDeCodigo pagina);
  virtual std::string ComandoGaveta(int gaveta);
  virtual std::string ComandoInicializa();
  virtual std::string ComandoPuloLinhas(int linhas);
  virtual std::string ComandoFonte(TFonteFlag flag, bool ligar);
  virtual std::string ComandoConfiguraModoPagina();
  virtual std::string ComandoPosicionaModoPagina(int esquerda, int topo);
  virtual std::string ComandoLogo();

 protected:
  void MarcarNaoSuportada(Tag tag) { naoSuportadas_.set(static_cast<std::size_t>(tag)); }

  TPosPrinterEstado& driver_;
  TPosComandos cmd_;
  std::string modeloStr_ = "Texto";
  double razaoCondensado_ = 1.0;
  double razaoExpandido_ = 1.0;

 private:
  std::bitset<kQuantidadeDeTags> naoSuportadas_;
};

// A new command set for `modelo`, with its default table, ratios and unsupported tags.
std::unique_ptr<TPosPrinterClass> CriarComandos(TPosPrinterModelo modelo,
                                                TPosPrinterEstado& driver);

// Little-endian 16-bit count, the pL pH of the printer commands.
std::string DoisBytes(std::size_t valor);
std::string Byte(int valor);

}  // namespace kelmora::printing
