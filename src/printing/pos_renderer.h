#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/code_pages.h"
#include "printing/pos_printer_class.h"
#include "printing/printer_log.h"
#include "printing/tag_processor.h"

// The rendering half of the ticket printer driver: turns a tagged ticket text in the ANSI code
// page into the byte stream of the selected printer protocol. It owns the driver state that
// rendering reads and changes (font flags, alignment, Inicializada, QR settings) and the
// command set of the current model.
namespace kelmora::printing {

class PosRenderer final : private TagTranslator {
 public:
  // `paginas` must outlive the renderer; `log` may be null (no printer log).
  explicit PosRenderer(const platform::CodePageConverter& paginas, PrinterLog* log = nullptr);

  // Selects the command set for `modelo`. Selecting the current model changes nothing and
  // writes nothing; otherwise "SetModelo(<name>)" goes to the printer log and a new set with
  // its defaults replaces the old one. Returns whether the model changed.
  bool SetModelo(TPosPrinterModelo modelo);
  TPosPrinterModelo Modelo() const { return modelo_; }

  TPosPrinterClass& Comandos() { return *comandos_; }
  const TPosPrinterClass& Comandos() const { return *comandos_; }
  TPosPrinterEstado& Estado() { return estado_; }
  const TPosPrinterEstado& Estado() const { return estado_; }
  TTagProcessor& TagProcessor() { return tags_; }
  void SetPrinterLog(PrinterLog* log) { log_ = log; }

  // Columns of the current font: the normal count, or that count divided by the condensed or
  // the expanded ratio when one of those is on.
  int ColunasFonte() const;

  // The bytes to send for `texto`: code page conversion, line ends to the protocol's line
  // feed, optionally one more line feed, and the tags decoded.
  std::string Renderizar(std::string_view texto, bool pulaLinha, bool decodificarTags,
                         bool codificarPagina);

  // `texto` with every tag decoded (no code page conversion).
  std::string DecodificarTagsFormatacao(std::string_view texto);

 private:
  void CopiarTexto(std::string_view texto, std::string& saida) override;
  void TraduzirTag(Tag tag, std::string& saida) override;
  void TraduzirTagBloco(Tag tag, std::string_view conteudo, std::string& saida) override;

  void TraduzirTagSimples(Tag tag, std::string& saida);
  void TraduzirBloco(Tag tag, std::string_view conteudo, std::string& saida);
  void AtualizarEstado(Tag tag);
  std::string AjustarColunas(Tag tag, std::string_view conteudo) const;
  void DefinirTabela(bool codificarPagina);

  const platform::CodePageConverter& paginas_;
  PrinterLog* log_;
  TPosPrinterEstado estado_;
  TPosPrinterModelo modelo_ = TPosPrinterModelo::ppTexto;
  std::unique_ptr<TPosPrinterClass> comandos_;
  TTagProcessor tags_;

  // Set per rendering: the byte table into the printer's code page (null: bytes unchanged)
  // and whether the text goes to UTF-8 instead.
  const platform::CodePageConverter::TabelaDeBytes* tabela_ = nullptr;
  bool paraUtf8_ = false;
};

// The code page a driver setting stands for; none for pcNone.
std::optional<platform::CodePage> PaginaDoDriver(TPaginaDeCodigo pagina);

}  // namespace kelmora::printing
