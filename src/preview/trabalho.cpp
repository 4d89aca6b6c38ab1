/*
 * Builds a job from the interpreter's events and writes it out as markup. Aplicar keeps the
 * current style and alignment and gathers text in linha_, which FecharLinha moves to blocos_ at a
 * line feed, QR code or cut. Concluir must run after the last event, because TextoLegivel and
 * DescartarSobraDoCorte see just the finished blocks.
 */
#include "preview/trabalho.h"

#include <iterator>

namespace kelmora::preview {

namespace {

// The styles as the markup's tags, in opening order.
struct Marca {
  bool Estilo::*campo;
  const char* abre;
  const char* fecha;
};
// Abrir walks this table forwards and Fechar backwards, which keeps the tags nested: condensed and
// bold open as <c><n> and close as </n></c>.
constexpr Marca kMarcas[] = {
    {&Estilo::condensado, "<c>", "</c>"},  {&Estilo::expandido, "<e>", "</e>"},
    {&Estilo::alturaDupla, "<a>", "</a>"}, {&Estilo::negrito, "<n>", "</n>"},
    {&Estilo::sublinhado, "<s>", "</s>"},  {&Estilo::italico, "<i>", "</i>"},
    {&Estilo::invertido, "<in>", "</in>"},
};

// These tags have no closing partner; each holds until the next one.
const char* MarcaDeAlinhamento(Alinhamento a) {
  switch (a) {
    case Alinhamento::Centro:
      return "</ce>";
    case Alinhamento::Direita:
      return "</ad>";
    case Alinhamento::Esquerda:
      break;
  }
  return "</ae>";
}

void Fechar(const Estilo& aberto, std::string& saida) {
  for (auto m = std::rbegin(kMarcas); m != std::rend(kMarcas); ++m) {
    if (aberto.*(m->campo)) saida += m->fecha;
  }
}

void Abrir(const Estilo& novo, std::string& saida) {
  for (const Marca& m : kMarcas) {
    if (novo.*(m.campo)) saida += m.abre;
  }
}

}  // namespace

Trabalho::Trabalho(const platform::CodePageConverter& paginas, Estilo estilo,
                   Alinhamento alinhamento)
    : paginas_(&paginas), estilo_(estilo), alinhamento_(alinhamento) {}

// A line feed passes true, so "A" and two feeds give a line and an empty one. The other callers
// pass false and add no blank line of their own.
void Trabalho::FecharLinha(bool mesmoVazia) {
  if (!linhaAberta_ && !mesmoVazia) return;
  if (!linhaAberta_) {
    linha_ = Bloco();
    linha_.alinhamento = alinhamento_;
  }
  blocos_.push_back(std::move(linha_));
  // The moved-from line is replaced so that the next one starts from known values.
  linha_ = Bloco();
  linhaAberta_ = false;
}

void Trabalho::Concluir() {
  FecharLinha(false);
}

bool Trabalho::Aplicar(const Evento& evento) {
  switch (evento.tipo) {
    case Evento::Tipo::Texto: {
      if (!linhaAberta_) {
        linha_ = Bloco();
        linha_.alinhamento = alinhamento_;
        linhaAberta_ = true;
      }
      std::string texto =
          paginas_->Converter(evento.dados, platform::CodePage::Cp850, platform::CodePage::Utf8);
      // Joins text of equal style, so a run the interpreter delivered in two pieces becomes one
      // stretch.
      if (!linha_.trechos.empty() && linha_.trechos.back().estilo == estilo_) {
        linha_.trechos.back().texto += texto;
      } else {
        linha_.trechos.push_back({std::move(texto), estilo_});
      }
      temConteudo_ = true;
      return false;
    }
    case Evento::Tipo::FimDeLinha:
      FecharLinha(true);
      return false;
    case Evento::Tipo::Estilo:
      estilo_ = evento.estilo;
      return false;
    case Evento::Tipo::Alinhamento:
      // A line that already has text keeps the alignment it began with; the new one waits for the
      // next line.
      alinhamento_ = evento.alinhamento;
      if (linhaAberta_ && linha_.trechos.empty()) linha_.alinhamento = alinhamento_;
      return false;
    case Evento::Tipo::QrCode: {
      FecharLinha(false);
      Bloco qr;
      qr.tipo = Bloco::Tipo::QrCode;
      qr.alinhamento = alinhamento_;
      qr.qr = evento.dados;
      qr.moduloQr = evento.moduloQr;
      qr.nivelQr = evento.nivelQr;
      blocos_.push_back(std::move(qr));
      temConteudo_ = true;
      return false;
    }
    case Evento::Tipo::Corte: {
      // Closes the open line first so that its text stays before the cut. A cut does not count as
      // content, so temConteudo_ is left alone.
      FecharLinha(false);
      Bloco corte;
      corte.tipo = Bloco::Tipo::Corte;
      corte.cortePacial = evento.cortePacial;
      blocos_.push_back(std::move(corte));
      return true;
    }
    case Evento::Tipo::Inicializa:
    case Evento::Tipo::Bip:
    case Evento::Tipo::Consulta:
      return false;
  }
  return false;
}

std::string Trabalho::TextoLegivel() const {
  std::string saida;
  // Starts at left, so a job aligned left throughout carries no alignment tag.
  Alinhamento emVigor = Alinhamento::Esquerda;
  for (const Bloco& bloco : blocos_) {
    if (bloco.tipo == Bloco::Tipo::Corte) {
      saida += bloco.cortePacial ? "------------------ corte parcial ------------------\n"
                                 : "------------------- corte total -------------------\n";
      continue;
    }
    if (bloco.alinhamento != emVigor) {
      saida += MarcaDeAlinhamento(bloco.alinhamento);
      emVigor = bloco.alinhamento;
    }
    if (bloco.tipo == Bloco::Tipo::QrCode) {
      saida += "<qrcode>" +
               paginas_->Converter(bloco.qr, platform::CodePage::Cp850, platform::CodePage::Utf8) +
               "</qrcode>\n";
      continue;
    }
    Estilo aberto;
    for (const Trecho& t : bloco.trechos) {
      if (!(t.estilo == aberto)) {
        // A change closes all open tags and reopens the new set: bold A, then bold condensed B,
        // gives <n>A</n><c><n>B</n></c>.
        Fechar(aberto, saida);
        Abrir(t.estilo, saida);
        aberto = t.estilo;
      }
      saida += t.texto;
    }
    Fechar(aberto, saida);
    saida += '\n';
  }
  return saida;
}

void Trabalho::DescartarSobraDoCorte() {
  auto fim = blocos_.end();
  while (fim != blocos_.begin() && std::prev(fim)->tipo == Bloco::Tipo::Linha &&
         std::prev(fim)->trechos.empty())
    --fim;
  // Erases just when a cut stands right before the empty lines: after line, cut, empty, empty the
  // last two go, while line, empty, empty stays whole.
  if (fim != blocos_.end() && fim != blocos_.begin() && std::prev(fim)->tipo == Bloco::Tipo::Corte)
    blocos_.erase(fim, blocos_.end());
}

Trabalho TrabalhoDosBytes(Protocolo protocolo, std::string_view bytes,
                          const platform::CodePageConverter& paginas) {
  Interpretador interpretador(protocolo);
  std::vector<Evento> eventos;
  interpretador.Alimentar(bytes, eventos);
  Trabalho trabalho(paginas, Estilo(), Alinhamento::Esquerda);
  for (const Evento& e : eventos)
    trabalho.Aplicar(e);
  // Comes before the trimming so that unfinished text after a cut is already a block; otherwise
  // the blank lines ahead of it would be taken for leftovers and dropped.
  trabalho.Concluir();
  trabalho.DescartarSobraDoCorte();
  return trabalho;
}

}  // namespace kelmora::preview
