#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "api/contexto_do_servico.h"
#include "dispatch/contexto_de_impressao.h"
#include "dispatch/tipo_de_ticket.h"
#include "platform/code_pages.h"
#include "store/banco_local.h"
#include "store/configuracao.h"
#include "store/record_sets.h"
#include "support/captured_activity_log.h"
#include "support/captured_console.h"
#include "support/credenciais_em_memoria.h"
#include "support/fixed_internet.h"
#include "support/impressoras_em_memoria.h"
#include "support/servico_em_memoria.h"
#include "support/temp_dir.h"

namespace kelmora::testing {

// A shop for the print dispatch alone: a real store in a fresh data root, the service and the
// printers in memory, the settings of a test (receipts on LPT3, model Elgin). Stored comandas
// and orders are written straight into the tables, with the columns the dispatch reads.
class LojaEmMemoria {
 public:
  LojaEmMemoria()
      : raiz(dir.Raiz()),
        banco(raiz, log),
        servicoCtx{ServicoEmMemoria::kEndereco, Http(servico), paginas, credenciais, relogio,
                   platform::RegionalFormats{}, log,           console, internet},
        ctx{banco,
            sets,
            servicoCtx,
            configuracao,
            printing::AmbienteDoFormulario{raiz, relogio, paginas, logFormulario, nullptr,
                                           &impressoras},
            memoria} {
    banco.ConectarBanco();
    std::filesystem::create_directories(raiz.Temp());
    configuracao.AgruparPorGrupo = false;
    configuracao.Impressora = "LPT3";
    configuracao.Modelo = "Elgin";
  }

  // An item of comanda (number 100 + code) or order `entidade`, on printer `porta` ("" for
  // none) of model `modelo`, in product group `grupo`.
  void Item(const dispatch::TipoDeTicket& tipo, int entidade, int codigo, const std::string& nome,
            const std::string& porta, int grupo = 1, const std::string& modelo = "Epson") {
    const std::string valores = std::to_string(codigo) + ", '" + nome + "', 1, " +
                                std::to_string(grupo) + ", '" + porta + "', '" +
                                (porta.empty() ? "" : modelo) + "')";
    if (&tipo == &dispatch::kTicketComanda) {
      Sql("INSERT INTO COMANDA (CODIGOCOMANDA, NUMERO, OBSERVACAO) SELECT " +
          std::to_string(entidade) + ", " + std::to_string(100 + entidade) +
          ", 'mesa' WHERE NOT EXISTS (SELECT 1 FROM COMANDA WHERE CODIGOCOMANDA=" +
          std::to_string(entidade) + ")");
      Sql("INSERT INTO COMANDAPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, NOMEPRODUTO, "
          "QUANTIDADE, CODIGOPRODUTOGRUPO, CAMINHO, MODELO) VALUES (" +
          std::to_string(entidade) + ", " + std::to_string(100 + entidade) + ", " + valores);
    } else {
      Sql("INSERT INTO PEDIDO (CODIGOPEDIDO, NOME) SELECT " + std::to_string(entidade) +
          ", 'Ana' WHERE NOT EXISTS (SELECT 1 FROM PEDIDO WHERE CODIGOPEDIDO=" +
          std::to_string(entidade) + ")");
      Sql("INSERT INTO PEDIDOPRODUTO (CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, NOME, QUANTIDADE, "
          "CODIGOPRODUTOGRUPO, CAMINHO, MODELO) VALUES (" +
          std::to_string(entidade) + ", " + valores);
    }
  }

  // An add-on `codigo` of item `item` of entity `entidade`.
  void Adicional(const dispatch::TipoDeTicket& tipo, int entidade, int item, int codigo,
                 const std::string& nome) {
    if (&tipo == &dispatch::kTicketComanda) {
      Sql("INSERT INTO COMANDASUBPRODUTO (CODIGOCOMANDA, NUMERO, CODIGOCOMANDAPRODUTO, "
          "CODIGOCOMANDASUBPRODUTO, NOME, QUANTIDADE) VALUES (" +
          std::to_string(entidade) + ", " + std::to_string(100 + entidade) + ", " +
          std::to_string(item) + ", " + std::to_string(codigo) + ", '" + nome + "', 1)");
    } else {
      Sql("INSERT INTO PEDIDOSUBPRODUTO (CODIGOPEDIDO, CODIGOPEDIDOPRODUTO, "
          "CODIGOPEDIDOSUBPRODUTO, NOME, QUANTIDADE) VALUES (" +
          std::to_string(entidade) + ", " + std::to_string(codigo) + ", " + std::to_string(item) +
          ", '" + nome + "', 1)");
    }
  }

  void Sql(const std::string& comando) { banco.Preparar(comando).Executar(); }

  // The codes of the kind's stored items marked printed, in code order.
  std::vector<int> Impressos(const dispatch::TipoDeTicket& tipo) {
    const std::string coluna =
        &tipo == &dispatch::kTicketComanda ? "CODIGOCOMANDAPRODUTO" : "CODIGOPEDIDOPRODUTO";
    std::vector<int> codigos;
    store::RecordSet linhas = banco
                                  .Preparar("select " + coluna + " from " + tipo.tabelaItens +
                                            " where coalesce(IMPRESSO,0)=1 order by 1")
                                  .Abrir();
    for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo()) {
      codigos.push_back(linhas.Inteiro(coluna));
    }
    return codigos;
  }

  // The report path of the kind ("comanda/integrar", "pedido/integrar").
  static const char* Relato(const dispatch::TipoDeTicket& tipo) {
    return &tipo == &dispatch::kTicketComanda ? "comanda/integrar" : "pedido/integrar";
  }

  static api::HttpConfiguracao Http(api::TransporteHttp& transporte) {
    api::HttpConfiguracao http;
    http.transporte = &transporte;
    return http;
  }

 public:
  TempDir dir;
  platform::DataRoot raiz;
  ManualClock relogio;
  platform::CodePageConverter paginas;
  CapturedActivityLog log;
  CapturedActivityLog logFormulario;
  CapturedConsole console;
  InternetFixa internet;
  CredenciaisEmMemoria credenciais;
  ServicoEmMemoria servico;
  ImpressorasEmMemoria impressoras;
  store::BancoLocal banco;
  store::RecordSets sets;
  store::Configuracao configuracao;
  dispatch::MemoriaDaImpressao memoria;
  api::ContextoDoServico servicoCtx;
  dispatch::ContextoDeImpressao ctx;
};

// The name a test case of both kinds takes: "Comandas" or "Pedidos".
inline std::string NomeDoTipo(const ::testing::TestParamInfo<const dispatch::TipoDeTicket*>& caso) {
  return caso.param == &dispatch::kTicketComanda ? "Comandas" : "Pedidos";
}

}  // namespace kelmora::testing
