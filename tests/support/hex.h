#pragma once

#include <string>
#include <string_view>

namespace kelmora::testing {

// "1B 40 0A" -> the three bytes; blanks and line breaks between byte pairs are ignored.
std::string Hex(std::string_view pares);
// The bytes as "1B 40 0A", for readable failure messages.
std::string ParaHex(std::string_view bytes);

}  // namespace kelmora::testing
