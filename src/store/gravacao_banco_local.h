#pragma once

#include <optional>
#include <string_view>

#include "platform/activity_log.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/regional_formats.h"
#include "store/banco_local.h"
#include "store/record_set.h"
#include "store/record_sets.h"

// The merges of a download into the local tables: comandas (GravarBancoLocal) and orders
// (GravarPedidosBancoLocal). Each runs in one transaction on the main connection: for every
// downloaded row an UPDATE of one column probes for the stored row, " SELECT changes() as
// alterado; " tells whether it found one, and the full UPDATE or the INSERT follows (a stored
// header only gets its observation refreshed). No statement writes IMPRESSO, so what the
// print cycles marked as printed stays printed however often the service sends it again.
//
// Any failure rolls the whole download back, reports it on the console and in the activity
// log, and returns normally: the print cycle then works on what was stored before. The step
// names of the log lines are the ones support technicians search for, spelling included
// ("GravarVancoLocal", "GravarBancolocal", "GravarPedidoBancoLocal").
//
// Each statement is prepared once per merge and reused for every row; values come from the
// record set field of the parameter's name, bound by the field's type: integers, reals and
// texts as they are (null as 0, 0.0 or empty text), flags as 1/0, date-times as database text
// ("2024-03-05 14:07:09"), a null date-time as NULL.
namespace kelmora::store {

class GravacaoBancoLocal {
 public:
  GravacaoBancoLocal(BancoLocal& banco, platform::Console& console, platform::ActivityLog& log,
                     const platform::Clock& relogio, platform::RegionalFormats formatos = {});

  // RMDComanda -> COMANDA, RMDComandaProduto -> COMANDAPRODUTO,
  // RMDComandaSubProdutos -> COMANDASUBPRODUTO. Each returns the error that rolled the merge
  // back, if one did.
  std::optional<std::string> GravarBancoLocal(const RecordSet& rmdComanda,
                                              const RecordSet& rmdComandaProduto,
                                              const RecordSet& rmdComandaSubProdutos);
  std::optional<std::string> GravarBancoLocal(const RecordSets& sets) {
    return GravarBancoLocal(sets.RMDComanda, sets.RMDComandaProduto, sets.RMDComandaSubProdutos);
  }

  // RMDPedidos -> PEDIDO, RMDPedidosProdutos -> PEDIDOPRODUTO,
  // RMDPedidosSubProdutos -> PEDIDOSUBPRODUTO.
  std::optional<std::string> GravarPedidosBancoLocal(const RecordSet& rmdPedidos,
                                                     const RecordSet& rmdPedidosProdutos,
                                                     const RecordSet& rmdPedidosSubProdutos);
  std::optional<std::string> GravarPedidosBancoLocal(const RecordSets& sets) {
    return GravarPedidosBancoLocal(sets.RMDPedidos, sets.RMDPedidosProdutos,
                                   sets.RMDPedidosSubProdutos);
  }

 private:
  // The statements of one table's merge: the probe, the full update (none for headers, which
  // only get their observation refreshed by the probe) and the insert.
  struct ComandosDaTabela {
    std::string_view sonda;
    std::optional<std::string_view> atualizacao;
    std::string_view insercao;
  };
  // What tells the comanda merge and the order merge apart: the status line, the step names
  // of the screen and activity log lines, and the statements of the three tables.
  struct TipoDeGravacao {
    const char* status;
    const char* passoInicio;     // the screen line at the start
    const char* passoLogInicio;  // the activity log's "Inicio"
    const char* passoFim;        // the activity log's "Fim" and the screen line of an error
    const char* passoErro;       // the activity log's "Except : "
    ComandosDaTabela cabecalhos;
    ComandosDaTabela itens;
    ComandosDaTabela adicionais;
  };

  std::optional<std::string> Gravar(const TipoDeGravacao& tipo, const RecordSet& cabecalhos,
                                    const RecordSet& itens, const RecordSet& adicionais);
  void LinhaDeTela(std::string_view texto);

  BancoLocal& banco_;
  platform::Console& console_;
  platform::ActivityLog& log_;
  const platform::Clock& relogio_;
  platform::RegionalFormats formatos_;
};

}  // namespace kelmora::store
