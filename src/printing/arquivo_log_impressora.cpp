#include "printing/arquivo_log_impressora.h"

#include <algorithm>
#include <mutex>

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

// One printer log file is written by every job, and jobs of different printers run side by
// side: the file is written by one of them at a time.
std::mutex& TravaDoArquivo() {
  static std::mutex trava;
  return trava;
}

// A job that writes more than this (a ticket of many pages) is written out before it ends.
constexpr std::size_t kMaximoGuardado = 1024 * 1024;

}  // namespace

std::filesystem::path ArquivoAntigo(const std::filesystem::path& arquivo, int n) {
  std::filesystem::path antigo = arquivo;
  antigo.replace_filename(arquivo.stem().string() + "." + std::to_string(n) +
                          arquivo.extension().string());
  return antigo;
}

void ArquivoLogImpressora::Anexar(std::string_view bytes) {
  if (!tamanho_) {
    std::error_code erro;
    const std::uintmax_t tamanho = std::filesystem::file_size(arquivo_, erro);
    tamanho_ = erro ? 0 : tamanho;
  }
  if (*tamanho_ > 0 && *tamanho_ + bytes.size() > limites_.bytes) MoverParaOsAntigos();
  if (saida_.Anexar(arquivo_, bytes)) *tamanho_ += bytes.size();
}

void ArquivoLogImpressora::MoverParaOsAntigos() {
  saida_.Fechar();
  std::error_code erro;
  const int guardados = std::max(limites_.arquivos, 0);
  if (guardados == 0) {
    std::filesystem::remove(arquivo_, erro);
  } else {
    std::filesystem::remove(ArquivoAntigo(arquivo_, guardados), erro);
    for (int n = guardados - 1; n >= 1; --n) {
      std::filesystem::rename(ArquivoAntigo(arquivo_, n), ArquivoAntigo(arquivo_, n + 1), erro);
    }
    std::filesystem::rename(arquivo_, ArquivoAntigo(arquivo_, 1), erro);
    // A file that could not be moved (held open elsewhere) is emptied instead: the bound holds.
    if (erro) std::filesystem::resize_file(arquivo_, 0, erro);
  }
  tamanho_ = 0;
}

void ArquivoLogImpressora::Registrar(std::string_view texto) noexcept {
  if (arquivo_.empty()) return;
  try {
    const platform::LocalDateTime t = relogio_.Agora();
    std::string entrada =
        "-- " + DoisDigitos(t.dia) + "/" + DoisDigitos(t.mes) + " " + Hora(t) + " - ";
    entrada += texto;
    entrada += "\r\n";
    Guardar(std::move(entrada));
  } catch (...) {
    // The log never stops a print.
  }
}

void ArquivoLogImpressora::RegistrarBloco(std::string_view bloco) noexcept {
  if (arquivo_.empty()) return;
  try {
    std::string entrada(bloco);
    entrada += "\r\n";
    Guardar(std::move(entrada));
  } catch (...) {
  }
}

void ArquivoLogImpressora::Guardar(std::string entrada) {
  bytesGuardados_ += entrada.size();
  guardadas_.push_back(std::move(entrada));
  if (bytesGuardados_ > kMaximoGuardado) Fechar();
}

void ArquivoLogImpressora::Fechar() noexcept {
  if (guardadas_.empty()) return;
  try {
    const std::lock_guard<std::mutex> trava(TravaDoArquivo());
    // Another job may have written since: the size is the file's own.
    tamanho_.reset();
    for (const std::string& entrada : guardadas_)
      Anexar(entrada);
    saida_.Fechar();
  } catch (...) {
  }
  guardadas_.clear();
  bytesGuardados_ = 0;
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
