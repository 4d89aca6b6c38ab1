/*
 * Checks an example kitchen ticket byte for byte against four printer protocols, and checks how
 * job text is split into lines and joined again. Each Protocolo holds one model's command bytes.
 * Esperado places them around fixed ticket text, without calling the renderer, and the
 * parameterised test compares the result with what PosRenderer returns for that model. The line
 * tests use no model.
 */
#include <gtest/gtest.h>

#include "printing/separar_linhas.h"
#include "render_fixture.h"
#include "support/hex.h"
#include "support/ticket_cozinha_de_exemplo.h"

namespace kelmora::printing {
namespace {

using testing::Hex;
using testing::ParaHex;
using M = TPosPrinterModelo;

// Per model, the bytes of each piece, taken from the protocols' command tables.
struct Protocolo {
  M modelo;
  std::string zera;
  std::string liga;     // "<e><n>"
  std::string desliga;  // "</n></e>"
  std::string corte;    // "</corte_parcial>" with the job's feed lines
  std::string fim;      // after the cut's own line end
};

std::string Esperado(const Protocolo& p) {
  // The style is switched on and off again within each line, before its line end, so a styled line
  // never relies on the one before it.
  auto linha = [&p](const std::string& texto) { return p.liga + texto + p.desliga + "\n"; };
  return p.zera + p.liga + "       --COMANDA--       " + p.desliga + "\n" +
         linha("------------------------") + linha("   14/12/2026 16:03:18   ") +
         linha("      Comanda : 007      ") + "\n" + linha("Qtde Descri\x87\xC6o") +
         linha("------------------------") + linha(" 2 Coca-Cola") + linha(" 1/2 Pizza") +
         "        + Acrescimo Borda recheada\n" + "\n" + p.corte + "\n" + p.fim;
}

const Protocolo kEpson{
    M::ppEscPosEpson,         Hex("1B 40 1B 32 1B 74 02"),       Hex("1B 21 20 1B 21 28"),
    Hex("1B 21 20 1B 21 00"), Hex("20 0A 20 0A 20 0A 1D 56 01"), ""};
// Differs from kElgin only in the cut: no blank feed lines come before it here, while the other
// three models send three.
const Protocolo kBematech{M::ppEscBematech,      Hex("1B 40 1D F9 20 00 1B 32 1B 74 02"),
                          Hex("1B 57 01 1B 45"), Hex("1B 46 1B 57 00"),
                          Hex("1B 6D"),          ""};
const Protocolo kElgin{
    M::ppEscVox,           Hex("1B 40 1D F9 20 00 1B 32 1B 74 02"), Hex("1B 57 01 1B 45"),
    Hex("1B 46 1B 57 00"), Hex("20 0A 20 0A 20 0A 1B 6D"),          ""};
// The run of X with a single "1" is 40 characters long and the "1" is the 31st, so its position
// must be kept when editing.
const Protocolo kDaruma{
    M::ppEscDaruma,
    Hex("1B 40 1B C6") + std::string(30, 'X') + "1" + std::string(9, 'X') + Hex("1B 32"),
    Hex("1B 57 01 1B 45"),
    Hex("1B 46 1B 57 00"),
    Hex("20 0A 20 0A 20 0A 1B 6D"),
    Hex("0A 0A 0A 0A")};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Protocolo's namespace;
// failures then show the model number instead of a raw dump of the struct.
void PrintTo(const Protocolo& p, std::ostream* os) {
  *os << static_cast<int>(p.modelo);
}

class KitchenTicket : public ::testing::TestWithParam<Protocolo> {};

TEST_P(KitchenTicket, RendersToTheBytesOfItsProtocol) {
  const Protocolo& p = GetParam();
  PosRenderer renderer = testing::RendererDoFormulario(p.modelo);
  // The example kitchen ticket: comanda 7, 2 Coca-Cola, half a pizza with an add-on.
  const std::string texto =
      TextoDoTrabalho(testing::TicketCozinhaDeExemplo(), p.modelo, renderer.Estado());
  // Compared as hex so that a mismatch in control bytes can be read in the failure message.
  EXPECT_EQ(ParaHex(renderer.Renderizar(texto, false, true, true)), ParaHex(Esperado(p)));
}

INSTANTIATE_TEST_SUITE_P(Models, KitchenTicket,
                         ::testing::Values(kEpson, kBematech, kElgin, kDaruma), [](const auto& p) {
                           // Test names must be unique, so two entries with the same modelo would
                           // clash.
                           return std::to_string(static_cast<int>(p.param.modelo));
                         });

TEST(JobText, LinesAreReadAsATextFileListReadsThem) {
  EXPECT_EQ(SepararLinhas("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A final line end closes its line without opening another: two ends give two lines, not three.
  EXPECT_EQ(SepararLinhas("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(SepararLinhas(""), std::vector<std::string>{});
  EXPECT_EQ(JuntarLinhas({"a", ""}), "a\r\n\r\n");
  // These inputs cover mixed, doubled and missing line ends; "x\r", for one, must normalise to
  // "x\r\n".
  for (const char* texto : {"a\r\nb\rc\nd", "a\r\n\r\n", "", "\n", "\r\r\n", "x\r"}) {
    EXPECT_EQ(NormalizarLinhas(texto), JuntarLinhas(SepararLinhas(texto))) << texto;
  }
}

}  // namespace
}  // namespace kelmora::printing
