/*
 * Prints delivery receipts and accepts orders with the service. PrepararRecibo turns a stored
 * order into a ticket by way of the shared record sets; EnfileirarRecibosNovos queues its copies,
 * and each copy's callback reports the result, marks the order and may accept it. Printed receipts
 * whose mark failed wait in recibosNaoMarcados and refused acceptances in aceitesPendentes, where
 * later calls take them up ahead of new work. The set aceitos keeps an order from being accepted
 * again by AceitarPedidosAguardando.
 */
#include "dispatch/imprimir_recibo_pedido.h"

#include <memory>
#include <set>

#include "api/confirmacao_de_impressao.h"
#include "dispatch/anexar_adicionais.h"
#include "dispatch/ciclo_de_impressao.h"
#include "dispatch/partes_das_consultas.h"
#include "platform/activity_log.h"
#include "platform/texto_de_data_hora.h"
#include "printing/f_impressao_pedidos.h"
#include "printing/impressao_pedido.h"

namespace kelmora::dispatch {

namespace {

using store::FieldValue;
using store::RecordSet;

// A null IMPRESSO counts as not printed, so an order needs no initial value there to be picked up.
constexpr const char* kPedidosSemRecibo =
    "select distinct P.CODIGOPEDIDO from PEDIDO P where coalesce(P.IMPRESSO,0)=0 Order By "
    "P.CODIGOPEDIDO desc ";

constexpr const char* kMarcarPedido =
    "update PEDIDO set impresso=1 where CODIGOPEDIDO=:CODIGOPEDIDO ";

constexpr const char* kReciboImpresso =
    "select coalesce(IMPRESSO,0) from PEDIDO where CODIGOPEDIDO=:CODIGOPEDIDO";

// Gives the same columns in the same order as the add-on query below, so both kinds of row fit one
// record set. TIPO "P" with CODIGOCOMANDA 1 sets products apart from add-ons, which carry "A" and
// 2.
constexpr const char* kItensDoPedido =
    "select \"P\" AS TIPO, "
    "1 AS CODIGOCOMANDA, PP.CODIGOPEDIDO AS NUMERO, PP.CODIGOPEDIDOPRODUTO AS "
    "CODIGOCOMANDAPRODUTO, "
    "PP.CODIGOPRODUTO, PP.NOME AS NOMEPRODUTO, PP.UNIDADEMEDIDA, PP.QUANTIDADE, "
    "PP.VALORUNITARIO, PP.TOTAL AS VALORTOTAL, PP.OBSERVACAO, "
    "PP.CODIGOPRODUTOGRUPO, PP.GRUPONOME AS NOME, PP.CAMINHO, PP.MODELO, "
    "(select P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as "
    "observacaocomanda  "
    "FROM PEDIDOPRODUTO PP "
    "where Pp.CodigoPedido=:CodigoPedido  ";

// The receipt's add-on lines (with their unit of measure).
constexpr const char* kAdicionaisDoRecibo =
    "select \"A\" AS TIPO,  "
    "2 AS CODIGOCOMANDA,  "
    "SP.CODIGOPEDIDO AS NUMERO,  "
    "SP.CODIGOPEDIDOPRODUTO AS CODIGOCOMANDAPRODUTO,   "
    "SP.CODIGOPRODUTO,  "
    "SP.NOME AS NOMEPRODUTO,  "
    "SP.UnidadeMedida, "
    "SP.QUANTIDADE,  "
    "SP.VALORUNITARIO,  "
    "SP.TOTAL AS VALORTOTAL,  "
    "SP.OBSERVACAO,  "
    "PP.CODIGOPRODUTOGRUPO,  "
    "PP.GRUPONOME AS NOME,  "
    "PP.CAMINHO,  "
    "PP.MODELO,   "
    "(select P.observacao from PEDIDO P where P.CODIGOPEDIDO=Pp.CODIGOPEDIDO) as "
    "observacaocomanda   "
    "FROM PEDIDOSUBPRODUTO SP INNER JOIN PEDIDOPRODUTO PP ON PP.CODIGOPEDIDO=SP.CODIGOPEDIDO "
    "AND  "
    "PP.CODIGOPEDIDOPRODUTO=SP.CODIGOPEDIDOSUBPRODUTO  "
    "where  "
    "sp.CODIGOPEDIDO=:CODIGOPEDIDO and sp.CODIGOPEDIDOSUBPRODUTO=:CODIGOPEDIDOPRODUTO ";

std::string Aparado(std::string_view texto) {
  return std::string(platform::AparaBrancos(texto));
}

// Copies everything the layout needs out of the record sets. It moves their current rows and
// leaves `linhas` past its last one, so a caller that reads a line afterwards must go back to the
// first. Without a company row, Empresa keeps its default.
printing::DadosArquivoPedido DadosDoRecibo(RecordSet& empresa, RecordSet& cabecalho,
                                           RecordSet& linhas) {
  printing::DadosArquivoPedido dados;
  empresa.Primeiro();
  if (!empresa.Fim()) {
    dados.Empresa = printing::EmpresaDoRecibo{
        empresa.Texto("Nome"), empresa.Texto("Dados"), empresa.Texto("Telefone"),
        empresa.Texto("MensagemRodape"), empresa.Inteiro("PulaLinhaRodape")};
  }
  cabecalho.Primeiro();
  printing::CabecalhoDoRecibo& p = dados.Pedido;
  // A date the service did not give is stored as NULL (an older store may hold the zero
  // date-time for it): either prints as no date.
  p.Data = cabecalho.DataHora("Data");
  if (cabecalho.DataHora("DataEntrega") != platform::kDataHoraZero) {
    p.DataEntrega = cabecalho.Texto("DataEntrega");
  }
  p.CodigoPedido = cabecalho.Inteiro("CodigoPedido");
  p.Nome = cabecalho.Texto("Nome");
  p.RetirarLocal = cabecalho.Logico("RetirarLocal");
  p.Logradouro = cabecalho.Texto("Logradouro");
  p.Numero = cabecalho.Texto("Numero");
  p.Bairro = cabecalho.Texto("Bairro");
  p.Cidade = cabecalho.Texto("Cidade");
  p.UF = cabecalho.Texto("UF");
  p.Telefone = cabecalho.Texto("Telefone");
  p.Observacao = cabecalho.Texto("Observacao");
  p.ValorTotal = cabecalho.Real("ValorTotal");
  p.ValorFrete = cabecalho.Real("ValorFrete");
  p.ValorTroco = cabecalho.Real("ValorTroco");
  p.Troco = cabecalho.Real("Troco");
  p.FormaPagamentoNome = cabecalho.Texto("FormaPagamentoNome");
  for (linhas.Primeiro(); !linhas.Fim(); linhas.Proximo()) {
    printing::LinhaDoRecibo linha;
    linha.TIPO = linhas.Texto("TIPO");
    linha.CodigoProduto = linhas.Inteiro("CodigoProduto");
    linha.NomeProduto = linhas.Texto("NomeProduto");
    linha.Quantidade = linhas.Real("Quantidade");
    linha.UnidadeMedida = linhas.Texto("UnidadeMedida");
    linha.ValorUnitario = linhas.Real("valorunitario");
    linha.ValorTotal = linhas.Real("ValorTotal");
    if (!linhas.Nulo("observacao")) linha.Observacao = linhas.Texto("observacao");
    dados.Linhas.push_back(std::move(linha));
  }
  return dados;
}

}  // namespace

// Compares the whole text, case included. PrepararRecibo and FaltaNaImpressoraDoRecibo both go by
// this answer, so a model without a command set gets no job from the first and a message for the
// operator from the second.
std::optional<printing::TPosPrinterModelo> ModeloDoRecibo(std::string_view modelo) {
  using printing::TPosPrinterModelo;
  if (modelo == "Bematech") return TPosPrinterModelo::ppEscBematech;
  if (modelo == "Epson") return TPosPrinterModelo::ppEscPosEpson;
  if (modelo == "Elgin") return TPosPrinterModelo::ppEscVox;
  if (modelo == "Sweda") return TPosPrinterModelo::ppEscPosEpson;
  return std::nullopt;
}

// The result has three forms: `nenhum` set when the order is not stored, `modelo` empty when there
// is nothing to send, or port, model, lines and document name all filled in. An empty `modelo`
// covers the first two, which is why EnfileirarRecibosNovos tests that field before queuing.
TicketPreparado PrepararRecibo(const ContextoDeImpressao& ctx, int codigoPedido) {
  RecordSet& cabecalho = ctx.sets.RMDArquivoPedido;
  RecordSet& linhas = ctx.sets.RMDArquivoPedidoProduto;
  store::ComandoSql consulta =
      ctx.banco.Preparar(ColunasDoPedido() + "where p.codigoPedido=:codigoPedido ");
  consulta.Vincular("codigoPedido", FieldValue(std::int64_t{codigoPedido}));
  cabecalho.Esvaziar();
  cabecalho.CopiarDados(consulta.Abrir());
  linhas.DefinirOrdem("");
  linhas.Esvaziar();
  TicketPreparado preparado;
  preparado.ticket.recibo = true;
  preparado.ticket.impressora = ctx.configuracao.Impressora;
  preparado.ticket.modelo = ctx.configuracao.Modelo;
  preparado.nenhum = cabecalho.Vazio();
  if (preparado.nenhum) return preparado;

  cabecalho.Primeiro();
  store::ComandoSql itens = ctx.banco.Preparar(kItensDoPedido);
  itens.Vincular("CodigoPedido", cabecalho.ValorDe("CodigoPedido"));
  RecordSet linhasDoPedido = itens.Abrir();
  if (!linhasDoPedido.Vazio()) {
    linhas.CopiarDados(linhasDoPedido);
    AnexarAdicionais(ctx.banco, linhas, linhasDoPedido, kAdicionaisDoRecibo, "CODIGOPEDIDO",
                     "CODIGOPEDIDOPRODUTO");
  }
  // Set once the add-ons are appended, so that it orders products and add-ons together before the
  // receipt is laid out from them.
  linhas.DefinirOrdem(kOrdemDoTicket);

  const printing::AmbienteDoRecibo ambienteDoRecibo{ctx.configuracao.HostMapas,
                                                    ctx.servico.formatos, ctx.servico.paginas};
  const std::filesystem::path arquivo = printing::MontaArquivoPedido(
      ctx.formulario, DadosDoRecibo(ctx.sets.RMDEmpresa, cabecalho, linhas), ambienteDoRecibo);
  // DadosDoRecibo ran to the end of the lines, so they are rewound before the number is read. An
  // order without items gets an empty number.
  linhas.Primeiro();
  preparado.ticket.numero = linhas.Fim() ? std::string() : linhas.Texto("Numero");
  std::error_code existe;
  const auto modelo = ModeloDoRecibo(ctx.configuracao.Modelo);
  // This form of exists does not throw: if the file cannot be examined it answers false, and the
  // ticket goes back without a job but with its number, printer and model for the log.
  if (!modelo || !std::filesystem::exists(arquivo, existe)) return preparado;
  preparado.porta = ctx.configuracao.Impressora;
  preparado.modelo = *modelo;
  preparado.linhas = printing::LerLinhasDoArquivo(arquivo);
  preparado.documento = "KelmoraPDV Recibo Pedido " + std::to_string(codigoPedido);
  return preparado;
}

bool ImprimirReciboPedido(const ContextoDeImpressao& ctx, int codigoPedido) {
  TicketPreparado recibo = PrepararRecibo(ctx, codigoPedido);
  // Printed on the operator's request: not a retry of the cycle's receipt.
  recibo.documento.clear();
  return ImprimirAgora(ctx, recibo);
}

// A value returned means failure and an empty result means success, the reverse of a bool. Each
// mark is its own transaction, so in a loop the orders marked before a failure stay marked.
std::optional<std::string> AtualizarPedidoImpressoBancoLocal(const ContextoDeImpressao& ctx,
                                                             int codigoPedido) {
  constexpr const char* kPasso = "AtualizarPedidoImpressoBancoLocal";
  ctx.Log(kPasso, "Atualizacao dos PEDIDO Impressos Inicio");
  try {
    ctx.banco.IniciarTransacao();
    store::ComandoSql marcar = ctx.banco.Preparar(kMarcarPedido);
    marcar.Vincular("CODIGOPEDIDO", FieldValue(std::int64_t{codigoPedido}));
    marcar.Executar();
    ctx.banco.Confirmar();
    ctx.Log(kPasso, "Atualizacao dos PEDIDO Impressos Fim");
    return std::nullopt;
  } catch (const std::exception& e) {
    ctx.banco.Desfazer();
    ctx.Log(kPasso, std::string("Except : ") + e.what());
    ctx.LinhaDeTela(std::string("AtualizarPedidoImpressoBancoLocal : ") + e.what());
    return e.what();
  }
}

// Works from the difference between two lists: with orders 15, 14 and 12 unprinted and 15 and 12
// listed, only 14 is marked and the result is 1. The first refused mark ends the loop with -1, and
// earlier marks remain.
int MarcarRecibosNaoListados(const ContextoDeImpressao& ctx, const store::RecordSet& pedidos) {
  std::set<std::int64_t> listados;
  const std::size_t coluna = pedidos.IndiceDoCampo("CodigoPedido");
  for (std::size_t linha = 0; linha < pedidos.Quantidade(); ++linha)
    listados.insert(store::ComoInteiro(pedidos.Celula(linha, coluna)));
  store::RecordSet semRecibo = ctx.banco.Preparar(kPedidosSemRecibo).Abrir();
  int marcados = 0;
  for (semRecibo.Primeiro(); !semRecibo.Fim(); semRecibo.Proximo()) {
    const int codigo = semRecibo.Inteiro("CODIGOPEDIDO");
    if (listados.count(codigo) != 0) continue;
    if (AtualizarPedidoImpressoBancoLocal(ctx, codigo)) return -1;
    ctx.Log("AtualizarPedidoImpressoBancoLocal",
            "Recibo Pedido : " + std::to_string(codigo) +
                " marcado sem imprimir : pendente na cópia restaurada e já não listado pelo "
                "KelmoraPDV");
    ++marcados;
  }
  return marcados;
}

// The port is checked before the model, so settings that lack both report only the port. A port
// that trims to nothing counts as missing.
std::optional<std::string> FaltaNaImpressoraDoRecibo(const store::Configuracao& configuracao) {
  if (Aparado(configuracao.Impressora).empty()) {
    return "Informe a impressora do comprovante delivery nas configurações (Nome da "
           "Impressora).";
  }
  if (!ModeloDoRecibo(configuracao.Modelo)) {
    return "Informe o modelo da impressora do comprovante delivery nas configurações "
           "(Bematech, Epson, Elgin ou Sweda).";
  }
  return std::nullopt;
}

bool AceitarPedido(const ContextoDeImpressao& ctx, int codigoPedido) {
  // Recorded before the call, so a refused order also counts as sent. It then sits in both sets,
  // and AceitarPedidosAguardando passes over it for as long as `aceitos` holds it.
  ctx.memoria.aceitos.insert(codigoPedido);
  const bool aceito = api::AtualizarPedidoSituacao(ctx.servico, codigoPedido);
  if (aceito) {
    ctx.memoria.aceitesPendentes.erase(codigoPedido);
  } else {
    ctx.memoria.aceitesPendentes.insert(codigoPedido);
  }
  return aceito;
}

// Returns without waiting for the copies. Their callbacks hold `ctx` and `filas` by reference and
// run inside filas.Concluir, so both objects must live until that call is over.
void EnfileirarRecibosNovos(const ContextoDeImpressao& ctx, FilasDeImpressao& filas) {
  if (const auto falta = FaltaNaImpressoraDoRecibo(ctx.configuracao)) {
    // Every cycle, until the settings name a printer that can print it.
    api::AlertarReciboSemImpressora(ctx.servico, ctx.configuracao.Impressora,
                                    ctx.configuracao.Modelo, *falta);
    return;
  }
  MemoriaDaImpressao& memoria = ctx.memoria;
  // Receipts that went out but could not be marked are marked first, and never printed again.
  for (auto codigo = memoria.recibosNaoMarcados.begin();
       codigo != memoria.recibosNaoMarcados.end();) {
    // A code leaves the set only after its mark is stored. On the first refusal this code and
    // those after it stay for a later call, and no new receipt is queued.
    if (const auto erro = AtualizarPedidoImpressoBancoLocal(ctx, static_cast<int>(*codigo))) {
      SuspenderImpressao(ctx, *erro);
      return;
    }
    codigo = memoria.recibosNaoMarcados.erase(codigo);
  }
  if (memoria.impressaoSuspensa) return;

  const int vias = ctx.configuracao.Via;
  const bool aceitar = ctx.configuracao.AceitarAutomaticamente();
  // Read after the pending marks are stored; otherwise a receipt that already went out would still
  // be listed here and would print again.
  store::RecordSet pedidos = ctx.banco.Preparar(kPedidosSemRecibo).Abrir();
  for (pedidos.Primeiro(); !pedidos.Fim(); pedidos.Proximo()) {
    if (ctx.Parando()) return;
    const int codigo = pedidos.Inteiro("CODIGOPEDIDO");
    TicketPreparado recibo = PrepararRecibo(ctx, codigo);
    // With no copy queued there is no callback to accept the order, so it is accepted here. The
    // receipt stays unmarked.
    if (!recibo.modelo) {
      api::RegistrarImpressao(ctx.servico, recibo.ticket);
      if (aceitar) AceitarPedido(ctx, codigo);
      continue;
    }
    // The order's copies: the first one that goes out marks the receipt; the order is accepted
    // once all of them ended (printed or not), unless its mark failed or printing stopped.
    struct Vias {
      int restantes;
      bool marcado = false;
      bool interrompido = false;
    };
    // The callbacks run after this pass of the loop has ended, so the copies of one order own
    // their shared count and flags jointly.
    auto andamento = std::make_shared<Vias>(Vias{vias});
    // With `vias` at zero or below nothing is queued and no callback runs; acceptance is then left
    // to AceitarPedidosAguardando, which treats that setting as having no receipt to wait for.
    for (int k = 1; k <= vias; ++k) {
      filas.Enfileirar(
          recibo.porta,
          recibo.Trabalho(ctx.formulario, recibo.documento + " via " + std::to_string(k)),
          [&ctx, &filas, codigo, aceitar, andamento,
           ticket = recibo.ticket](const ResultadoDoTrabalho& r) {
            RelatarImpressao(ctx, ticket, r);
            if (r.situacao == ResultadoDoTrabalho::Situacao::Cancelado) {
              andamento->interrompido = true;
            }
            if (r.Impresso() && !andamento->marcado) {
              andamento->marcado = true;
              if (const auto erro = AtualizarPedidoImpressoBancoLocal(ctx, codigo)) {
                // The paper is already out, so the code is remembered: the next call stores the
                // mark instead of printing the receipt again.
                ctx.memoria.recibosNaoMarcados.insert(codigo);
                SuspenderImpressao(ctx, *erro);
                // Copies and orders still waiting in the lanes end as Cancelado, so no more
                // receipts start printing while marks cannot be stored.
                filas.Cancelar();
                andamento->interrompido = true;
              }
            }
            // The count drops first in the condition, so it goes down for every copy whatever the
            // other tests say. With two copies, if the first fails and the second prints, it goes
            // from 2 to 1 to 0; the second marks the order, which is then accepted.
            if (--andamento->restantes == 0 && aceitar && !andamento->interrompido &&
                !ctx.Parando()) {
              AceitarPedido(ctx, codigo);
            }
          });
    }
  }
}

void ImprimirRecibosNovos(const ContextoDeImpressao& ctx) {
  // Sharing this map lets the lanes pass over a printer whose connection failed in an earlier
  // batch, and hands on the failures met in this one.
  FilasDeImpressao filas(ctx.parada, ctx.memoria.impressorasSemConexao);
  ConcluirLote(ctx, filas, [&] { EnfileirarRecibosNovos(ctx, filas); });
}

void AceitarPedidosAguardando(const ContextoDeImpressao& ctx) {
  const store::Configuracao& c = ctx.configuracao;
  if (!c.AceitarAutomaticamente()) return;
  // A receipt that will never print (no copies, no printer) does not hold an order back.
  const bool semRecibo = c.Via <= 0 || FaltaNaImpressoraDoRecibo(c).has_value();
  // Acceptances that failed before, whether or not the service still lists the order.
  const std::set<std::int64_t> pendentes = ctx.memoria.aceitesPendentes;
  // Walks a copy because AceitarPedido inserts into and erases from aceitesPendentes; erasing the
  // current element of the set itself would break the loop.
  for (const std::int64_t codigo : pendentes) {
    if (ctx.memoria.aceitos.count(codigo) == 0) AceitarPedido(ctx, static_cast<int>(codigo));
  }
  store::ComandoSql recibo = ctx.banco.Preparar(kReciboImpresso);
  for (const int codigo : ctx.sets.PedidosAguardando) {
    // Also passes over orders the loop above has just sent, whether they were accepted or refused.
    if (ctx.memoria.aceitos.count(codigo) != 0) continue;
    // When a receipt is expected, the mark is read from the database for each order. A null or
    // zero IMPRESSO leaves the order waiting, and only 1 lets it through.
    if (!semRecibo) {
      recibo.LimparVinculos();
      recibo.Vincular("CODIGOPEDIDO", FieldValue(std::int64_t{codigo}));
      // Orders without their receipt yet are accepted once it was printed.
      if (store::ComoInteiro(recibo.PrimeiroValor()) != 1) continue;
    }
    AceitarPedido(ctx, codigo);
  }
}

}  // namespace kelmora::dispatch
