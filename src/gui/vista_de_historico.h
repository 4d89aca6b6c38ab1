#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/engine/copia_do_historico.h"
#include "app/engine/motor.h"
#include "app/engine/vista.h"
#include "dispatch/tipo_de_ticket.h"
#include "gui/console_da_janela.h"
#include "gui/modelo_da_grade.h"

// The printed history of comandas or orders ("Comandas Impressos", "Pedidos Impressos"): the
// list of every stored comanda or order (highest code first), the items with a printer of the
// selected one with their marks, "Reimprimir" for the marked items, "Comprovante / Recibo" for
// an order's receipt, and "Visualizar" for a preview of the selected row's ticket. One class
// for both, driven by a DescricaoDoHistorico.
//
// Everything it shows is a copy the engine made (app::CopiarHistorico) and handed over
// queued; each action goes to the engine thread (app::Motor::Executar) and the answer brings
// a new copy of what the action changed. Moving the list's current row reloads its items; a
// click on any cell of an item row flips its mark.
namespace kelmora::gui {

struct DescricaoDoHistorico {
  app::Vista vista;
  const dispatch::TipoDeTicket* tipo;
  const char* titulo;  // the view's title, named in error messages
  // The object names of the two grids: their record sets' names.
  const char* lista;
  const char* itens;
  // The item grid's columns (field names, in order); the list shows every field of its set.
  std::vector<std::string> colunasDosItens;
  bool comRecibo;
};

extern const DescricaoDoHistorico kHistoricoDeComandas;
extern const DescricaoDoHistorico kHistoricoDePedidos;

class VistaDeHistorico final : public QWidget {
  Q_OBJECT

 public:
  // The preview of row `linha` of the history list of `tipo`: its reprint, or with `recibo`
  // the order's receipt.
  using Visualizar =
      std::function<void(const dispatch::TipoDeTicket& tipo, std::size_t linha, bool recibo)>;

  VistaDeHistorico(app::Motor& motor, ConsoleDaJanela& console,
                   const DescricaoDoHistorico& descricao, QWidget* pai = nullptr);

  const DescricaoDoHistorico& Descricao() const { return descricao_; }
  QTableView* GradeDaLista() const { return grdLista_; }
  QTableView* GradeDosItens() const { return grdItens_; }
  const ModeloDaGrade& ModeloDaLista() const { return modeloLista_; }
  const ModeloDaGrade& ModeloDosItens() const { return modeloItens_; }
  QPushButton* BotaoReimprimir() const { return btnReimprimir_; }
  // Null on the comandas' history.
  QPushButton* BotaoRecibo() const { return btnRecibo_; }
  QPushButton* BotaoVisualizar() const { return btnVisualizar_; }
  // Null on the comandas' history.
  QPushButton* BotaoVisualizarRecibo() const { return btnVisualizarRecibo_; }
  // The outcome of the last action, or what failed, or that the list is loading; cleared when
  // the view is left.
  QString Resultado() const { return lblResultado_->text(); }

  // "Visualizar" and "Visualizar Recibo" call `visualizar` with the list's current row; without
  // one the buttons stay disabled.
  void DefinirVisualizacao(Visualizar visualizar);

  // Takes a new copy of the whole history from the engine (the engine loads it when it shows
  // the view; this follows).
  void Atualizar();

 protected:
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void LinhaDaListaMovida(int linha);
  void ItemClicado(const QModelIndex& indice);
  void ReimprimirClick();
  void ReciboClick();
  void VisualizarClick(bool recibo);

  // Runs `acao` on the engine thread, then copies the history (the list as well when
  // `comLista`) and shows the copy and the action's message. `botao` is enabled again then.
  void NoMotor(std::function<QString(app::Controlador&)> acao, bool comLista, const QString& oQue,
               QPushButton* botao = nullptr);
  void Mostrar(const app::CopiaDoHistorico& copia, bool copiado, const QString& mensagem);

  app::Motor& motor_;
  const DescricaoDoHistorico& descricao_;
  ModeloDaGrade modeloLista_;
  ModeloDaGrade modeloItens_;
  QTableView* grdLista_ = nullptr;
  QTableView* grdItens_ = nullptr;
  QPushButton* btnReimprimir_ = nullptr;
  QPushButton* btnRecibo_ = nullptr;
  QPushButton* btnVisualizar_ = nullptr;
  QPushButton* btnVisualizarRecibo_ = nullptr;
  QLabel* lblResultado_ = nullptr;
  Visualizar visualizar_;
  // A copy being shown: the list's row moves it makes are not the operator's.
  bool aplicando_ = false;
};

}  // namespace kelmora::gui
