#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace kelmora::app {

// `--headless [--data-dir DIR] [--api-url URL] [--ca-file FILE] [--ticks N] [--intervalo S]`:
// the controller without a window. Runs the start-up and polls until SIGINT or SIGTERM (or N
// ticks); the console's lines go to `saida`.
int ExecutarHeadless(const std::vector<std::string>& argumentos, std::ostream& saida,
                     std::ostream& erro);

extern const char* const kAjudaHeadless;

}  // namespace kelmora::app
