#pragma once

#include <string>

#include "app/engine/estado_do_controlador.h"

// The engine's answer to a local database that SQLite reports as damaged, wherever it shows:
// at the start-up (opening, quick check), in `configurar` and the subcommands, before a
// polling cycle, or when a statement fails that way in the middle of one. The damaged file is
// set aside and the newest good backup put in its place (store::SubstituirBancoDanificado),
// the connection opened again, and the operator told on every channel at once: the alert "Alerta
// Banco de Dados KelmoraPDV", the status line, the on-screen log and the activity log (step
// "RecuperarBanco") say what was damaged, where the damaged copy is, and which backup (its
// date) was restored. With no good backup a new, empty store is made; settings already in
// memory (a running controller) are written into it, otherwise the operator is told to enter
// them again.
namespace kelmora::app {

inline constexpr const char* kPassoRecuperarBanco = "RecuperarBanco";

// Replaces the damaged file and reconnects. The main connection is closed first. Throws when
// the damaged file cannot be set aside or the new connection fails (the error says which).
void RecuperarBanco(EstadoDoControlador& estado, const std::string& motivo);

// Before a polling cycle: the file read again from the disk (header and schema; the quick check
// too when a backup's own check failed), a connection lost earlier opened again, and a damaged
// file recovered, so that the cycle works on a sound store. Never throws: a recovery that fails
// is reported and tried again before the next cycle.
void ConferirBanco(EstadoDoControlador& estado);

// After a step that catches its own errors: when one of its statements found the file damaged,
// recovers it. Whether it did. Never throws, as ConferirBanco.
bool RecuperarSeDanificado(EstadoDoControlador& estado);

}  // namespace kelmora::app
