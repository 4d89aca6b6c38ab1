#pragma once

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <vector>

#include "app/engine/motor.h"
#include "app/engine/visualizar_reimpressao.h"
#include "dispatch/tipo_de_ticket.h"
#include "platform/code_pages.h"

// The preview of a reprint "as it prints": what "Reimprimir" on the selected history row (one
// ticket per marked comanda item, one ticket with all marked order items) or "Comprovante /
// Recibo" would send, read back as the ticket's printer model reads it and drawn on an 80 mm
// roll, one picture per ticket under a caption naming the comanda or order. The engine
// captures the bytes (app::VisualizarReimpressao) and draws them on its own thread; the
// dialog only shows the pictures. Nothing is printed, marked or reported.
namespace kelmora::gui {

// A ticket ready to show: its caption and picture, or why it has none.
struct TicketDesenhado {
  QString legenda;
  QImage imagem;
  QString erro;
};

// The pictures of a preview's tickets (on the engine thread: `paginas` reads the bytes, and
// the system's monospaced font draws them, loaded once for the program).
std::vector<TicketDesenhado> DesenharTickets(const app::VisualizacaoDaReimpressao& visualizacao,
                                             const platform::CodePageConverter& paginas);

class VisualizacaoDoTicket final : public QDialog {
  Q_OBJECT

 public:
  explicit VisualizacaoDoTicket(bool recibo, QWidget* pai = nullptr);

  // Replaces "Montando a visualização..." with the tickets, the alerts the print would raise
  // and what stopped the preview, if anything.
  void Mostrar(const std::vector<TicketDesenhado>& tickets, const QStringList& avisos,
               const QString& erro);

  // What the dialog shows: the captions and pictures, in order, and its message line.
  QStringList Legendas() const;
  QList<QImage> Imagens() const;
  QString Mensagem() const { return lblMensagem_->text(); }

 private:
  bool recibo_;
  QLabel* lblMensagem_;
  QVBoxLayout* tickets_;
  QList<QLabel*> legendas_;
  QList<QLabel*> imagens_;
};

// Opens the preview, not modal, deleted when closed; the engine fills it when its turn comes.
VisualizacaoDoTicket* AbrirVisualizacao(QWidget* pai, app::Motor& motor,
                                        const dispatch::TipoDeTicket& tipo, bool recibo);

}  // namespace kelmora::gui
