#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "dispatch/contexto_de_impressao.h"

// The printer test: a plain page of "TESTE DE IMPRESSAO" lines printed through the same print
// job as the tickets, on the receipt printer or on a product group's printer, so a page that
// comes out shows that port, model and printer work together. The outcome is shown to the
// operator in a message box, and returned.
namespace kelmora::dispatch {

inline constexpr const char* kArquivoTesteImpressao = "TesteImpressao.txt";
inline constexpr const char* kTituloTesteImpressao = "Teste de Impressão";

// The port text of a printer of the system's spooler: "RAW:" and its name; a network printer
// ("\\SERVIDOR\EPSON") is named without its server ("RAW:EPSON").
std::string CaminhoImpressoraSelecionada(std::string_view nome);

// Rewrites the test page file in the temp folder (made when missing): two empty lines, five
// lines "TESTE DE IMPRESSAO", two empty lines. No tags, so the page has no cut and the printer
// is initialised first. Returns the file's path.
std::filesystem::path GravarArquivoTeste(const platform::DataRoot& raiz);

struct ResultadoTeste {
  bool impresso = false;  // the page went out
  std::string mensagem;   // the message box's text; empty when the test file could not be written
};

// The test page on printer `porta` with the receipt printer model of the settings (Bematech,
// Epson, Elgin, Sweda; nothing is printed without one), or with `modelo` when the operator has
// one selected on screen that is not saved yet.
ResultadoTeste ImprimirTeste(const ContextoDeImpressao& ctx, std::string_view porta);
ResultadoTeste ImprimirTeste(const ContextoDeImpressao& ctx, std::string_view porta,
                             std::string_view modelo);
// The test page on the printer of the current row of RMDGrupo, with the group's model (the
// same four names, compared exactly; nothing is printed for any other). Nothing happens when
// RMDGrupo is empty.
ResultadoTeste ImprimirTesteGrupo(const ContextoDeImpressao& ctx);

}  // namespace kelmora::dispatch
