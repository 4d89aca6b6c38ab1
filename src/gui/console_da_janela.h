#pragma once

#include <QObject>
#include <QString>

#include "app/engine/vista.h"
#include "platform/console.h"

// The window's console: what the engine tells the operator, handed to the GUI thread. Every
// call comes from the engine thread and returns at once; it only emits a signal that the window
// receives through a queued connection, so the engine never waits for a repaint and the window
// never waits for a cycle. The engine asks the operator nothing: every question (exit, "Limpar
// Tabelas") is the window's own, asked before it hands the work to the engine.
namespace kelmora::gui {

class ConsoleDaJanela final : public QObject,
                              public platform::Console,
                              public app::ObservadorDeVistas {
  Q_OBJECT

 public:
  explicit ConsoleDaJanela(QObject* pai = nullptr);

  void AtualizarStatus(std::string_view texto) override;
  void AdicionarLinhaLog(std::string_view linha) override;
  void MostrarAlerta(const platform::Alerta& alerta) override;
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override;
  void AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                        std::string_view cnpj) override;
  void MostrarConfiguracoes() override;
  void TicketImpresso(const platform::LocalDateTime& quando, std::string_view impressora) override;
  void VistaMostrada(app::Vista vista) override;

 signals:
  void StatusAtualizado(const QString& texto);
  void LinhaDeLog(const QString& linha);
  void AlertaLevantado(const QString& chave, const QString& titulo, const QString& texto);
  void MensagemMostrada(const QString& titulo, const QString& texto);
  void EmpresaAtualizada(const QString& nome, const QString& razaoSocial, const QString& cnpj);
  void VistaTrocada(int vista);
  // `hora` as HH:MM.
  void TicketSaiu(const QString& hora, const QString& impressora);
};

// Text from the engine (UTF-8) as Qt's.
QString Texto(std::string_view texto);

}  // namespace kelmora::gui
