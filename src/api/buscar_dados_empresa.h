#pragma once

#include <string>
#include <string_view>

#include "api/contexto_do_servico.h"
#include "store/record_set.h"

// The company header (labels and RMDEmpresa, which the delivery receipt prints) and the
// product groups with their printers (RMDGrupo, listed by the printer test).
namespace kelmora::api {

// What a company fetch came to when the service's answer could be read.
struct ResultadoDaEmpresa {
  enum class Situacao {
    Adicionada,     // the company's row was appended
    SemConexao,     // the internet state says offline: nothing was asked
    LoginRecusado,  // the service refused the stored login
    ErroDoServico,  // the service answered with an error message instead of the company
  };
  Situacao situacao = Situacao::Adicionada;
  // The service's message for a refused login or an error; empty otherwise.
  std::string mensagem;

  bool Adicionada() const { return situacao == Situacao::Adicionada; }
};

// Appends the company's row to RMDEmpresa. `primeiraConfiguracao`: the database was created in
// this run, so the operator is told the company is configured. Every failure is reported here:
// offline and error answers raise the connection alert, a refused login shows the validation
// message and the settings view. Throws when no usable answer came back (the text names what
// failed: the service's address on a connection failure).
ResultadoDaEmpresa BuscarDadosEmpresa(const ContextoDoServico& ctx, store::RecordSet& rmdEmpresa,
                                      bool primeiraConfiguracao);

// Refills RMDGrupo. Throws when no usable answer came back.
void BuscarDadosGrupo(const ContextoDoServico& ctx, store::RecordSet& rmdGrupo);

// The tax number in the mask 99.999.999/9999-99: the characters fill the fourteen places in
// order, unfilled places become blanks, characters past the fourteenth stay at the end.
std::string MascaraCnpj(std::string_view valor);

}  // namespace kelmora::api
