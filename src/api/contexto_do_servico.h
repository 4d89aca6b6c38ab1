#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "api/credenciais_do_servico.h"
#include "api/http_request.h"
#include "api/kelmora_request.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/internet_state.h"
#include "platform/regional_formats.h"

// What the conversations with the service use of the main window: the service base address
// chosen at start, the stored credentials, the clock and formats, the activity log, the
// console and the internet state. Made once by the engine; every operation makes its own
// service client from it.
namespace kelmora::api {

struct ContextoDoServico {
  std::string enderecoAPI;
  HttpConfiguracao http;
  const platform::CodePageConverter& paginas;
  CredenciaisDoServico& credenciais;
  const platform::Clock& relogio;
  platform::RegionalFormats formatos;
  platform::ActivityLog& log;
  platform::Console& console;
  const platform::InternetState& internet;

  std::unique_ptr<TKelmoraRequest> NovoCliente() const;
  // An activity log line of the main window ("FPrincipalCI").
  void Log(std::string_view passo, std::string_view mensagem) const;
  // An on-screen log line: the date-time, " : " and `texto`.
  void LinhaDeTela(std::string_view texto) const;
};

// The texts of the connection alert.
inline constexpr const char* kAlertaDeConexao = "Alerta de Conexão KelmoraPDV";
// "Atenção!", the advice, each followed by CR LF.
std::string TextoSemConexao();
// The advice followed by "Mensagem original : " and the service's message.
std::string TextoDeErroDeConexao(std::string_view mensagem);
// The status line while a download gets no answer from the service.
inline constexpr const char* kStatusSemServico = "Sem resposta do serviço KelmoraPDV";

// A group printer given as an address ("192.168.0.50") becomes a network port on 9100; paths
// that already begin with "TCP:" (exactly so), and those without a ".", stay as they are.
std::string AplicarRegraDoCaminho(std::string caminho);

}  // namespace kelmora::api
