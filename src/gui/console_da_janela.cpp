/*
 * Turns what the engine reports into Qt signals, with the text converted from UTF-8 views to
 * QString first. The conversion copies the bytes, so a signal delivered later through a queue does
 * not depend on the caller's buffers. Nothing is stored here.
 */
#include "gui/console_da_janela.h"

namespace kelmora::gui {

// The length is passed along because a string_view need not end in a null byte.
QString Texto(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

ConsoleDaJanela::ConsoleDaJanela(QObject* pai) : QObject(pai) {}

void ConsoleDaJanela::AtualizarStatus(std::string_view texto) {
  emit StatusAtualizado(Texto(texto));
}

void ConsoleDaJanela::AdicionarLinhaLog(std::string_view linha) {
  emit LinhaDeLog(Texto(linha));
}

void ConsoleDaJanela::MostrarAlerta(const platform::Alerta& alerta) {
  emit AlertaLevantado(Texto(alerta.chave), Texto(alerta.titulo), Texto(alerta.texto));
}

void ConsoleDaJanela::MostrarMensagem(std::string_view titulo, std::string_view texto) {
  emit MensagemMostrada(Texto(titulo), Texto(texto));
}

void ConsoleDaJanela::AtualizarEmpresa(std::string_view nome, std::string_view razaoSocial,
                                       std::string_view cnpj) {
  emit EmpresaAtualizada(Texto(nome), Texto(razaoSocial), Texto(cnpj));
}

// Shares the view signal instead of having one of its own.
void ConsoleDaJanela::MostrarConfiguracoes() {
  VistaMostrada(app::Vista::Configuracao);
}

// Hour and minute are zero-padded to two digits: 9 and 5 give "09:05".
void ConsoleDaJanela::TicketImpresso(const platform::LocalDateTime& quando,
                                     std::string_view impressora) {
  emit TicketSaiu(QStringLiteral("%1:%2")
                      .arg(quando.hora, 2, 10, QLatin1Char('0'))
                      .arg(quando.minuto, 2, 10, QLatin1Char('0')),
                  Texto(impressora));
}

void ConsoleDaJanela::VistaMostrada(app::Vista vista) {
  emit VistaTrocada(static_cast<int>(vista));
}

}  // namespace kelmora::gui
