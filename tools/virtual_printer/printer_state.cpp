/*
 * Works out the bytes a printer of a given protocol sends back to a status or identity query,
 * given the state it plays. Responder picks one encoder per protocol; each starts from the reply
 * of a printer fit to print and sets or clears bits for the state. Nothing is kept between calls,
 * so the same query in the same state gets the same reply.
 */
#include "printer_state.h"

namespace kelmora::tools {

namespace {

struct Nome {
  Estado estado;
  const char* nome;
};

// Read in both directions, by EstadoDoNome and NomeDoEstado. A state added to the enum needs a row
// here, or it cannot be chosen by name and is reported as "online".
constexpr Nome kNomes[] = {
    {Estado::Online, "online"},
    {Estado::OffLine, "offline"},
    {Estado::SemPapel, "sem-papel"},
    {Estado::PoucoPapel, "pouco-papel"},
    {Estado::TampaAberta, "tampa-aberta"},
    {Estado::Erro, "erro"},
    {Estado::SemResposta, "sem-resposta"},
    {Estado::Recusando, "recusando"},
    {Estado::Queda, "queda"},
    {Estado::Lenta, "lenta"},
    {Estado::Desligada, "desligada"},
    {Estado::Derrubando, "derrubando"},
};

std::string Byte(int b) {
  return std::string(1, static_cast<char>(b));
}

// DLE EOT 1, 2, 4; GS I. A printer without paper or with its cover open is off line too.
std::optional<std::string> Epson(Estado e, std::string_view q) {
  // The third byte selects the answer, so a query shorter than three bytes matches neither branch
  // and gets no reply.
  if (q.size() >= 3 && q[0] == '\x10') {
    switch (q[2]) {
      case 1: {
        int b = 0x16;
        if (e == Estado::OffLine || e == Estado::SemPapel || e == Estado::TampaAberta) b |= 0x08;
        if (e == Estado::Erro) b |= 0x20;
        return Byte(b);
      }
      case 2: {
        int b = 0x12;
        if (e == Estado::TampaAberta) b |= 0x04;
        if (e == Estado::SemPapel) b |= 0x20;
        if (e == Estado::Erro) b |= 0x40;
        return Byte(b);
      }
      case 4: {
        int b = 0x12;
        if (e == Estado::PoucoPapel) b |= 0x0C;
        // 0x6C holds the 0x0C of low paper as well, so paper out reports both: 0x12 becomes 0x7E,
        // against 0x1E for low paper.
        if (e == Estado::SemPapel) b |= 0x6C;
        return Byte(b);
      }
      default:
        return Byte(0x12);
    }
  }
  if (q.size() >= 3 && q[0] == '\x1D') {
    switch (q[2]) {
      case 'A':
        // The closing zero is part of the reply and is added by hand, because building a string
        // from a literal stops before its terminator.
        return std::string("_1.00 ESC/POS") + '\0';
      case 'B':
        return std::string("_EPSON") + '\0';
      case 'C':
        return std::string("_TM-T20 VIRTUAL") + '\0';
      case 'D':
        return std::string("_KLM0000001") + '\0';
      case '2':
        return Byte(0x02);  // with a cutter, no slip station, no validation
      default:
        return Byte(0x00);
    }
  }
  return std::nullopt;
}

// GS F8 "1": five bytes.
std::optional<std::string> Bematech(Estado e, std::string_view) {
  // The query is not looked at. Paper out gives 0x00 0xB4 and an open cover 0x00 0x10, each
  // followed by three zero bytes.
  int b0 = 0x00;
  int b1 = 0x90;  // drawer closed, cover closed
  if (e == Estado::OffLine) b0 |= 0x08;
  if (e == Estado::PoucoPapel) b1 |= 0x02;
  if (e == Estado::SemPapel) b1 |= 0x24;
  if (e == Estado::TampaAberta) b1 &= ~0x80;
  if (e == Estado::Erro) b1 |= 0x40;
  return Byte(b0) + Byte(b1) + std::string(3, '\0');
}

// ENQ: one byte. The protocol has no error bit: an error shows as off line.
std::optional<std::string> Elgin(Estado e, std::string_view) {
  int b = 0x09;  // on line, cover closed
  if (e == Estado::OffLine || e == Estado::Erro) b &= ~0x01;
  if (e == Estado::SemPapel) b |= 0x02;
  if (e == Estado::TampaAberta) b &= ~0x08;
  if (e == Estado::PoucoPapel) b |= 0x10;
  return Byte(b);
}

// ENQ and GS ENQ, one byte each; ESC C7, C3, E5 read up to CR.
std::optional<std::string> Daruma(Estado e, std::string_view q) {
  if (q == "\x05") {
    // Off line clears 0x10 in this reply but sets 0x08 in the GS ENQ one below, so the two bytes
    // cannot share one mapping.
    int b = 0x10;
    if (e == Estado::OffLine) b &= ~0x10;
    if (e == Estado::Erro) b |= 0x08;
    if (e == Estado::SemPapel) b |= 0x20;
    if (e == Estado::TampaAberta) b |= 0x80;
    return Byte(b);
  }
  if (q == "\x1D\x05") {
    int b = 0x10;
    if (e == Estado::PoucoPapel) b |= 0x01;
    if (e == Estado::SemPapel) b |= 0x02;
    if (e == Estado::OffLine) b |= 0x08;
    if (e == Estado::TampaAberta) b &= ~0x10;
    if (e == Estado::Erro) b |= 0x40;
    return Byte(b);
  }
  if (q == "\x1B\xC7") return std::string(":01.03.00\r");
  if (q == "\x1B\xC3") return std::string(":700\r");
  if (q == "\x1B\xE5") {
    // Flags: 9th cutter present, 12th columns ("0": 48), 40th code page.
    std::string flags(48, '0');
    flags[8] = '1';
    flags[39] = '2';
    return flags + "\r";
  }
  return std::nullopt;
}

}  // namespace

std::optional<Estado> EstadoDoNome(std::string_view nome) {
  for (const Nome& n : kNomes) {
    if (nome == n.nome) return n.estado;
  }
  return std::nullopt;
}

const char* NomeDoEstado(Estado estado) {
  for (const Nome& n : kNomes) {
    if (n.estado == estado) return n.nome;
  }
  return "online";
}

std::optional<std::string> Responder(Protocolo protocolo, Estado estado,
                                     std::string_view consulta) {
  // The only state that silences the printer here. States the encoders do not test, such as Lenta
  // or Queda, answer as Online does.
  if (estado == Estado::SemResposta) return std::nullopt;
  switch (protocolo) {
    case Protocolo::Epson:
      return Epson(estado, consulta);
    case Protocolo::Bematech:
      return Bematech(estado, consulta);
    case Protocolo::Elgin:
      return Elgin(estado, consulta);
    case Protocolo::Daruma:
      return Daruma(estado, consulta);
  }
  return std::nullopt;
}

}  // namespace kelmora::tools
