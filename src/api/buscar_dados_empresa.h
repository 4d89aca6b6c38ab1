#pragma once

#include <string>
#include <string_view>

#include "api/contexto_do_servico.h"
#include "store/record_set.h"

// The company header (labels and RMDEmpresa, which the delivery receipt prints) and the
// product groups with their printers (RMDGrupo, listed by the printer test).
namespace kelmora::api {

// Appends the company's row to RMDEmpresa. `primeiraConfiguracao`: the database was created in
// this run, so the operator is told the company is configured. A refused login shows the
// validation message and the settings view. Throws when no usable answer came back.
void BuscarDadosEmpresa(const ContextoDoServico& ctx, store::RecordSet& rmdEmpresa,
                        bool primeiraConfiguracao);

// Refills RMDGrupo. Throws when no usable answer came back.
void BuscarDadosGrupo(const ContextoDoServico& ctx, store::RecordSet& rmdGrupo);

// The tax number in the mask 99.999.999/9999-99: the characters fill the fourteen places in
// order, unfilled places become blanks, characters past the fourteenth stay at the end.
std::string MascaraCnpj(std::string_view valor);

}  // namespace kelmora::api
