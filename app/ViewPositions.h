#pragma once

#include <cstddef>
#include <string>

namespace velkor {

// The view shows the Windows-1254 document as UTF-8, where one byte can take up to three. These map
// positions between the two forms of the same text.

// UTF-8 offset of the Windows-1254 offset `position` of `text`.
std::size_t Utf8Position(const std::string& text, std::size_t position);

// Windows-1254 offset of the UTF-8 offset `utf8Position`; a position inside a character's bytes
// counts as that character's start.
std::size_t Cp1254Position(const std::string& text, std::size_t utf8Position);

} // namespace velkor
