/*
 * Turns the rows of RMDPedido into a print job, and the job's outcome into log lines and alerts.
 * PrepararTicket reads the shared record set and leaves a TicketPreparado that no longer needs it;
 * Trabalho packs that into a callable, and RelatarImpressao records what came of it. ImprimirAgora
 * runs these last two steps in a row on the calling thread. The helpers that walk RMDPedido move
 * its cursor and put it back on the first row, so a caller's own position in the set is lost.
 */
#include "dispatch/local_impressao.h"

#include <algorithm>
#include <vector>

#include "dispatch/alertas_de_impressao.h"
#include "platform/activity_log.h"
#include "platform/texto_de_data_hora.h"
#include "printing/impressao_pedido.h"

namespace kelmora::dispatch {

namespace {

using store::RecordSet;

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// The ticket's lines as the layout reads them from RMDPedido.
printing::DadosImpressaoPedido DadosDoTicket(RecordSet& pedido, std::string_view tipo) {
  printing::DadosImpressaoPedido dados;
  dados.Tipo = std::string(tipo);
  pedido.Primeiro();
  // Number, note and delivery time come from the first row alone, so all rows must belong to one
  // ticket. The cursor does not move here, and the loop below starts with this same row.
  if (!pedido.Fim()) {
    dados.Numero = pedido.Inteiro("Numero");
    dados.OBSERVACAOCOMANDA = pedido.Texto("OBSERVACAOCOMANDA");
    // No date, or the zero date-time an older store may hold for it: no delivery line.
    if (pedido.DataHora("DataEntrega") != platform::kDataHoraZero) {
      dados.DataEntrega = pedido.DataHora("DataEntrega");
    }
  }
  for (; !pedido.Fim(); pedido.Proximo()) {
    dados.Linhas.push_back(
        printing::LinhaImpressaoPedido{pedido.Texto("TIPO"), pedido.Real("Quantidade"),
                                       pedido.Texto("NomeProduto"), pedido.Texto("Observacao")});
  }
  pedido.Primeiro();
  return dados;
}

// The product groups of the ticket's item lines, in their order: "3 Bebidas, 4 Sucos".
std::string GruposDoTicket(RecordSet& pedido) {
  std::string grupos;
  std::vector<std::string> vistos;
  for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
    if (pedido.Texto("TIPO") == "A") continue;
    std::string grupo = pedido.Texto("CodigoProdutoGrupo") + " " + pedido.Texto("Nome");
    // The search keeps the order of first appearance, which a sorted set would lose: groups 4, 3,
    // 4 give "4 Sucos, 3 Bebidas".
    if (std::find(vistos.begin(), vistos.end(), grupo) != vistos.end()) continue;
    grupos += (grupos.empty() ? "" : ", ") + grupo;
    vistos.push_back(std::move(grupo));
  }
  pedido.Primeiro();
  return grupos;
}

// The spooler's name for a ticket's documents: its kind, number and item codes, so that every
// try of the same ticket has the same name ("KelmoraPDV Comanda 7 (11,13)").
std::string DocumentoDoTicket(RecordSet& pedido, std::string_view tipo) {
  std::string itens;
  for (pedido.Primeiro(); !pedido.Fim(); pedido.Proximo()) {
    if (pedido.Texto("TIPO") == "A") continue;
    // The codes follow the current row order, so the name stays the same between tries only while
    // the rows are sorted the same way.
    itens += (itens.empty() ? "" : ",") + pedido.Texto("CodigoComandaProduto");
  }
  pedido.Primeiro();
  // Being at the end right after Primeiro means the set has no rows; the number is then left empty
  // instead of being read from a missing row.
  const std::string numero = pedido.Fim() ? std::string() : pedido.Texto("Numero");
  return std::string("KelmoraPDV ") + (tipo == "P" ? "Pedido " : "Comanda ") + numero + " (" +
         itens + ")";
}

// The comparison is exact: "epson" or "Epson " with a trailing space gives no model, and
// PrepararTicket then raises its alert.
std::optional<printing::EntradaDoPedido> EntradaDoModelo(std::string_view modelo) {
  if (modelo == "Epson") return printing::EntradaDoPedido::Epson;
  if (modelo == "Bematech") return printing::EntradaDoPedido::Bematech;
  if (modelo == "Daruma") return printing::EntradaDoPedido::Daruma;
  if (modelo == "Elgin") return printing::EntradaDoPedido::Elgin;
  return std::nullopt;
}

}  // namespace

// The job captures copies and not `this`, so it may outlive the TicketPreparado. `modelo` is
// dereferenced while the job is being built, so it must hold a value before this is called;
// ImprimirAgora checks that first.
FilasDeImpressao::Trabalho TicketPreparado::Trabalho(const printing::AmbienteDoFormulario& ambiente,
                                                     std::string nomeDoDocumento) const {
  return [ambiente, porta = porta, nomeDoDocumento = std::move(nomeDoDocumento), linhas = linhas,
          modelo = *modelo]() {
    // The form is created inside the job, so its result fields belong to this one run.
    printing::TfImpressaoPedidos formulario(ambiente);
    formulario.AtribuirPortaImpressora(porta);
    formulario.AtribuirDocumento(nomeDoDocumento);
    formulario.ImprimirLinhas(linhas, modelo, false, false);
    ResultadoDoTrabalho resultado;
    resultado.situacao = formulario.vSaiuImpressao ? ResultadoDoTrabalho::Situacao::Impresso
                                                   : ResultadoDoTrabalho::Situacao::Falhou;
    resultado.erro = formulario.vMensageRetornoErro;
    resultado.status = formulario.vMensageRetornoLerStatus;
    resultado.falhaDeConexao = formulario.vFalhaDeConexao;
    return resultado;
  };
}

