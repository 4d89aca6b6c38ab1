#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "harness/virtual_printer_process.h"
#include "platform/activity_log.h"
#include "platform/spooler.h"
#include "printing/f_impressao_pedidos.h"
#include "render_fixture.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// A short kitchen ticket as the layout writes it (ANSI, CR LF); not the example ticket, since
// print_job_test spells out this text as the virtual printer shows it.
inline const std::string kTicketCozinha =
    "</zera><e><n>       --COMANDA--       </n></e>\r\n"
    "<e><n>      Comanda : 007      </n></e>\r\n"
    "<e><n> 2 Coca-Cola</n></e>\r\n"
    "        + Acrescimo Borda recheada\r\n"
    "\r\n"
    "</corte_parcial>\r\n";

// A fresh data root with the ticket file in its temp folder, and ticket forms that print from
// it as the controller does.
class PrintJobFixture : public ::testing::Test {
 protected:
  PrintJobFixture()
      : raiz_(dir_.Raiz()),
        log_(platform::FileActivityLog::Variante::FormularioImpressao, raiz_, relogio_,
             platform::RegionalFormats(), Paginas(), "ControleImpressaoKelmoraPDV"),
        spooler_(platform::CriarSpoolerDoSistema()) {
    std::filesystem::create_directories(raiz_.Temp());
    arquivo_ = raiz_.Temp() / "ImpressaoPedido.txt";
    std::ofstream(arquivo_, std::ios::binary) << kTicketCozinha;
  }

  std::unique_ptr<printing::TfImpressaoPedidos> Formulario() {
    return std::make_unique<printing::TfImpressaoPedidos>(
        printing::AmbienteDoFormulario{raiz_, relogio_, Paginas(), log_, spooler_.get()});
  }

  struct Resultado {
    bool saiu;
    std::string erro;
    std::string status;
    std::chrono::milliseconds duracao;
  };
  // One job, as the dispatch runs it: CorteParcial true, Zerar and Centraliza false.
  Resultado Imprimir(const std::string& porta, printing::TPosPrinterModelo modelo) {
    auto formulario = Formulario();
    formulario->AtribuirPortaImpressora(porta);
    const auto inicio = std::chrono::steady_clock::now();
    formulario->ImprimirArquivo(arquivo_, modelo, true, false, false);
    const auto duracao = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - inicio);
    return {formulario->vSaiuImpressao, formulario->vMensageRetornoErro,
            formulario->vMensageRetornoLerStatus, duracao};
  }

  // What the job renders for the ticket on `modelo`.
  std::string Renderizado(printing::TPosPrinterModelo modelo) {
    printing::PosRenderer renderer = RendererDoFormulario(modelo);
    const std::string texto = printing::TextoDoTrabalho(kTicketCozinha, modelo, renderer.Estado());
    return renderer.Renderizar(texto, false, true, true);
  }

  std::string LogImpressora() { return LerTudo(raiz_.Temp() / "logImpressora.txt"); }

  TempDir dir_;
  ManualClock relogio_;
  platform::DataRoot raiz_;
  platform::FileActivityLog log_;
  std::unique_ptr<platform::Spooler> spooler_;
  std::filesystem::path arquivo_;
};

inline const char* const kMensagemStatus =
    "Erro na leitura da Impressora/Porta de comunicação. Verifique!";

}  // namespace kelmora::testing
