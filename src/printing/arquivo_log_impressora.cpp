#include "printing/arquivo_log_impressora.h"

#include "platform/arquivo_de_texto.h"
#include "platform/regional_formats.h"

namespace kelmora::printing {

namespace {

using platform::DoisDigitos;
using platform::TresDigitos;

std::string Hora(const platform::LocalDateTime& t) {
  return DoisDigitos(t.hora) + ":" + DoisDigitos(t.minuto) + ":" + DoisDigitos(t.segundo) + ":" +
         TresDigitos(t.milissegundo);
}

// "dd/mm/yy hh:nn:ss:zzz"
std::string CarimboDeBloco(const platform::LocalDateTime& t) {
  return DoisDigitos(t.dia) + "/" + DoisDigitos(t.mes) + "/" + DoisDigitos(t.ano % 100) + " " +
         Hora(t);
}

const std::string kLinha(80, '-');

}  // namespace

void ArquivoLogImpressora::Registrar(std::string_view texto) noexcept {
  if (arquivo_.empty()) return;
  try {
    const platform::LocalDateTime t = relogio_.Agora();
    std::string entrada =
        "-- " + DoisDigitos(t.dia) + "/" + DoisDigitos(t.mes) + " " + Hora(t) + " - ";
    entrada += texto;
    entrada += "\r\n";
    saida_.Anexar(arquivo_, entrada);
  } catch (...) {
    // The log never stops a print.
  }
}

void ArquivoLogImpressora::RegistrarBloco(std::string_view bloco) noexcept {
  if (arquivo_.empty()) return;
  try {
    std::string entrada(bloco);
    entrada += "\r\n";
    saida_.Anexar(arquivo_, entrada);
  } catch (...) {
  }
}

std::string BlocoDeAtivacao(const platform::LocalDateTime& agora, std::string_view modelo,
                            int timeOutSegundos, std::string_view porta, std::string_view tipo,
                            const std::optional<std::string>& params) {
  std::string bloco = "\r\n" + kLinha + "\r\nATIVAR - " + CarimboDeBloco(agora);
  bloco += "\r\n  - Modelo.: ";
  bloco += modelo;
  bloco += "\r\n  - TimeOut: " + std::to_string(timeOutSegundos < 1 ? 1 : timeOutSegundos);
  bloco += "\r\n  - Porta..: ";
  bloco += porta;
  bloco += "\r\n  - Tipo...: ";
  bloco += tipo;
  if (params) bloco += "\r\n  - Params.: " + *params;
  bloco += "\r\n" + kLinha + "\r\n";
  return bloco;
}

std::string BlocoDeDesativacao(const platform::LocalDateTime& agora) {
  return "\r\n" + kLinha + "\r\nDESATIVAR - " + CarimboDeBloco(agora) + "\r\n" + kLinha + "\r\n";
}

}  // namespace kelmora::printing
