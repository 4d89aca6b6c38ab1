#pragma once

#include <string>

#include "app/engine/estado_do_controlador.h"
#include "store/configuracao.h"

// The settings: saving new ones ("Confirmar" on the settings view, `configurar` on the command
// line) and what a save puts into effect. The values and their rules are store::Configuracao.
namespace kelmora::app {

class Configurador {
 public:
  explicit Configurador(EstadoDoControlador& estado) : estado_(estado) {}

  const store::Configuracao& Atuais() const { return estado_.configuracao; }

  struct ResultadoDaGravacao {
    bool salvo = false;
    std::string mensagem;  // the validation message, when one stopped the save
    // With the row written: whether the login and the company fetch succeeded, and if not,
    // why (the service's message, or the failure to reach it), naming the service's address.
    bool empresaBuscada = false;
    std::string falhaDoServico;
    // With the row written: a setting the saved ones leave missing (receipt copies asked for
    // with no receipt printer or model), as the operator is told it; empty when none.
    std::string aviso;
  };
  // Checks the login fields (the first empty one stops the save with its message in a message
  // box "Aviso do Sistema"), then writes the settings row (a changed user, password or e-mail
  // discards the stored communication codes, so the fetch logs in anew), puts the settings into
  // effect (polling interval, polling on), fetches the company with the new login and writes
  // the footer into it. `salvo` tells whether the row was written.
  ResultadoDaGravacao Salvar(const store::Configuracao& nova);

 private:
  EstadoDoControlador& estado_;
};

}  // namespace kelmora::app
