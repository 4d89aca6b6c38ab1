#pragma once

#include <optional>
#include <string>

#include "dispatch/configuracao.h"
#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/data_protection.h"
#include "store/banco_local.h"
#include "store/record_set.h"

// The settings row of APIINTEGRACAO and the live settings: loading the row, checking the
// login fields, and writing the row (update first, insert when nothing was updated). The
// password is stored protected by the machine's data protection.
namespace kelmora::app {

class ModeloDeConfiguracao {
 public:
  ModeloDeConfiguracao(store::BancoLocal& banco, const platform::DataProtection& protecao,
                       platform::ActivityLog& log, const platform::Clock& relogio);

  // The first row of "select * from APIINTEGRACAO", or nothing when there is none.
  std::optional<store::RecordSet> LerLinha();

  // Puts the row's values into `configuracao` as the settings view loads them: any grouping
  // but "G" is by printer, any order choice but "AGUARDANDO" is "accepted only", a model name
  // that is not exactly one of the four leaves the model as it was.
  void Carregar(const store::RecordSet& linha, dispatch::Configuracao& configuracao) const;

  // The message of the first empty login field (blanks count as empty), or nothing.
  static std::optional<std::string> Validar(const dispatch::Configuracao& configuracao);

  // Writes the row from `configuracao` in one transaction. On an error it rolls back, logs
  // "Except : " and the error's text, and returns false.
  bool InserirAlterar(const dispatch::Configuracao& configuracao);

 private:
  store::BancoLocal& banco_;
  const platform::DataProtection& protecao_;
  platform::ActivityLog& log_;
  const platform::Clock& relogio_;
};

}  // namespace kelmora::app
