#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace kelmora::testing {

// `texto` with every occurrence of each marker replaced by its value, the pairs applied in the
// order given: scenarios and expected messages name what a test only knows when it runs (a
// virtual printer's port, the simulator's address) by markers such as "{COZINHA}".
std::string Substituir(std::string texto,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> trocas);

}  // namespace kelmora::testing
