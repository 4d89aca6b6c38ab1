#pragma once

#include <vector>

#include "platform/regional_formats.h"
#include "store/record_set.h"

// The fifteen working record sets that carry rows from one step of the polling cycle to the
// next. The engine owns one RecordSets for the whole run; every step takes the sets it needs
// by reference:
//
//   downloads     RMDComanda, RMDComandaProduto, RMDComandaSubProdutos (comandas),
//                 RMDPedidos, RMDPedidosProdutos, RMDPedidosSubProdutos (orders),
//                 RMDEmpresa (company header), RMDGrupo (product groups and printers)
//   merges        read the six download sets
//   print cycles  RMDPedido: the lines of the one ticket being printed
//   receipt       RMDArquivoPedido, RMDArquivoPedidoProduto
//   history       RMDComandaImpressao, RMDComandaProdutoImpressao, RMDPedidoImpressao,
//                 RMDPedidoProdutoImpressao (each item set with the mark field MARCAR)
//
// Field names are those below, matched in any letter case. Each set is made empty with its
// fields; the Criar... functions make one more set of a kind, for tests and tools.
namespace kelmora::store {

RecordSet CriarRMDComanda(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDComandaProduto(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDComandaSubProdutos(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedido(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedidos(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedidosProdutos(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedidosSubProdutos(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDEmpresa(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDGrupo(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDArquivoPedido(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDArquivoPedidoProduto(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDComandaImpressao(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDComandaProdutoImpressao(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedidoImpressao(const platform::RegionalFormats& formatos = {});
RecordSet CriarRMDPedidoProdutoImpressao(const platform::RegionalFormats& formatos = {});

struct RecordSets {
  explicit RecordSets(const platform::RegionalFormats& formatos = {});

  RecordSet RMDComanda;
  RecordSet RMDComandaProduto;
  RecordSet RMDComandaSubProdutos;
  RecordSet RMDPedido;
  RecordSet RMDPedidos;
  RecordSet RMDPedidosProdutos;
  RecordSet RMDPedidosSubProdutos;
  RecordSet RMDEmpresa;
  RecordSet RMDGrupo;
  RecordSet RMDArquivoPedido;
  RecordSet RMDArquivoPedidoProduto;
  RecordSet RMDComandaImpressao;
  RecordSet RMDComandaProdutoImpressao;
  RecordSet RMDPedidoImpressao;
  RecordSet RMDPedidoProdutoImpressao;

  // The orders the last order download listed as waiting for acceptance (the shop accepts
  // automatically), by code.
  std::vector<int> PedidosAguardando;
};

}  // namespace kelmora::store
