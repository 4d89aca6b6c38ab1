#pragma once

#include <string>
#include <string_view>

#include "collecting_printer_log.h"
#include "platform/code_pages.h"
#include "printing/pos_renderer.h"
#include "printing/texto_do_trabalho.h"

namespace kelmora::testing {

inline const platform::CodePageConverter& Paginas() {
  static const platform::CodePageConverter paginas;
  return paginas;
}

// A renderer with the ticket form's settings (42 columns, three feed lines before a cut).
inline printing::PosRenderer RendererDoFormulario(printing::TPosPrinterModelo modelo,
                                                  printing::PrinterLog* log = nullptr) {
  printing::PosRenderer renderer(Paginas(), log);
  renderer.SetModelo(modelo);
  printing::ConfigurarDriverDoFormulario(renderer.Estado());
  return renderer;
}

// What a job renders for `texto` (ANSI): code page, line ends and tags.
inline std::string Renderizar(printing::TPosPrinterModelo modelo, std::string_view texto) {
  printing::PosRenderer renderer = RendererDoFormulario(modelo);
  return renderer.Renderizar(texto, false, true, true);
}

}  // namespace kelmora::testing
