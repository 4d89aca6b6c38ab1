#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arquivo_de_texto.h"
#include "platform/clock.h"
#include "printing/printer_log.h"

// The printer log file (logImpressora.txt in the temp folder): every activation, send, status
// exchange and tag translation of the driver, for the technician who asks why a ticket did not
// come out. A failed write is ignored. Bounded: an entry that would take the file past its size
// limit first moves it aside as logImpressora.1.txt (the older ones to .2, .3, ...; the oldest
// beyond the kept count is deleted), so the printer log never holds more than the limit times
// the kept files plus one.
//
// Printers print side by side, each job with a log of its own: a job's entries are kept in
// memory and written together when the job closes its log (Fechar), so that each job's trace
// stays in one piece in the file; writes to the file go one job at a time.
//
//   entry         "-- 14/12 16:03:18:042 - <text>" CR LF
//   blocks        activation and deactivation, framed by lines of 80 "-" (see below)
namespace kelmora::printing {

// The printer log's bounds (deployment settings).
struct LimitesDoLogImpressora {
  std::uintmax_t bytes = 10u * 1024u * 1024u;  // the size past which the file is moved aside
  int arquivos = 5;                            // older files kept beside it
};

// "logImpressora.txt" kept as "logImpressora.<n>.txt".
std::filesystem::path ArquivoAntigo(const std::filesystem::path& arquivo, int n);

class ArquivoLogImpressora final : public PrinterLog {
 public:
  explicit ArquivoLogImpressora(const platform::Clock& relogio) : relogio_(relogio) {}
  ~ArquivoLogImpressora() override { Fechar(); }
  ArquivoLogImpressora(const ArquivoLogImpressora&) = delete;
  ArquivoLogImpressora& operator=(const ArquivoLogImpressora&) = delete;

  // The file written; empty (the default) writes nothing.
  void SetArquivo(std::filesystem::path arquivo) {
    if (arquivo != arquivo_) Fechar();
    arquivo_ = std::move(arquivo);
  }
  const std::filesystem::path& Arquivo() const { return arquivo_; }
  void SetLimites(LimitesDoLogImpressora limites) { limites_ = limites; }

  void Registrar(std::string_view texto) noexcept override;
  // Writes `bloco` as it stands, followed by CR LF.
  void RegistrarBloco(std::string_view bloco) noexcept;
  // Writes the entries kept since the last call to the file, at the end of a print job.
  void Fechar() noexcept;

  platform::LocalDateTime Agora() const { return relogio_.Agora(); }

 private:
  // Keeps an entry for the file; a job that writes a lot is written out on the way.
  void Guardar(std::string entrada);
  // Appends, moving the file aside first when `bytes` would take it past the limit.
  void Anexar(std::string_view bytes);
  void MoverParaOsAntigos();

  const platform::Clock& relogio_;
  std::filesystem::path arquivo_;
  platform::ArquivoAnexavel saida_;
  LimitesDoLogImpressora limites_;
  // The file's size while this object writes it.
  std::optional<std::uintmax_t> tamanho_;
  std::vector<std::string> guardadas_;
  std::size_t bytesGuardados_ = 0;
};

// CR LF, 80 "-", CR LF, "ATIVAR - dd/mm/yy hh:nn:ss:zzz", then "  - Modelo.: ", "  - TimeOut: ",
// "  - Porta..: ", "  - Tipo...: " and, for serial ports, "  - Params.: " lines, then CR LF,
// 80 "-", CR LF.
std::string BlocoDeAtivacao(const platform::LocalDateTime& agora, std::string_view modelo,
                            int timeOutSegundos, std::string_view porta, std::string_view tipo,
                            const std::optional<std::string>& params);
// CR LF, 80 "-", CR LF, "DESATIVAR - dd/mm/yy hh:nn:ss:zzz", CR LF, 80 "-", CR LF.
std::string BlocoDeDesativacao(const platform::LocalDateTime& agora);

}  // namespace kelmora::printing
