#pragma once

#include <string>
#include <string_view>

// Texts from the service (names, notes, addresses, the company's header) are data: they print
// as they read and never command the printer. The layouts put them through here before they
// meet the layouts' own tags.
namespace kelmora::printing {

// The text with every "<" as "[", every ">" after the first "<" as "]" (so "<zera>" prints
// "[zera]" while "a > b" and "->" stay as they are), and every control byte (0x00-0x1F, 0x7F)
// as a blank. The character count is unchanged, so the layouts still pad and centre it, and
// UTF-8 stays valid: no byte of a multi-byte sequence is touched. A text with neither "<" nor
// control bytes comes back byte for byte.
//
// Why that is enough: with no "<" left in any service text, every "<" of a layout opens one of
// the layout's own tags and is closed by that tag's own ">", so the tag decoder cannot form a
// tag out of service text, not even from two service texts side by side.
std::string TextoInerte(std::string_view texto);

}  // namespace kelmora::printing
