/*
 * Builds an on-screen log line by joining the formatted date-time, a separator and the caller's
 * unaltered text.
 */
#include "platform/console.h"

namespace kelmora::platform {

std::string LinhaDoLogDeTela(const LocalDateTime& agora, const RegionalFormats& formatos,
                             std::string_view texto) {
  std::string linha = formatos.DataHora(agora);
  linha += " : ";
  linha += texto;
  return linha;
}

}  // namespace kelmora::platform
