#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/engine/motor.h"

// The printer dialog "Impressora" (TFImpressora), opened from the settings tab in one of two
// modes. The system's printers: the queues of the platform's spooler (CUPS here, winspool on
// Windows) in the list ListPrinters, "Testar Impressão" prints the test page on the selected
// one with the settings' receipt printer model, "Comprovante Delivery" chooses it as the
// receipt printer ("RAW:" and its name, a network printer "\\SERVIDOR\NOME" without its
// server) and closes. The product groups: the groups of RMDGrupo with their printers and
// models, "Testar Impressão" prints the test page on the selected group's printer with its
// model, "Fechar" closes. The spooler is asked and the pages are printed on the engine thread;
// the outcome reaches the operator as the engine's message box "Teste de Impressão".
namespace kelmora::gui {

class TFImpressora final : public QDialog {
  Q_OBJECT

 public:
  enum class Modo {
    ImpressorasDoSistema,  // the receipt printer picker: the group panel hidden
    Grupos,                // the group printer test: the group panel alone
  };

  // A row of RMDGrupo as the grid shows it.
  struct Grupo {
    QString nome;
    QString caminho;
    QString modelo;
  };

  // A message with an OK button (replaceable for tests).
  using Avisar = std::function<void(QWidget* pai, const QString& titulo, const QString& texto)>;

  TFImpressora(app::Motor& motor, Modo modo, Avisar avisar, QWidget* pai = nullptr);
  ~TFImpressora() override;

  Modo ModoDoDialogo() const { return modo_; }
  // The group panel's rows (RMDGrupo, as the engine read it), the first one selected.
  void CarregarGrupos(const std::vector<Grupo>& grupos);
  // The receipt printer model "Testar Impressão" prints with: the one selected on the settings
  // view (saved or not); without this call, the saved one.
  void DefinirModeloDoRecibo(const QString& modelo) { modeloDoRecibo_ = modelo.toStdString(); }
  // The port text "Comprovante Delivery" chose; empty until then.
  const QString& Escolhida() const { return escolhida_; }

  QListWidget* ListaDeImpressoras() const { return ListPrinters_; }
  QTableWidget* GradeDeGrupos() const { return grdGrupo_; }
  QWidget* PainelDoSistema() const { return pnlSistema_; }
  QWidget* PainelDeGrupos() const { return pnlGrupos_; }

  // Asks the engine for the system's printer queues again (done whenever the dialog becomes
  // active); the list shows them when the answer comes, the selected name kept.
  void ListarImpressoras();

  // The buttons: "Testar Impressão" and "Comprovante Delivery" of the system's printers,
  // "Testar Impressão" and "Fechar" of the groups.
  void ImprimirTeste();
  void ComprovanteDelivery();
  void ImprimirTesteGrupo();
  void Fechar() { reject(); }

 signals:
  // A test page was printed or failed (the engine has shown its message box by then).
  void TesteConcluido(bool impresso);
  // The system's printer list was refreshed from the spooler.
  void ImpressorasListadas();

 protected:
  void showEvent(QShowEvent* evento) override;
  void changeEvent(QEvent* evento) override;

 private:
  // Runs `comando` on the engine; `resposta` gets its result on the GUI thread if this dialog
  // still exists then (it is destroyed when closed, maybe while the engine works).
  template <typename Comando, typename Resposta>
  void PedirEnquantoAberto(Comando comando, Resposta resposta);
  void MostrarImpressoras(const std::vector<QString>& nomes);
  // The selected system printer's name; empty, after telling the operator, when none is.
  QString ImpressoraSelecionada();
  void TesteEmAndamento(bool andamento);

  app::Motor& motor_;
  std::optional<std::string> modeloDoRecibo_;
  Modo modo_;
  Avisar avisar_;
  QString escolhida_;
  // Alive while the dialog is: the engine's answers check it on the GUI thread.
  std::shared_ptr<TFImpressora*> vivo_;

  QWidget* pnlSistema_ = nullptr;
  QListWidget* ListPrinters_ = nullptr;
  QPushButton* btnTestar_ = nullptr;
  QPushButton* btnComprovante_ = nullptr;
  QWidget* pnlGrupos_ = nullptr;
  QTableWidget* grdGrupo_ = nullptr;
  QPushButton* btnTestarGrupo_ = nullptr;
  QPushButton* btnFechar_ = nullptr;
};

}  // namespace kelmora::gui
