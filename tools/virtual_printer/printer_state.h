#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "preview/interpretador.h"

// The state the virtual printer is in, and what it answers to each query in that state.
namespace kelmora::tools {

// How a printer reads its bytes, the jobs and their pictures (src/preview).
using namespace kelmora::preview;

enum class Estado {
  Online,  // fit to print
  OffLine,
  SemPapel,     // paper out
  PoucoPapel,   // paper near its end: still prints
  TampaAberta,  // cover open
  Erro,
  SemResposta,  // takes every byte, answers no query
  Recusando,    // refuses connections
  Queda,        // drops the connection after some bytes, then refuses (switched off mid-job)
  Lenta,        // reads its input slowly, otherwise online
  Desligada,    // switched off: its address answers nothing, connects run into their deadline
  Derrubando,   // a print server without its printer: resets every connection it accepts
};

// "online", "offline", "sem-papel", "pouco-papel", "tampa-aberta", "erro", "sem-resposta",
// "recusando", "queda", "lenta", "desligada", "derrubando".
std::optional<Estado> EstadoDoNome(std::string_view nome);
const char* NomeDoEstado(Estado estado);

// The reply to `consulta` (a query the interpreter found) from a printer of `protocolo` in
// `estado`; nothing when the printer keeps quiet.
std::optional<std::string> Responder(Protocolo protocolo, Estado estado, std::string_view consulta);

}  // namespace kelmora::tools
