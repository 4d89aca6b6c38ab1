#pragma once

#include <string>
#include <vector>

#include "platform/code_pages.h"
#include "protocol.h"

// One printed job as the virtual printer saw it: lines of styled text, QR codes and the cut
// that ended it. A job ends at a cut, or where its connection ended.
namespace kelmora::tools {

struct Trecho {
  std::string texto;  // UTF-8
  Estilo estilo;
};

struct Bloco {
  enum class Tipo { Linha, QrCode, Corte };
  Tipo tipo = Tipo::Linha;
  Alinhamento alinhamento = Alinhamento::Esquerda;
  std::vector<Trecho> trechos;  // Linha
  std::string qr;               // QrCode: the content
  int moduloQr = 4;
  char nivelQr = 'L';
  bool cortePacial = true;  // Corte
};

class Trabalho {
 public:
  // Starts with the style and alignment the printer is in.
  Trabalho(const platform::CodePageConverter& paginas, Estilo estilo, Alinhamento alinhamento);

  // Takes one event; true when it was the cut that ends the job.
  bool Aplicar(const Evento& evento);
  // Whether anything visible was printed (text or a QR code).
  bool TemConteudo() const { return temConteudo_; }
  // Closes the line being printed, if any.
  void Concluir();

  const std::vector<Bloco>& Blocos() const { return blocos_; }
  Estilo EstiloAtual() const { return estilo_; }
  Alinhamento AlinhamentoAtual() const { return alinhamento_; }

  // The job as text, in the ticket markup the system writes: "<e><n>...</n></e>" for styles,
  // "</ce>"/"</ad>"/"</ae>" where the alignment changes, "<qrcode>...</qrcode>", and a line
  // "---- corte parcial ----" (or "corte total") for each cut.
  std::string TextoLegivel() const;

 private:
  void FecharLinha(bool mesmoVazia);

  const platform::CodePageConverter* paginas_;
  Estilo estilo_;
  Alinhamento alinhamento_;
  std::vector<Bloco> blocos_;
  Bloco linha_;
  bool linhaAberta_ = false;
  bool temConteudo_ = false;
};

}  // namespace kelmora::tools
