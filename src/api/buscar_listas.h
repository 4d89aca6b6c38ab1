#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "api/capturar_valor_json.h"
#include "api/contexto_do_servico.h"
#include "api/etapas_do_ciclo.h"
#include "api/json_value.h"
#include "api/leitura_da_lista.h"
#include "api/lista_obrigatoria.h"
#include "store/record_set.h"
#include "store/record_sets.h"

// The downloads of every tick, comandas and orders through one code path: ask the service for
// the kind's lists, read every element into the kind's working record sets, and hand each list
// to the store merge and the print cycle. What tells the two apart is a TipoDeDownload.
namespace kelmora::api {

struct TipoDeDownload {
  // The step name of every log line, and the texts of the status line and the activity log.
  const char* passo;
  const char* logSemInternet;
  const char* statusBuscando;
  const char* logIniciando;
  const char* statusProcessando;
  const char* logTermino;
  // Whether each answer goes to the activity log whole ("RetornoJson : ").
  bool registrarRetorno;
  // Where the download's end is logged: once the last list was read, before its merge (so a
  // list that did not arrive ends the download without it), or after every list was handled.
  bool terminoAntesDaGravacao;
  // The answer's list member and the record sets it fills: the entities first, then their
  // items and add-ons. `membroCodigo` is the member with each entity's code; an entity
  // without a valid one is skipped, as `ignorado` says ("comanda ignorada").
  const char* membroLista;
  const char* membroCodigo;
  const char* ignorado;
  std::vector<store::RecordSet store::RecordSets::*> conjuntos;
  // What follows each list that arrived: the store merge (when the list was not empty), the
  // print cycle, the items without a printer, and the items printed here that the service
  // still lists.
  void (EtapasDoCiclo::*gravar)();
  void (EtapasDoCiclo::*imprimir)();
  void (EtapasDoCiclo::*registrarSemImpressora)();
  void (EtapasDoCiclo::*reconfirmar)();
};

// Reads one element of the list into the record sets: an object whose code (`codigo`) was
// read already.
using LeitorDeElemento =
    std::function<void(LeituraDaLista&, const JsonValue&, int codigo, store::RecordSets&)>;

// Asks for each of `caminhos` in turn. No internet connection: reported (screen line, log,
// connection alert) and nothing else happens. An answer without the list member: reported
// with the service's message, and the next path is asked. The record sets are emptied when
// the first list arrives, so a download that got none leaves them as they were; with two
// lists they hold both at the end. An element that is not an object, or whose code cannot
// name a row, is skipped (LeituraDaLista) and the others are read. Returns false when a failure
// stopped it (it is logged; the caller switches polling back on).
bool BuscarListas(const ContextoDoServico& ctx, const TipoDeDownload& tipo,
                  const std::vector<const char*>& caminhos, store::RecordSets& sets,
                  EtapasDoCiclo& etapas, const LeitorDeElemento& lerElemento);

// The item list of one comanda or order: the step and label of its log lines, its member, the
// member with each item's code and those with each add-on's codes.
struct ListaDeItens {
  const char* passo;                          // "BuscaDadosComandaProduto"
  const char* rotulo;                         // "ListaComandaProdutos"
  const char* membro;                         // "ListaComandaProduto"
  const char* membroCodigo;                   // "CodigoComandaProduto"
  std::vector<const char*> codigosAdicional;  // {"CodigoComandaProduto"}
};

// Appends the items of `objeto` (the entity `dono` names: "da comanda 12") to `produtos` (one
// row each, filled by `lerItem` with the item's code) and the add-ons of each item
// ("ListaSubProduto") to `subProdutos` (filled by `lerAdicional`, which sees the item's row as
// it stands). An item or add-on that is not an object, or whose code cannot name a row, is
// skipped with its log line. A list that cannot be read (missing, mistyped) stops this entity's
// items with a log line: rows already read stay, and the download goes on with the next entity.
void LerItens(LeituraDaLista& leitura, const ListaDeItens& lista, const JsonValue& objeto,
              std::string_view dono, store::RecordSet& produtos, store::RecordSet& subProdutos,
              const std::function<void(const JsonValue&, int codigo, store::RecordSet&)>& lerItem,
              const std::function<void(const JsonValue&, const store::RecordSet&,
                                       store::RecordSet&)>& lerAdicional);

// A date-time read from the service, or null when it is missing or unreadable (the readers'
// zero date-time): what the store keeps as NULL and the tickets print as nothing.
void DefinirDataHoraOuNulo(store::RecordSet& rs, std::string_view campo,
                           const platform::LocalDateTime& valor);

}  // namespace kelmora::api
