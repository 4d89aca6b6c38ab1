#pragma once

// What runs after a download: the store merge, the print cycle and the reports of items
// printed here that the service still lists, of comandas, then of orders. The engine wires
// them to the local store and the print dispatch.
namespace kelmora::api {

class EtapasDoCiclo {
 public:
  virtual ~EtapasDoCiclo() = default;
  // A list arrived and was read: `inteira` when every element of it became a row. Before the
  // steps that follow it.
  virtual void ListaLida(bool /*inteira*/) {}
  virtual void GravarBancoLocal() = 0;
  virtual void BuscarDadosImpressao() = 0;
  virtual void RegistraImpressoProdutoSemGrupo() = 0;
  virtual void ReconfirmarComandaProduto() = 0;
  virtual void GravarPedidosBancoLocal() = 0;
  virtual void BuscarDadosPedidosImpressao() = 0;
  virtual void RegistraImpressoPedidoProdutoSemGrupo() = 0;
  virtual void ReconfirmarPedidoProduto() = 0;
};

}  // namespace kelmora::api
