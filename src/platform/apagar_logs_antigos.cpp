/*
 * Deletes dated log files that have passed their retention. ApagarLogsAntigos turns `dias` into
 * the first day to keep, then walks program folders, month folders and files. DiaDoArquivo dates
 * each file from its folder's and its own name through Digitos, so the file system's timestamps
 * play no part.
 */
#include "platform/apagar_logs_antigos.h"

#include <chrono>
#include <optional>
#include <string>
#include <system_error>

namespace kelmora::platform {

namespace {

std::optional<int> Digitos(const std::string& texto, std::size_t inicio, std::size_t n) {
  if (texto.size() < inicio + n) return std::nullopt;
  int valor = 0;
  for (std::size_t i = inicio; i < inicio + n; ++i) {
    if (texto[i] < '0' || texto[i] > '9') return std::nullopt;
    valor = valor * 10 + (texto[i] - '0');
  }
  return valor;
}

// "yyyymm" and "ddmm.txt" into the day, when both name a real date of the same month.
std::optional<std::chrono::sys_days> DiaDoArquivo(const std::string& mesDaPasta,
                                                  const std::string& arquivo) {
  // The sizes are tested first, so substr(4) cannot run past a short name. The extension must be
  // in lower case.
  if (mesDaPasta.size() != 6 || arquivo.size() != 8 || arquivo.substr(4) != ".txt") {
    return std::nullopt;
  }
  const auto ano = Digitos(mesDaPasta, 0, 4);
  const auto mes = Digitos(mesDaPasta, 4, 2);
  const auto dia = Digitos(arquivo, 0, 2);
  const auto mesDoArquivo = Digitos(arquivo, 2, 2);
  if (!ano || !mes || !dia || mesDoArquivo != mes) return std::nullopt;
  const std::chrono::year_month_day data{std::chrono::year(*ano),
                                         std::chrono::month(static_cast<unsigned>(*mes)),
                                         std::chrono::day(static_cast<unsigned>(*dia))};
  // Digits alone are not enough: "3002.txt" in "202602" would be 30 February and is refused here.
  if (!data.ok()) return std::nullopt;
  return std::chrono::sys_days(data);
}

}  // namespace

int ApagarLogsAntigos(const std::filesystem::path& pastaLog, int dias, const LocalDateTime& hoje) {
  if (dias < 1) return 0;
  const std::chrono::year_month_day dataDeHoje{std::chrono::year(hoje.ano),
                                               std::chrono::month(static_cast<unsigned>(hoje.mes)),
                                               std::chrono::day(static_cast<unsigned>(hoje.dia))};
  if (!dataDeHoje.ok()) return 0;
  // Calendar arithmetic crosses months: 3 days on 2 March 2026 gives 28 February, so 27 February
  // goes and 28 February stays.
  const std::chrono::sys_days primeiroGuardado =
      std::chrono::sys_days(dataDeHoje) - std::chrono::days(dias - 1);
  int apagados = 0;
  std::error_code erro;
  for (const auto& programa : std::filesystem::directory_iterator(pastaLog, erro)) {
    if (!programa.is_directory(erro)) continue;
    for (const auto& mes : std::filesystem::directory_iterator(programa.path(), erro)) {
      if (!mes.is_directory(erro)) continue;
      const std::string nomeDoMes = mes.path().filename().string();
      bool vazio = true;
      for (const auto& arquivo : std::filesystem::directory_iterator(mes.path(), erro)) {
        const auto dia = DiaDoArquivo(nomeDoMes, arquivo.path().filename().string());
        if (dia && *dia < primeiroGuardado && arquivo.is_regular_file(erro) &&
            std::filesystem::remove(arquivo.path(), erro)) {
          ++apagados;
        } else {
          // Reached by a file that is kept, that could not be deleted or that has no date in its
          // name; each one keeps the month folder.
          vazio = false;
        }
      }
      // The optional is tested for holding a value, not for being nonzero. A folder that could not
      // be listed also arrives with `vazio` true, but remove takes only an empty directory, so its
      // files stay.
      if (vazio && nomeDoMes.size() == 6 && Digitos(nomeDoMes, 0, 6)) {
        std::filesystem::remove(mes.path(), erro);
      }
    }
  }
  return apagados;
}

}  // namespace kelmora::platform