TicketPreparado PrepararTicket(const ContextoDeImpressao& ctx, std::string_view modelo,
                               std::string_view caminho, std::string_view tipo, bool reimpressao) {
  ctx.Log("LocalImpressao", "Iniciando Impressao");
  RecordSet& pedido = ctx.sets.RMDPedido;
  pedido.Primeiro();
  TicketPreparado preparado;
  // The ticket is named before the model is checked, because the alert for an unknown model needs
  // its number. The printer name comes from the rows, while the port used for printing is the
  // `caminho` argument.
  preparado.ticket.numero = pedido.Fim() ? std::string() : pedido.Texto("Numero");
  preparado.ticket.impressora = pedido.Fim() ? std::string() : pedido.Texto("Caminho");
  preparado.ticket.modelo = pedido.Fim() ? std::string() : pedido.Texto("Modelo");
  const auto entrada = EntradaDoModelo(modelo);
  if (!entrada) {
    // No printer of the program speaks it: the ticket would wait at every cycle in silence.
    const std::string falta = Aparado(modelo).empty()
                                  ? std::string("modelo da impressora do grupo vazio")
                                  : "modelo de impressora desconhecido \"" + std::string(modelo) +
                                        "\" (os modelos são Epson, Bematech, Daruma e Elgin)";
    api::AlertarItensSemRota(ctx.servico, tipo == "P" ? "Pedido" : "Comanda",
                             preparado.ticket.numero, GruposDoTicket(pedido), caminho, modelo,
                             falta);
    // The reason travels in the ticket and `modelo` stays empty, which is how ImprimirAgora knows
    // there is nothing to run but something to log.
    preparado.ticket.erro = falta;
    return preparado;
  }
  const std::filesystem::path arquivo = printing::MontaImpressaoPedido(
      ctx.formulario, DadosDoTicket(pedido, tipo), ctx.servico.formatos);
  preparado.porta = std::string(caminho);
  preparado.modelo = printing::ModeloDaEntrada(*entrada);
  // The laid-out file is read back at once, so the job depends on these lines and not on what
  // later happens to the file.
  preparado.linhas = printing::LerLinhasDoArquivo(arquivo);
  if (!reimpressao) preparado.documento = DocumentoDoTicket(pedido, tipo);
  return preparado;
}

void RelatarImpressao(const ContextoDeImpressao& ctx, api::TicketDaImpressora ticket,
                      const ResultadoDoTrabalho& resultado) {
  using Situacao = ResultadoDoTrabalho::Situacao;
  ticket.erro = resultado.erro;
  ticket.status = resultado.status;
  // Only this copy gets the reworded error. With the error "X", a ticket that was not tried is
  // logged with the longer sentence ending in "X", while the alert below receives plain "X", the
  // same fault as the ticket that failed before it.
  api::TicketDaImpressora registrado = ticket;
  switch (resultado.situacao) {
    case Situacao::Impresso:
    case Situacao::Falhou:
      break;
    case Situacao::NaoTentado:
      registrado.erro = "não tentado neste ciclo, a impressora falhou antes: " + resultado.erro;
      break;
    case Situacao::Cancelado:
      registrado.erro = "não impresso: a impressão parou antes deste ticket";
      break;
  }
  api::RegistrarImpressao(ctx.servico, registrado);
  if (resultado.Impresso()) {
    ctx.servico.console.TicketImpresso(ctx.servico.relogio.Agora(), ticket.impressora);
  }
  const bool motivo = !Aparado(ticket.erro).empty() || !Aparado(ticket.status).empty();
  // Only Falhou and NaoTentado with a non-blank error or status go further; the flag passed to
  // Anotar tells the two apart.
  if (resultado.Impresso() || resultado.situacao == Situacao::Cancelado || !motivo) return;
  ctx.memoria.alertas.Anotar(ticket, resultado.situacao == Situacao::Falhou,
                             ctx.servico.relogio.Agora());
}

bool ImprimirAgora(const ContextoDeImpressao& ctx, const TicketPreparado& preparado) {
  if (!preparado.modelo) {
    // Nothing to print it with: its own alert said why.
    if (!preparado.nenhum) api::RegistrarImpressao(ctx.servico, preparado.ticket);
    return false;
  }
  // The trailing parentheses run the job here and now, so the outcome is known before it is
  // reported.
  const ResultadoDoTrabalho resultado = preparado.Trabalho(ctx.formulario, preparado.documento)();
  RelatarImpressao(ctx, preparado.ticket, resultado);
  // This comes after the report, so a failure just noted is already among the alerts when it runs.
  FimDoLote(ctx);
  return resultado.Impresso();
}

bool LocalImpressao(const ContextoDeImpressao& ctx, std::string_view modelo,
                    std::string_view caminho, std::string_view tipo) {
  return ImprimirAgora(ctx, PrepararTicket(ctx, modelo, caminho, tipo, true));
}

}  // namespace kelmora::dispatch
