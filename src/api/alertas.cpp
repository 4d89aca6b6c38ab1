/*
 * Builds the Portuguese text of each alert and hands it to the console, in some cases with a
 * matching line for the activity log and the screen. Nothing is kept between calls: whether two
 * alerts are one fault is told by the key sent with them. The general helper makes that key from
 * title and text, so any change in the wording gives another alert. Print failures carry a count
 * and a time in their text, so they go round the helper and use a key made from the printer and
 * the fault.
 */
#include "api/alertas.h"

#include "platform/activity_log.h"

namespace kelmora::api {

namespace {

// An alert that is its own fault: the same title and text are the same alert.
void Alertar(platform::Console& console, std::string_view titulo, std::string texto) {
  // The key copies the text, so it has to be built before the text is moved into the alert.
  std::string chave = std::string(titulo) + "\n" + texto;
  console.MostrarAlerta({std::move(chave), std::string(titulo), std::move(texto)});
}

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// "Comanda : 7", "Recibo Pedido : 500".
std::string Identificacao(const TicketDaImpressora& t) {
  return (t.recibo ? "Recibo Pedido : " : "Comanda : ") + t.numero;
}

// "Impressora : ", or "Impressora LOCAL : " for the receipt printer of the settings.
const char* RotuloDaImpressora(const TicketDaImpressora& t) {
  return t.recibo ? "Impressora LOCAL : " : "Impressora : ";
}

// A text with every run of digits as one "#": a byte count or an address that changes from one
// try to the next does not make another fault of it.
std::string SemNumeros(std::string_view texto) {
  std::string saida;
  // Tells whether the previous character was a digit, so a run gives its "#" once: "sent 99 of
  // 4096" and "sent 120 of 4096" both become "sent # of #". Bytes of accented letters fall outside
  // '0' to '9' and pass through unchanged.
  bool numero = false;
  for (const char c : texto) {
    const bool digito = c >= '0' && c <= '9';
    if (digito && !numero) saida += '#';
    if (!digito) saida += c;
    numero = digito;
  }
  return saida;
}

}  // namespace

void AlertarSemInternet(const ContextoDoServico& ctx) {
  Alertar(ctx.console, kAlertaDeConexao, TextoSemConexao());
}

void AlertarErroDoServico(const ContextoDoServico& ctx, std::string_view mensagem) {
  Alertar(ctx.console, kAlertaDeConexao, TextoDeErroDeConexao(mensagem));
}

void AlertarCodigosRecusados(const ContextoDoServico& ctx, std::string_view caminho,
                             const std::vector<std::string>& recusados) {
  // The refused elements become part of the key, so the same list refused again is the same alert
  // and a different list is a new one. An empty list is not filtered out here: the alert would
  // show the heading alone.
  std::string texto = "Atenção!\r\nO KelmoraPDV enviou em " + std::string(caminho) +
                      " dados sem um código válido; não serão impressos nem confirmados:";
  for (const std::string& recusado : recusados)
    texto += "\r\n" + recusado;
  Alertar(ctx.console, kAlertaDeConexao, std::move(texto));
}

void AlertarRelatoNaoConfirmado(const ContextoDoServico& ctx, std::string_view passo,
                                std::string_view motivo) {
  // Goes out under the connection title, with step and reason in the text and so in the key. The
  // text promises another try, but nothing here starts one; that is up to the caller.
  AlertarErroDoServico(ctx, std::string(passo) + " : itens impressos não confirmados, " +
                                std::string(motivo) + ". O aviso será enviado de novo.");
}

void RegistrarImpressao(const ContextoDoServico& ctx, const TicketDaImpressora& ticket) {
  // The labels stay when there is nothing to say, so a ticket that printed ends in "Erro : " and
  // "Status : " with no text after them.
  const std::string resumo = Identificacao(ticket) + " Verificar " + RotuloDaImpressora(ticket) +
                             ticket.impressora + " Modelo : " + ticket.modelo +
                             " Erro : " + ticket.erro + " Status : " + Aparado(ticket.status);
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
}

void AlertarImpressaoNaoFeita(const ContextoDoServico& ctx, const TicketDaImpressora& primeiro,
                              int aguardando, const platform::LocalDateTime& ultimaTentativa) {
  std::string texto = Identificacao(primeiro) + "\r\n" + RotuloDaImpressora(primeiro) +
                      primeiro.impressora + "\r\nModelo : " + primeiro.modelo +
                      "\r\nErro : " + Aparado(primeiro.erro) +
                      "\r\nStatus : " + Aparado(primeiro.status) +
                      "\r\nTickets aguardando: " + std::to_string(aguardando) +
                      "\r\nÚltima tentativa: " + ctx.formatos.DataCurta(ultimaTentativa) + " " +
                      ctx.formatos.HoraLonga(ultimaTentativa);
  const char* titulo = primeiro.recibo ? kAlertaDoRecibo : kAlertaDeImpressao;
  // Alertar would not do here: the waiting count and the time of the last try change the text, and
  // each try would then count as a new fault.
  ctx.console.MostrarAlerta({ChaveDaFalha(primeiro), titulo, std::move(texto)});
}

std::string ChaveDaFalha(const TicketDaImpressora& ticket) {
  // The printer's text keeps its digits, since they can be all that tells two printers apart; only
  // error and status are masked. The ticket's number and the model are left out, so two comandas
  // stopped by the same fault on one printer share a key. Trimming keeps stray blanks at the ends
  // from splitting a fault in two.
  return std::string(ticket.recibo ? kAlertaDoRecibo : kAlertaDeImpressao) + "\n" +
         ticket.impressora + "\n" + SemNumeros(Aparado(ticket.erro)) + "\n" +
         SemNumeros(Aparado(ticket.status));
}

void AlertarItensSemRota(const ContextoDoServico& ctx, std::string_view entidade,
                         std::string_view numero, std::string_view grupos, std::string_view caminho,
                         std::string_view modelo, std::string_view falta) {
  // The parts are built once and joined twice: with line breaks for the alert, with spaces for the
  // one-line log entry.
  const std::string quem = std::string(entidade) + " : " + std::string(numero);
  const std::string grupo = "Grupo : " + std::string(grupos);
  const std::string impressora = "Impressora : " + std::string(caminho);
  const std::string modeloDoGrupo = "Modelo : " + std::string(modelo);
  const std::string erro = "Erro : " + std::string(falta);
  // The comanda or order number is in the text and so in the key: two comandas that lack the same
  // route give two alerts, while the same one found again repeats its own.
  Alertar(ctx.console, kAlertaDeImpressao,
          quem + "\r\n" + grupo + "\r\n" + impressora + "\r\n" + modeloDoGrupo + "\r\n" + erro +
              "\r\nOs itens ficam pendentes até o grupo ser corrigido no KelmoraPDV.");
  const std::string resumo =
      quem + " " + grupo + " " + impressora + " " + modeloDoGrupo + " " + erro;
  ctx.Log("LocalImpressao", resumo);
  ctx.LinhaDeTela(resumo);
}

void AlertarReciboSemImpressora(const ContextoDoServico& ctx, std::string_view impressora,
                                std::string_view modelo, std::string_view falta) {
  // No order is named, so all receipts held up by the same missing setting repeat one alert.
  // Unlike the item alert above, this one writes to the activity log but not to the screen log.
  Alertar(ctx.console, kAlertaDoRecibo,
          "Impressora LOCAL : " + std::string(impressora) + "\r\nModelo : " + std::string(modelo) +
              "\r\nErro : " + std::string(falta));
  ctx.Log("LocalImpressao", "Recibo : " + std::string(falta));
}

void AlertarBancoDeDados(platform::Console& console, std::string_view texto) {
  // Needs only a console, so it can be raised without a service context; it writes no log line,
  // which is left to the caller.
  Alertar(console, kAlertaDoBanco, std::string(texto));
}

}  // namespace kelmora::api
