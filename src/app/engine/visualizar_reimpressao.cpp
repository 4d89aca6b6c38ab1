/*
 * Builds a second printing context around the engine's own database, record sets and
 * configuration, with a local console, activity log, port capture, temp folder and print memory in
 * place of the engine's, and runs the ordinary reprint or receipt code on it. Ticket bytes gather
 * in the capture object and alerts in the local console, and both go into the result once the job
 * has returned. The record sets are shared with the engine, so the job reads the row the operator
 * has selected. A std::exception becomes the result's error text, so callers check `erro` instead
 * of catching.
 */
#include "app/engine/visualizar_reimpressao.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/engine/estado_do_controlador.h"
#include "dispatch/reimprimir.h"
#include "platform/texto_do_erro.h"

namespace kelmora::app {

namespace {

constexpr const char* kPasso = "Visualizar Reimpressao";
constexpr const char* kPastaDaVisualizacao = "visualizacao";

// Keeps the alerts; shows nothing.
class ConsoleDaVisualizacao final : public platform::Console {
 public:
  std::vector<std::string> alertas;

  void AtualizarStatus(std::string_view) override {}
  void AdicionarLinhaLog(std::string_view) override {}
  void MostrarAlerta(const platform::Alerta& alerta) override {
    alertas.push_back(alerta.titulo + "\r\n" + alerta.texto);
  }
  void MostrarMensagem(std::string_view, std::string_view) override {}
  void AtualizarEmpresa(std::string_view, std::string_view, std::string_view) override {}
  void MostrarConfiguracoes() override {}
};

// Takes the job's own log lines; a failed preview is still logged, because that line goes through
// `estado` and not through this object.
class LogDescartado final : public platform::ActivityLog {
 public:
  void RegistrarLog(std::string_view, std::string_view, std::string_view) noexcept override {}
};

}  // namespace

VisualizacaoDaReimpressao VisualizarReimpressao(EstadoDoControlador& estado,
                                                const dispatch::TipoDeTicket& tipo, bool recibo) {
  VisualizacaoDaReimpressao visualizacao;
  const char* oQue = recibo ? "do recibo" : "da reimpressão";
  try {
    const dispatch::ContextoDeImpressao& real = estado.Impressao();
    const api::ContextoDoServico& s = real.servico;
    ConsoleDaVisualizacao console;
    LogDescartado log;
    const api::ContextoDoServico servico{s.enderecoAPI, s.http, s.paginas, s.credenciais, s.relogio,
                                         s.formatos,    log,    console,   s.internet};
    // Stays empty when RMDPedidoImpressao has no current row. It is declared before `captura`,
    // whose callback holds a reference to it, and so outlives it.
    std::string legendaDoRecibo;
    if (recibo) {
      const store::RecordSet& pedidos = estado.sets.RMDPedidoImpressao;
      if (!pedidos.Vazio() && !pedidos.Fim()) {
        legendaDoRecibo = "Recibo do pedido " + pedidos.Texto("CodigoPedido");
      }
    }
    // Each ticket is named as its job begins, from the line that heads it in RMDPedido.
    const printing::CapturaDePortas captura([&]() -> std::string {
      if (recibo) return legendaDoRecibo;
      const store::RecordSet& pedido = estado.sets.RMDPedido;
      if (pedido.Vazio() || pedido.Fim()) return tipo.entidade;
      std::string legenda = std::string(tipo.entidade) + " " + pedido.Texto("Numero");
      if (tipo.umTicketPorItem) legenda += ": " + pedido.Texto("NomeProduto");
      return legenda;
    });
    const printing::AmbienteDoFormulario& f = real.formulario;
    // The preview's work files and printer log stay apart from the real jobs'.
    const std::filesystem::path temp = f.raiz.Temp() / kPastaDaVisualizacao;
    std::error_code erroDaPasta;
    std::filesystem::create_directories(temp, erroDaPasta);
    // A folder that already exists is not an error here, so a second preview passes; a real
    // failure joins the other errors in the catch below.
    if (erroDaPasta) {
      throw std::runtime_error("pasta " + temp.string() + ": " +
                               platform::TextoDoErro(erroDaPasta));
    }
    // The receipt's acceptance bookkeeping and the other memories stay the engine's own.
    dispatch::MemoriaDaImpressao memoria;
    const dispatch::ContextoDeImpressao ctx{
        real.banco,
        real.sets,
        servico,
        real.configuracao,
        printing::AmbienteDoFormulario{platform::DataRoot(f.raiz.Raiz(), temp), f.relogio,
                                       f.paginas, log, f.spooler, &captura, f.logImpressora},
        memoria};
    if (recibo) {
      dispatch::ReimprimirRecibo(ctx);
    } else {
      dispatch::Reimprimir(ctx, tipo);
    }
    visualizacao.tickets = captura.Trabalhos();
    visualizacao.avisos = std::move(console.alertas);
  } catch (const std::exception& e) {
    // Tickets captured before the failure are dropped, and the alerts were not yet moved, so a
    // result with an error carries neither.
    visualizacao.tickets.clear();
    std::string historico = recibo ? std::string("pedido") : std::string(tipo.entidade);
    // An entity "Comanda" becomes "comanda" and reads "histórico de comandas" in the message. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : historico)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    visualizacao.erro = std::string("Não foi possível montar a visualização ") + oQue +
                        " (histórico de " + historico + "s): " + e.what();
    estado.RegistrarLog(kPasso, "Except : " + visualizacao.erro);
  }
  return visualizacao;
}

}  // namespace kelmora::app
