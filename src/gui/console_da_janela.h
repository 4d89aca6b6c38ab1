#pragma once

#include <QObject>
#include <QString>
#include <atomic>

#include "app/engine/vista.h"
#include "platform/console.h"

// The window's console: what the engine tells the operator, handed to the GUI thread. Every
// call comes from the engine thread and returns at once; it only emits a signal that the window
// receives through a queued connection, so the engine never waits for a repaint and the window
// never waits for a cycle. The one exception is a question the engine needs answered
// (Perguntar): the engine thread waits for the operator's answer, and only it may.
namespace kelmora::gui {

class ConsoleDaJanela final : public QObject,
                              public platform::Console,
                              public app::ObservadorDeVistas {
  Q_OBJECT

 public:
  explicit ConsoleDaJanela(QObject* pai = nullptr);

  void AtualizarStatus(std::string_view texto) override;
  void AdicionarLinhaLog(std::string_view linha) override;
  void MostrarAlerta(std::string_view titulo, std::string_view texto) override;
  void MostrarMensagem(std::string_view titulo, std::string_view texto) override;
  void AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                        std::string_view cnpj) override;
  void MostrarConfiguracoes() override;
  void VistaMostrada(app::Vista vista) override;

  // A Yes/No question to the operator; true for Yes. From the engine thread it waits for the
  // answer on the GUI thread; on the GUI thread it asks directly. Once the window has closed
  // (Encerrar) it answers `padrao` without asking.
  bool Perguntar(const QString& titulo, const QString& texto, bool padrao);
  // The window's event loop has ended: questions are no longer asked.
  void Encerrar() { encerrado_ = true; }

 signals:
  void StatusAtualizado(const QString& texto);
  void LinhaDeLog(const QString& linha);
  void AlertaLevantado(const QString& titulo, const QString& texto);
  void MensagemMostrada(const QString& titulo, const QString& texto);
  void EmpresaAtualizada(const QString& nome, const QString& razaoSocial, const QString& cnpj);
  void VistaTrocada(int vista);
  // Answered on the GUI thread by the connected window (a blocking connection).
  void PerguntaFeita(const QString& titulo, const QString& texto, bool* resposta);

 private:
  std::atomic<bool> encerrado_{false};
};

// Text from the engine (UTF-8) as Qt's.
QString Texto(std::string_view texto);

}  // namespace kelmora::gui
