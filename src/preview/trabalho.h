#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"
#include "preview/interpretador.h"

// One printed job as a printer reads it from its bytes: lines of styled text, QR codes and the
// cuts. The virtual printer ends a job at each cut, or where its connection ended; a preview
// reads a whole ticket's bytes into one.
namespace kelmora::preview {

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
  // Drops the empty lines after the last cut (the feeds a driver sends after cutting), which a
  // printer leaves out of any job: the next one starts there.
  void DescartarSobraDoCorte();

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

// Every byte of `bytes`, as a printer of `protocolo` just switched on reads them, in one job
// (its cuts included), closed at the end. Queries and beeps leave no mark. `paginas` must
// outlive the job.
Trabalho TrabalhoDosBytes(Protocolo protocolo, std::string_view bytes,
                          const platform::CodePageConverter& paginas);

}  // namespace kelmora::preview
