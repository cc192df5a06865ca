#pragma once

#include <string>

namespace velkor {

// The text with every occurrence of `from` replaced by `to`, letter case ignored over Windows-1254:
// A/a ... Z/z, Ç/ç, Ğ/ğ, Ö/ö, Ş/ş, Ü/ü, and the four Turkish I forms I, ı, İ, i count as one
// letter.
std::string replaceIgnoringCase(const std::string& text, const std::string& from, const std::string& to);

// The text with every `from` byte replaced by `to` (to == '\0': removed).
std::string replaceByte(const std::string& text, char from, char to);

// True when `text` contains `part` (exact bytes).
bool contains(const std::string& text, const std::string& part);

} // namespace velkor
