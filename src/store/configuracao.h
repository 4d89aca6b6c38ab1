#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/data_protection.h"
#include "store/banco_local.h"
#include "store/record_set.h"

// The shop's settings, in one place: the live values the print cycles and the downloads read
// at the moment they need them, the rules every front end checks before a save (the settings
// view and `configurar` alike), and the single row of APIINTEGRACAO that carries them between
// runs (update first, insert when nothing was updated; the password stored protected by the
// machine's data protection).
namespace kelmora::store {

// The receipt printer models the settings offer, as stored.
inline constexpr std::array<std::string_view, 4> kModelosDoRecibo = {"Bematech", "Epson", "Elgin",
                                                                     "Sweda"};
inline constexpr int kTempoConsultaMinimo = 30;
inline constexpr int kTempoConsultaMaximo = 150;

// The settings a save checks, for messages that name the field.
enum class CampoDaConfiguracao {
  Usuario,
  Senha,
  Email,
  TempoConsulta,
  Modelo,
  Via,
  PulaLinhaRodape,
};

struct ProblemaDeConfiguracao {
  CampoDaConfiguracao campo;
  std::string mensagem;
};

struct Configuracao {
  std::string Usuario;
  std::string Senha;  // plain in memory; stored protected
  std::string Email;
  // "Imprimir os produtos agrupados por": Grupo (true) or Impressora (false).
  bool AgruparPorGrupo = true;
  // Seconds between two polls, 30 to 150.
  int TempoConsulta = kTempoConsultaMinimo;
  // The receipt printer's model, one of kModelosDoRecibo, or empty when none is chosen.
  std::string Modelo;
  // The receipt printer's port text ("RAW:Caixa", "TCP:192.168.0.60:9100", "COM4").
  std::string Impressora;
  // Receipt copies; 0 prints no receipt.
  int Via = 0;
  int PulaLinhaRodape = 0;
  std::string MensagemRodape = "Obrigado e volte sempre!";
  // "Buscar somente aceitos" (true) or "Aceitar automaticamente todos os pedidos." (false).
  bool SomenteAceitos = true;
  // The hidden companion of the acceptance choice; follows it on every choice.
  bool AceitarPedido = false;
  // Deployment setting: the host of the web map service of the receipt's directions QR code.
  std::string HostMapas = "www.google.com";

  bool AceitarAutomaticamente() const { return !SomenteAceitos && AceitarPedido; }
  // The acceptance choice with its hidden companion, as the radio pair sets them.
  void EscolherSituacaoPedido(bool somenteAceitos) {
    SomenteAceitos = somenteAceitos;
    AceitarPedido = !somenteAceitos;
  }

  // The first empty login field (blanks count as empty), with the settings view's message.
  std::optional<ProblemaDeConfiguracao> ValidarLogin() const;
  // The first value outside what the settings allow: the polling interval, the model, the
  // copies and the footer lines.
  std::optional<ProblemaDeConfiguracao> ValidarValores() const;
};

// What a setting accepts, as the end of a message that names the field ("--via aceita ...",
// "Vias aceita ..."): "aceita de 30 a 150 segundos.".
std::string RegraDoCampo(CampoDaConfiguracao campo);

// The stored forms of the two choices: IMPRESSAO "G"/"I" and SITUACAO_PEDIDO
// "ACEITO"/"AGUARDANDO"; nothing for any other text.
std::optional<bool> AgrupamentoPorGrupo(std::string_view impressao);
std::optional<bool> SomenteAceitosDaSituacao(std::string_view situacao);
inline constexpr const char* kRegraDoAgrupamento = "aceita G (Grupo) ou I (Impressora).";
inline constexpr const char* kRegraDaSituacao = "aceita ACEITO ou AGUARDANDO.";

// The settings row of APIINTEGRACAO on the main connection.
class ConfiguracaoNoBanco {
 public:
  ConfiguracaoNoBanco(BancoLocal& banco, const platform::DataProtection& protecao,
                      platform::ActivityLog& log, const platform::Clock& relogio);

  // The first row of "select * from APIINTEGRACAO", or nothing when there is none.
  std::optional<RecordSet> LerLinha();

  // Puts the row's values into `configuracao` as the settings view loads them: any grouping
  // but "G" is by printer, any order choice but "AGUARDANDO" is "accepted only", a model name
  // that is not exactly one of the four leaves the model as it was.
  void Carregar(const RecordSet& linha, Configuracao& configuracao) const;

  // Writes the row from `configuracao` in one transaction. When the user, the password or the
  // e-mail differ from the stored ones (or there was no row), the same transaction deletes the
  // stored communication codes (APIINTEGRACAOUSUARIO), so the next request logs in with the
  // new login. On an error it rolls back, logs "Except : " and the error's text under
  // "InserirAlterar", and returns false.
  bool InserirAlterar(const Configuracao& configuracao);

 private:
  // Whether `configuracao`'s login differs from the stored row's (true when there is none).
  bool LoginMudou(const Configuracao& configuracao);

  BancoLocal& banco_;
  const platform::DataProtection& protecao_;
  platform::ActivityLog& log_;
  const platform::Clock& relogio_;
};

}  // namespace kelmora::store
