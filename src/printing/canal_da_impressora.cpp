/*
 * Turns the reply bytes of four printer protocols into TStatusFlag values and "name=value" text.
 * LerStatus picks the reader for the model and converts an ErroImpressora into stErroLeitura.
 * LerInfo lets the error out, while the Daruma reads made by Configurar go through LerDaruma,
 * which swallows it. Nothing is kept here between calls: the capabilities live behind the
 * CanalDaImpressora, and the Epson status reader may have them filled in before it goes on.
 */
#include "printing/canal_da_impressora.h"

#include <charconv>

#include "printing/erro_impressora.h"
#include "printing/esc_daruma.h"

namespace kelmora::printing {

namespace {

using F = TStatusFlag;

bool Bit(unsigned char b, int n) {
  return (b & (1u << n)) != 0;
}

// An empty reply must raise an error: taken as a zero byte it would pass for a real status, and
// several readers below treat a clear bit as an alarm.
unsigned char UmByte(CanalDaImpressora& canal, std::string_view consulta) {
  const std::string resposta = canal.TxRx(consulta, 1, kTempoDeConsulta, false);
  if (resposta.empty()) throw ErroImpressora("Leitura Status, retorno inválido");
  return static_cast<unsigned char>(resposta[0]);
}

// Cuts every byte up to 0x20 from both ends, NUL and control bytes included. Without the cast, a
// byte of 0x80 or more would be negative where char is signed, and would be cut too.
std::string Aparar(std::string_view texto) {
  while (!texto.empty() && static_cast<unsigned char>(texto.front()) <= ' ')
    texto.remove_prefix(1);
  while (!texto.empty() && static_cast<unsigned char>(texto.back()) <= ' ')
    texto.remove_suffix(1);
  return std::string(texto);
}

// Epson replies to GS I carry a leading "_" and end with NUL.
std::string LimparResposta(std::string_view resposta) {
  // Trimming comes first so that a control byte ahead of the "_" cannot hide it.
  std::string texto = Aparar(resposta);
  if (!texto.empty() && texto.front() == '_') texto.erase(0, 1);
  return texto;
}

void LerStatusEpson(CanalDaImpressora& canal, TStatusImpressora& s) {
  const unsigned char impressora = UmByte(canal, "\x10\x04\x01");
  if (!Bit(impressora, 2)) s.Incluir(F::stGavetaAberta);
  if (Bit(impressora, 3)) s.Incluir(F::stOffLine);
  if (Bit(impressora, 5)) s.Incluir(F::stErro);
  if (Bit(impressora, 6)) s.Incluir(F::stImprimindo);

  const unsigned char offline = UmByte(canal, "\x10\x04\x02");
  if (Bit(offline, 2)) s.Incluir(F::stTampaAberta);
  if (Bit(offline, 3)) s.Incluir(F::stImprimindo);
  if (Bit(offline, 5)) s.Incluir(F::stSemPapel);
  if (Bit(offline, 6)) s.Incluir(F::stErro);

  const unsigned char papel = UmByte(canal, "\x10\x04\x04");
  // Both bits of a pair must be set: 0x0C gives stPoucoPapel, 0x60 gives stSemPapel, and 0x04
  // alone gives neither.
  if (Bit(papel, 2) && Bit(papel, 3)) s.Incluir(F::stPoucoPapel);
  if (Bit(papel, 5) && Bit(papel, 6)) s.Incluir(F::stSemPapel);

  // The information is read only while the capability is undetermined, and the next line fetches
  // the capabilities again to see the result. With 0 or -1 the slip and MICR queries are not sent.
  if (canal.CapacidadesDaImpressora().TemCheque == -2) canal.LerInfoImpressora();
  if (canal.CapacidadesDaImpressora().TemCheque == 1) {
    // Slip station (DLE EOT 5) and MICR reader (DLE EOT 8 1), on printers that have them.
    const unsigned char slip = UmByte(canal, "\x10\x04\x05");
    if (Bit(slip, 5)) s.Incluir(F::stAguardandoSlip);
    if (Bit(slip, 6)) s.Incluir(F::stTOF);
    if (Bit(slip, 2)) s.Incluir(F::stBOF);
    if (Bit(slip, 5) || Bit(slip, 6) || Bit(slip, 2)) s.Incluir(F::stSlip);
    const unsigned char micr = UmByte(canal, "\x10\x04\x08\x01");
    if (Bit(micr, 0)) s.Incluir(F::stMICR);
  }
}

// Five bytes are requested, but two are enough because only those are examined. Bits 4 and 7 of
// the second byte are inverted: 0x90 there raises no flag, while 0x00 raises stGavetaAberta and
// stTampaAberta.
void LerStatusBematech(CanalDaImpressora& canal, TStatusImpressora& s) {
  const std::string r = canal.TxRx("\x1D\xF8\x31", 5, kTempoDeConsulta, false);
  if (r.size() < 2) throw ErroImpressora("Leitura Status, retorno inválido");
  const auto b0 = static_cast<unsigned char>(r[0]);
  const auto b1 = static_cast<unsigned char>(r[1]);
  if (Bit(b0, 2)) s.Incluir(F::stImprimindo);
  if (Bit(b0, 3)) s.Incluir(F::stOffLine);
  if (Bit(b0, 4)) s.Incluir(F::stImprimindo);
  if (Bit(b1, 1)) s.Incluir(F::stPoucoPapel);
  if (Bit(b1, 2)) s.Incluir(F::stSemPapel);
  if (!Bit(b1, 4)) s.Incluir(F::stGavetaAberta);
  if (Bit(b1, 5)) s.Incluir(F::stSemPapel);
  if (Bit(b1, 6)) s.Incluir(F::stErro);
  if (!Bit(b1, 7)) s.Incluir(F::stTampaAberta);
}

// Bits 0 and 3 are inverted, so 0x09 adds no flag and 0x00 adds stOffLine and stTampaAberta.
void LerStatusElgin(CanalDaImpressora& canal, TStatusImpressora& s) {
  const unsigned char b = UmByte(canal, "\x05");
  if (!Bit(b, 0)) s.Incluir(F::stOffLine);
  if (Bit(b, 1)) s.Incluir(F::stSemPapel);
  if (Bit(b, 2)) s.Incluir(F::stGavetaAberta);
  if (!Bit(b, 3)) s.Incluir(F::stTampaAberta);
  if (Bit(b, 4)) s.Incluir(F::stPoucoPapel);
}

// The two replies overlap: error, off-line, paper end and open cover can come from either. Bit 4
// is inverted in both, so 0x10 twice adds nothing.
void LerStatusDaruma(CanalDaImpressora& canal, TStatusImpressora& s) {
  const unsigned char enq = UmByte(canal, "\x05");
  if (Bit(enq, 0)) s.Incluir(F::stImprimindo);
  if (Bit(enq, 3)) s.Incluir(F::stErro);
  if (!Bit(enq, 4)) s.Incluir(F::stOffLine);
  if (Bit(enq, 5)) s.Incluir(F::stSemPapel);
  if (Bit(enq, 7)) s.Incluir(F::stTampaAberta);

  const unsigned char gsEnq = UmByte(canal, "\x1D\x05");
  if (Bit(gsEnq, 0)) s.Incluir(F::stPoucoPapel);
  if (Bit(gsEnq, 1)) s.Incluir(F::stSemPapel);
  if (Bit(gsEnq, 3)) s.Incluir(F::stOffLine);
  if (!Bit(gsEnq, 4)) s.Incluir(F::stTampaAberta);
  if (Bit(gsEnq, 6)) s.Incluir(F::stErro);
  if (Bit(gsEnq, 7)) s.Incluir(F::stGavetaAberta);
}

// Every query except the serial number must be answered, or the error leaves this function and no
// text is returned. A serial number that cannot be read leaves an empty value on its line.
std::string LerInfoEpson(CanalDaImpressora& canal) {
  const auto ate00 = [&canal](std::string_view consulta) {
    return LimparResposta(canal.TxRx(consulta, 0, kTempoDeConsulta, true));
  };
  std::string info = "Fabricante=" + ate00("\x1D\x49\x42") + "\n";
  info += "Firmware=" + ate00("\x1D\x49\x41") + "\n";
  info += "Modelo=" + ate00("\x1D\x49\x43") + "\n";
  // Some printers send their serial number without the closing NUL.
  std::string serial;
  try {
    serial = ate00("\x1D\x49\x44");
  } catch (const ErroImpressora&) {
  }
  if (serial.empty()) {
    try {
      serial = LimparResposta(canal.TxRx("\x1D\x49\x44", 255, kTempoDeConsulta, false));
    } catch (const ErroImpressora&) {
    }
  }
  info += "Serial=" + serial + "\n";
  const unsigned char tipo = UmByte(canal, "\x1D\x49\x32");
  const char* guilhotina = Bit(tipo, 1) ? "1" : "0";
  const char* cheque = Bit(tipo, 3) ? "1" : "0";
  const char* autenticacao = Bit(tipo, 6) ? "1" : "0";
  info += std::string("Guilhotina=") + guilhotina + "\n";
  info += std::string("Cheque=") + cheque + "\n";
  // The name starts with a blank and ValorDaInfo compares names exactly, so it must be asked for
  // as " MICR". Its value comes from the same bit as Cheque.
  info += std::string(" MICR=") + cheque + "\n";
  info += std::string("Autenticacao=") + autenticacao + "\n";
  return info;
}

// A Daruma read up to CR; nothing when the printer does not answer, so a printer that keeps
// quiet is still configured with the defaults.
std::string LerDaruma(CanalDaImpressora& canal, std::string_view consulta) {
  try {
    return canal.TxRx(consulta, '\r', kTempoDeConsulta, true);
  } catch (const ErroImpressora&) {
    return {};
  }
}

// The whole trimmed text must be a number: "20001" gives 20001, while an empty text, "20A" or a
// value too large for int gives 0.
int Inteiro(std::string_view texto) {
  const std::string aparado = Aparar(texto);
  int valor = 0;
  const auto [fim, erro] = std::from_chars(aparado.data(), aparado.data() + aparado.size(), valor);
  if (erro != std::errc() || fim != aparado.data() + aparado.size()) return 0;
  return valor;
}

}  // namespace

// Flags added before a failure stay in status, so stErroLeitura can stand beside others.
void LerStatus(TPosPrinterModelo modelo, CanalDaImpressora& canal, TStatusImpressora& status) {
  try {
    switch (modelo) {
      case TPosPrinterModelo::ppEscPosEpson:
        LerStatusEpson(canal, status);
        break;
      case TPosPrinterModelo::ppEscBematech:
        LerStatusBematech(canal, status);
        break;
      case TPosPrinterModelo::ppEscVox:
        LerStatusElgin(canal, status);
        break;
      case TPosPrinterModelo::ppEscDaruma:
        LerStatusDaruma(canal, status);
        break;
      case TPosPrinterModelo::ppTexto:
        break;
    }
  } catch (const ErroImpressora&) {
    status.Incluir(F::stErroLeitura);
  }
}

std::string LerInfo(TPosPrinterModelo modelo, CanalDaImpressora& canal) {
  if (modelo != TPosPrinterModelo::ppEscPosEpson) return {};
  return LerInfoEpson(canal);
}

// The "=" must follow the name directly, so "Modelo" does not match "ModeloX=1". The first match
// wins, and a missing name looks the same as an empty value.
std::string ValorDaInfo(std::string_view info, std::string_view nome) {
  std::size_t inicio = 0;
  while (inicio < info.size()) {
    std::size_t fim = info.find('\n', inicio);
    if (fim == std::string_view::npos) fim = info.size();
    const std::string_view linha = info.substr(inicio, fim - inicio);
    if (linha.size() > nome.size() && linha.substr(0, nome.size()) == nome &&
        linha[nome.size()] == '=') {
      return std::string(linha.substr(nome.size() + 1));
    }
    inicio = fim + 1;
  }
  return {};
}

void Configurar(TPosPrinterClass& comandos, TPosPrinterEstado& estado, CanalDaImpressora& canal) {
  auto* daruma = dynamic_cast<TEscDaruma*>(&comandos);
  if (daruma == nullptr) return;
  // Set again only after the send below. If that throws, the flag stays false and
  // TEscDaruma::ComandoInicializa still carries the configuration string.
  daruma->Configurado = false;
  const std::string firmware = LerDaruma(canal, "\x1B\xC7");
  const std::string modelo = LerDaruma(canal, "\x1B\xC3");
  const std::string flags = LerDaruma(canal, "\x1B\xE5");
  (void)firmware;
  // A reply shorter than twelve bytes, or none, gives '\0' and therefore 48 columns.
  const char colunas = flags.size() >= 12 ? flags[11] : '\0';
  estado.ColunasFonteNormal = colunas == '2' ? 34 : (colunas == '1' ? 52 : 48);
  // The reply's first byte is not part of the model number.
  const int numeroModelo = modelo.empty() ? 0 : Inteiro(std::string_view(modelo).substr(1));
  char byteConfiguracao = '1';
  // A reply of "M20001" gives 20001, hence 0.75 and '0'. A silent printer gives 0, hence 0.8421
  // and '1', which makes the string sent below equal to TEscDaruma::StringConfiguracao.
  if (numeroModelo < 20001) {
    daruma->SetRazaoCondensado(0.8421);
  } else {
    daruma->SetRazaoCondensado(0.75);
    byteConfiguracao = '0';
  }
  canal.EnviarDireto("\x1B\xC6" + std::string(30, 'X') + byteConfiguracao + std::string(9, 'X'));
  daruma->Configurado = true;
}

}  // namespace kelmora::printing
