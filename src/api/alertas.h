#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "api/contexto_do_servico.h"
#include "platform/console.h"
#include "platform/local_date_time.h"

// Every alert the controller raises is written here: the callers say what happened, and this
// writes the alert's title and text and, where the alert comes with them, its activity log and
// on-screen log lines. Each alert carries a key that tells which alerts are one fault going on
// (the same printer failing the same way, the same refusal from the service): a window keeps one
// pop-up per key and shows the latest text in it.
//
// It sits with the service's conversations because they are the lowest layer that raises an
// alert; the print dispatch and the engine raise theirs here too.
namespace kelmora::api {

inline constexpr const char* kAlertaDeImpressao = "Alerta Impressão KelmoraPDV";
inline constexpr const char* kAlertaDoRecibo = "Alerta Impressão Recibo KelmoraPDV";
inline constexpr const char* kAlertaDoBanco = "Alerta Banco de Dados KelmoraPDV";

// No internet connection when a conversation with the service was due.
void AlertarSemInternet(const ContextoDoServico& ctx);
// The service did not answer, refused or answered with an error: `mensagem` says what and
// where.
void AlertarErroDoServico(const ContextoDoServico& ctx, std::string_view mensagem);
// A list from the service (`caminho`) held elements without a valid code; `recusados` says
// which and why. They are neither printed nor confirmed.
void AlertarCodigosRecusados(const ContextoDoServico& ctx, std::string_view caminho,
                             const std::vector<std::string>& recusados);
// Printed items whose report to the service failed (`passo` is the report's step); sent again
// later.
void AlertarRelatoNaoConfirmado(const ContextoDoServico& ctx, std::string_view passo,
                                std::string_view motivo);

// One kitchen ticket or delivery receipt, as the print alerts and the activity log name it.
struct TicketDaImpressora {
  bool recibo = false;     // a delivery receipt (else a kitchen ticket)
  std::string numero;      // the comanda number or the order code
  std::string impressora;  // the printer's port text
  std::string modelo;      // the model's name, as the service or the settings give it
  std::string erro;        // what stopped it (empty when it printed)
  std::string status;      // the printer's status complaint
};

// The ticket's outcome in the activity log and the on-screen log, one line per ticket:
// "Comanda : 7 Verificar Impressora : TCP:... Modelo : Epson Erro : ... Status : ..." (a
// receipt: "Recibo Pedido : 500 Verificar Impressora LOCAL : ...").
void RegistrarImpressao(const ContextoDoServico& ctx, const TicketDaImpressora& ticket);
// The alert for the tickets of one printer that did not print: `primeiro` is the first one
// that failed, `aguardando` how many of that printer's tickets wait for the next try, and
// `ultimaTentativa` when the printer was last tried.
void AlertarImpressaoNaoFeita(const ContextoDoServico& ctx, const TicketDaImpressora& primeiro,
                              int aguardando, const platform::LocalDateTime& ultimaTentativa);
// The key of a print failure: the kind of ticket, the printer and the fault (the error and
// status texts without their numbers, which change from one try to the next).
std::string ChaveDaFalha(const TicketDaImpressora& ticket);

// Items that no printer can take: the comanda or order (`entidade` "Comanda" or "Pedido", and
// its `numero`), their product `grupos`, the printer path and model they have, and what is
// missing or unknown (`falta`). They wait until the group is mended in KelmoraPDV.
void AlertarItensSemRota(const ContextoDoServico& ctx, std::string_view entidade,
                         std::string_view numero, std::string_view grupos, std::string_view caminho,
                         std::string_view modelo, std::string_view falta);
// The settings lack what a delivery receipt needs (`falta` says what).
void AlertarReciboSemImpressora(const ContextoDoServico& ctx, std::string_view impressora,
                                std::string_view modelo, std::string_view falta);
// The local database: it refuses writes, or was damaged and replaced; `texto` says what and
// what follows.
void AlertarBancoDeDados(platform::Console& console, std::string_view texto);

}  // namespace kelmora::api
