/*
 * Checks the two sides of the printer language against each other in memory, with no process or
 * socket. The printing code turns tagged text into the bytes of a printer model, and the preview's
 * interpreter turns those bytes into events, from which a job rebuilds readable text. A second
 * test feeds status queries by hand and checks that each is recognised as one.
 */
#include <gtest/gtest.h>

#include "platform/code_pages.h"
#include "preview/interpretador.h"
#include "preview/trabalho.h"
#include "printing/pos_renderer.h"
#include "printing/texto_do_trabalho.h"

namespace kelmora::preview {
namespace {

using M = printing::TPosPrinterModelo;

// One converter for the whole program, so the renderer and the jobs that are handed it can keep a
// reference.
const platform::CodePageConverter& Paginas() {
  static const platform::CodePageConverter paginas;
  return paginas;
}

// What the driver sends for `texto` on `modelo`, as the print job renders it.
std::string Renderizar(M modelo, std::string_view texto) {
  printing::PosRenderer renderer(Paginas());
  // Model and form settings go in first, since both the preparation of the text and the rendering
  // work from the renderer's state.
  renderer.SetModelo(modelo);
  printing::ConfigurarDriverDoFormulario(renderer.Estado());
  const std::string t = printing::TextoDoTrabalho(texto, modelo, renderer.Estado());
  return renderer.Renderizar(t, false, true, true);
}

// The jobs a printer of `protocolo` makes of `bytes`, fed `pedaco` bytes at a time.
std::vector<std::string> Trabalhos(Protocolo protocolo, const std::string& bytes,
                                   std::size_t pedaco) {
  // One interpreter for all the pieces: it holds the start of a command until the rest arrives.
  Interpretador interpretador(protocolo);
  Trabalho trabalho(Paginas(), Estilo(), Alinhamento::Esquerda);
  std::vector<std::string> textos;
  for (std::size_t i = 0; i < bytes.size(); i += pedaco) {
    std::vector<Evento> eventos;
    // substr stops at the end of `bytes`, so the last piece may be shorter than `pedaco`.
    interpretador.Alimentar(std::string_view(bytes).substr(i, pedaco), eventos);
    for (const Evento& e : eventos) {
      if (trabalho.Aplicar(e)) {
        textos.push_back(trabalho.TextoLegivel());
        // A cut ends the job but not the printer's settings, so the next job starts with the style
        // and alignment in force.
        trabalho = Trabalho(Paginas(), trabalho.EstiloAtual(), trabalho.AlinhamentoAtual());
      }
    }
  }
  trabalho.Concluir();
  // What follows the last cut counts as a job when it has content. Without that test a receipt
  // ending in a cut would give a second, empty job.
  if (trabalho.TemConteudo()) textos.push_back(trabalho.TextoLegivel());
  return textos;
}

// The accented letter is the single byte E3, as in the ANSI code page; it must come back as the
// UTF-8 "Pão" of the expected text.
const std::string kRecibo =
    "</zera></ce><n>PIZZARIA</n>\r\n"
    "<c>Rua A, 1</c>\r\n"
    "<qrcode>https://mapas.example/maps/dir/?api=1&destination=Rua+A</qrcode>\r\n"
    "</ae><s>Total</s> <e>R$ 10,50</e> P\xE3o\r\n"
    "</corte_parcial>\r\n";

TEST(VirtualPrinterProtocol, EveryProtocolReadsBackWhatTheDriverWrote) {
  struct Caso {
    Protocolo protocolo;
    M modelo;
    const char* corte;
  };
  // `corte` is what the feed before the cut looks like in the text: Bematech gives one line break,
  // the others four with a space between them.
  for (const Caso& c : {Caso{Protocolo::Epson, M::ppEscPosEpson, "\n \n \n \n"},
                        Caso{Protocolo::Bematech, M::ppEscBematech, "\n"},
                        Caso{Protocolo::Elgin, M::ppEscVox, "\n \n \n \n"},
                        Caso{Protocolo::Daruma, M::ppEscDaruma, "\n \n \n \n"}}) {
    const std::string bytes = Renderizar(c.modelo, kRecibo);
    // Whole, and one byte at a time: commands cut between reads wait for their rest.
    for (const std::size_t pedaco : {bytes.size(), std::size_t{1}}) {
      const std::vector<std::string> t = Trabalhos(c.protocolo, bytes, pedaco);
      ASSERT_EQ(t.size(), 1u) << NomeDoProtocolo(c.protocolo);
      // Not the input word for word: </zera> leaves no trace, CR LF becomes LF, the QR code is
      // followed by an empty line and the cut shows as a ruled line.
      EXPECT_EQ(t[0],
                "</ce><n>PIZZARIA</n>\n"
                "<c>Rua A, 1</c>\n"
                "<qrcode>https://mapas.example/maps/dir/?api=1&destination=Rua+A</qrcode>\n"
                "\n"
                "</ae><s>Total</s> <e>R$ 10,50</e> Pão" +
                    std::string(c.corte) + "------------------ corte parcial ------------------\n")
          << NomeDoProtocolo(c.protocolo) << " in pieces of " << pedaco;
    }
  }
}

TEST(VirtualPrinterProtocol, QueriesOfEachProtocolAreFound) {
  struct Caso {
    Protocolo protocolo;
    std::string bytes;
    std::vector<std::string> consultas;
  };
  // The Epson literal is split because "\x01a" would be read as one escape, 1A; in two parts it is
  // the byte 01 and a plain "a", which must not be reported. In the Daruma bytes the second 05
  // belongs to 1D 05, so five bytes make three queries, not four.
  for (const Caso& c : std::vector<Caso>{
           {Protocolo::Epson,
            std::string("\x10\x04\x01"
                        "a\x1DI2",
                        7),
            {"\x10\x04\x01", "\x1DI2"}},
           {Protocolo::Bematech, "\x1D\xF8\x31", {"\x1D\xF8\x31"}},
           {Protocolo::Elgin, "\x05", {"\x05"}},
           {Protocolo::Daruma, "\x05\x1D\x05\x1B\xC7", {"\x05", "\x1D\x05", "\x1B\xC7"}},
       }) {
    Interpretador interpretador(c.protocolo);
    std::vector<Evento> eventos;
    interpretador.Alimentar(c.bytes, eventos);
    std::vector<std::string> achadas;
    for (const Evento& e : eventos) {
      // Text and other commands give events as well; just the queries are compared, in the order
      // they came.
      if (e.tipo == Evento::Tipo::Consulta) achadas.push_back(e.dados);
    }
    EXPECT_EQ(achadas, c.consultas) << NomeDoProtocolo(c.protocolo);
  }
}

}  // namespace
}  // namespace kelmora::preview
