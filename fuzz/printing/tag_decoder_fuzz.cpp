// Any bytes as a ticket text: rendering must neither crash nor throw, for every command set,
// and plain text without "<" must come through with only its line ends changed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/code_pages.h"
#include "printing/pos_renderer.h"

namespace {

const kelmora::platform::CodePageConverter& Paginas() {
  static const kelmora::platform::CodePageConverter paginas;
  return paginas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
  if (tamanho == 0) return 0;
  using kelmora::printing::TPosPrinterModelo;
  const auto modelo = static_cast<TPosPrinterModelo>(dados[0] % 5);
  const std::string texto(reinterpret_cast<const char*>(dados + 1), tamanho - 1);

  kelmora::printing::PosRenderer renderer(Paginas());
  renderer.SetModelo(modelo);
  renderer.Estado().LinhasEntreCupons = dados[0] % 7;
  const std::string bytes = renderer.Renderizar(texto, (dados[0] & 0x80) != 0, true, true);
  (void)bytes;

  // Without tags only line ends change: CR LF and lone CRs become LF.
  if (texto.find('<') == std::string::npos) {
    kelmora::printing::PosRenderer simples(Paginas());
    const std::string saida = simples.Renderizar(texto, false, true, false);
    std::size_t quebras = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
      if (texto[i] == '\n' && i > 0 && texto[i - 1] == '\r') continue;
      if (texto[i] == '\r' || texto[i] == '\n') ++quebras;
    }
    std::size_t naoQuebras = 0;
    for (const char c : texto)
      naoQuebras += (c != '\r' && c != '\n');
    if (saida.size() != naoQuebras + quebras) __builtin_trap();
  }
  return 0;
}
