#pragma once

#include "api/contexto_do_servico.h"
#include "api/etapas_do_ciclo.h"
#include "api/json_value.h"
#include "api/leitura_da_lista.h"
#include "store/record_set.h"
#include "store/record_sets.h"

// The comanda download of every tick: the open comandas with their items and add-ons into
// RMDComanda, RMDComandaProduto and RMDComandaSubProdutos, then the store merge and the print
// cycle.
namespace kelmora::api {

// Returns false when a failure stopped it (the caller switches polling back on); a missing
// connection and an error answer are reported and count as handled.
bool BuscarDadosComanda(const ContextoDoServico& ctx, store::RecordSets& sets,
                        EtapasDoCiclo& etapas);

// One comanda object, whose code is `codigo`, as a row of RMDComanda.
void LerComanda(const JsonValue& comanda, int codigo, store::RecordSet& rmdComanda);

// The items and add-ons of one comanda; a comanda whose items cannot be read is logged and
// skipped, keeping the rows read so far.
void BuscaDadosComandaProduto(LeituraDaLista& leitura, const JsonValue& comanda, int codigoComanda,
                              int numero, store::RecordSet& produtos,
                              store::RecordSet& subProdutos);

}  // namespace kelmora::api
