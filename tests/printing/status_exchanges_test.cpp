/*
 * Checks how the replies of four printer families become status flags, information text and driver
 * settings, with a scripted channel in place of a printer. PrinterScript answers from a table and
 * records what was sent, while LerStatus, LerInfo and Configurar run against it. A query without
 * an answer throws, and the status cases expect that to end in stErroLeitura. Whether capacidades
 * has been set decides if an Epson status read first asks for the printer's information.
 */
#include <gtest/gtest.h>

#include <map>

#include "printing/canal_da_impressora.h"
#include "printing/erro_impressora.h"
#include "printing/esc_daruma.h"
#include "support/hex.h"

namespace kelmora::printing {
namespace {

using testing::Hex;
using F = TStatusFlag;
using M = TPosPrinterModelo;

// A printer that answers each query from a table; an unknown query gets no reply.
class PrinterScript final : public CanalDaImpressora {
 public:
  std::map<std::string, std::string> respostas;
  std::vector<std::string> enviados;
  Capacidades capacidades;
  int leiturasDeInfo = 0;

  // The query is recorded before the lookup, so unanswered ones count as sent too. Each exchange
  // that comes through here must use a timeout of 500 ms.
  std::string TxRx(std::string_view consulta, int, int timeoutMs, bool) override {
    EXPECT_EQ(timeoutMs, 500);
    enviados.emplace_back(consulta);
    const auto r = respostas.find(std::string(consulta));
    if (r == respostas.end()) throw ErroImpressora("no reply");
    return r->second;
  }
  void EnviarDireto(std::string_view bytes) override { enviados.emplace_back(bytes); }
  const Capacidades& CapacidadesDaImpressora() const override { return capacidades; }
  // Counts the call and sets capacidades, which is how a later LerStatus can tell that the
  // information has already been read.
  std::string LerInfoImpressora() override {
    ++leiturasDeInfo;
    capacidades.Definir(0);
    return {};
  }
};

TStatusImpressora Status(M modelo, const std::map<std::string, std::string>& respostas) {
  PrinterScript impressora;
  impressora.respostas = respostas;
  // Set beforehand so that an Epson status read goes straight to its three queries.
  impressora.capacidades.Definir(0);
  TStatusImpressora s;
  LerStatus(modelo, impressora, s);
  return s;
}

TStatusImpressora Com(std::initializer_list<F> flags) {
  TStatusImpressora s;
  for (const F f : flags)
    s.Incluir(f);
  return s;
}

TEST(StatusExchanges, RepliesGiveTheirFlags) {
  struct Caso {
    const char* nome;
    M modelo;
    std::map<std::string, std::string> respostas;
    TStatusImpressora esperado;
  };
  const std::string eot1 = Hex("10 04 01"), eot2 = Hex("10 04 02"), eot4 = Hex("10 04 04");
  const std::string gsf8 = Hex("1D F8 31"), enq = Hex("05"), gsEnq = Hex("1D 05");
  // The bits can be read off against the fit replies. Epson's first reply goes from 16 to 1A: bit
  // 2 clear means the drawer is open and bit 3 set means off line. In its third reply, 32 has just
  // bit 5 of the paper-out pair and gives nothing, while 72 has bits 5 and 6 and gives stSemPapel.
  // Elgin's 17 sets bits 1, 2 and 4 and clears bit 3 of the fit 09, four changes for four flags. A
  // Bematech reply of one byte counts as a failed reading.
  for (const Caso& c : std::vector<Caso>{
           {"epson fit",
            M::ppEscPosEpson,
            {{eot1, Hex("16")}, {eot2, Hex("12")}, {eot4, Hex("12")}},
            {}},
           {"epson drawer bit clear, off line, cover, paper near end",
            M::ppEscPosEpson,
            {{eot1, Hex("1A")}, {eot2, Hex("16")}, {eot4, Hex("1E")}},
            Com({F::stGavetaAberta, F::stOffLine, F::stTampaAberta, F::stPoucoPapel})},
           {"epson paper out needs both bits",
            M::ppEscPosEpson,
            {{eot1, Hex("16")}, {eot2, Hex("12")}, {eot4, Hex("32")}},
            {}},
           {"epson error and printing",
            M::ppEscPosEpson,
            {{eot1, Hex("76")}, {eot2, Hex("5A")}, {eot4, Hex("72")}},
            Com({F::stErro, F::stImprimindo, F::stSemPapel})},
           {"epson silent after the first reply",
            M::ppEscPosEpson,
            {{eot1, Hex("16")}},
            Com({F::stErroLeitura})},
           {"bematech fit", M::ppEscBematech, {{gsf8, Hex("00 90 00 00 00")}}, {}},
           {"bematech all",
            M::ppEscBematech,
            {{gsf8, Hex("1C 66 00 00 00")}},
            Com({F::stImprimindo, F::stOffLine, F::stPoucoPapel, F::stSemPapel, F::stGavetaAberta,
                 F::stErro, F::stTampaAberta})},
           {"bematech one byte", M::ppEscBematech, {{gsf8, Hex("00")}}, Com({F::stErroLeitura})},
           {"elgin fit", M::ppEscVox, {{enq, Hex("09")}}, {}},
           {"elgin bit 0 clear is off line", M::ppEscVox, {{enq, Hex("08")}}, Com({F::stOffLine})},
           {"elgin paper, drawer, cover, near end",
            M::ppEscVox,
            {{enq, Hex("17")}},
            Com({F::stSemPapel, F::stGavetaAberta, F::stTampaAberta, F::stPoucoPapel})},
           {"daruma fit", M::ppEscDaruma, {{enq, Hex("10")}, {gsEnq, Hex("10")}}, {}},
           {"daruma first query",
            M::ppEscDaruma,
            {{enq, Hex("A9")}, {gsEnq, Hex("10")}},
            Com({F::stImprimindo, F::stErro, F::stOffLine, F::stSemPapel, F::stTampaAberta})},
           {"daruma second query",
            M::ppEscDaruma,
            {{enq, Hex("10")}, {gsEnq, Hex("CB")}},
            Com({F::stPoucoPapel, F::stSemPapel, F::stOffLine, F::stTampaAberta, F::stErro,
                 F::stGavetaAberta})},
           {"daruma silent", M::ppEscDaruma, {}, Com({F::stErroLeitura})},
       }) {
    EXPECT_EQ(NomesDosStatus(Status(c.modelo, c.respostas)), NomesDosStatus(c.esperado)) << c.nome;
  }
}

TEST(StatusExchanges, EpsonReadsItsInformationOnceAfterActivation) {
  // capacidades is left unset here, unlike in Status, so the first read has to fetch the
  // information.
  PrinterScript impressora;
  impressora.respostas = {
      {Hex("10 04 01"), Hex("16")}, {Hex("10 04 02"), Hex("12")}, {Hex("10 04 04"), Hex("12")}};
  TStatusImpressora s;
  LerStatus(M::ppEscPosEpson, impressora, s);
  LerStatus(M::ppEscPosEpson, impressora, s);
  EXPECT_EQ(impressora.leiturasDeInfo, 1);
}

TEST(StatusExchanges, EpsonInformation) {
  PrinterScript impressora;
  // Blanks around a reply and its leading underscore are dropped, so " _EPSON " becomes EPSON. The
  // single byte 4A yields all four capability lines.
  impressora.respostas = {{Hex("1D 49 42"), " _EPSON "},
                          {Hex("1D 49 41"), "_1.00"},
                          {Hex("1D 49 43"), "_TM-T20"},
                          {Hex("1D 49 44"), ""},
                          {Hex("1D 49 32"), Hex("4A")}};
  const std::string info = LerInfo(M::ppEscPosEpson, impressora);
  EXPECT_EQ(info,
            "Fabricante=EPSON\nFirmware=1.00\nModelo=TM-T20\nSerial=\nGuilhotina=1\nCheque=1\n"
            " MICR=1\nAutenticacao=1\n");
  // The key has a leading space in the text and must be asked for with it.
  EXPECT_EQ(ValorDaInfo(info, " MICR"), "1");
  // An empty serial number is asked for a second time.
  EXPECT_EQ(std::count(impressora.enviados.begin(), impressora.enviados.end(), Hex("1D 49 44")), 2);
}

TEST(StatusExchanges, DarumaConfigurationReadsColumnsAndModel) {
  struct Caso {
    std::string modelo;
    char colunas;
    int esperadas;
    double razao;
    char byte;
  };
  for (const Caso& c : {Caso{":700", '2', 34, 0.8421, '1'}, Caso{":20001", '1', 52, 0.75, '0'},
                        Caso{"", '0', 48, 0.8421, '1'}}) {
    TPosPrinterEstado estado;
    TEscDaruma daruma(estado);
    PrinterScript impressora;
    // Character 11 of this 48-character reply selects the columns: '2' gives 34, '1' gives 52 and
    // '0' gives 48.
    std::string flags(48, '0');
    flags[11] = c.colunas;
    impressora.respostas = {{Hex("1B C7"), ":01.03.00"}, {Hex("1B E5"), flags}};
    // With no model in the table the query throws, and Configurar still has to finish, with the
    // same ratio 0.8421 and byte '1' that the :700 model gets.
    if (!c.modelo.empty()) impressora.respostas[Hex("1B C3")] = c.modelo;
    Configurar(daruma, estado, impressora);
    EXPECT_TRUE(daruma.Configurado);
    EXPECT_EQ(estado.ColunasFonteNormal, c.esperadas);
    EXPECT_DOUBLE_EQ(daruma.RazaoCondensado(), c.razao);
    // The last thing sent is a 42-byte command: 2 for the prefix, 30 before the model's byte, the
    // byte itself and 9 after it.
    EXPECT_EQ(impressora.enviados.back(),
              "\x1B\xC6" + std::string(30, 'X') + c.byte + std::string(9, 'X'));
  }
}

}  // namespace
}  // namespace kelmora::printing
