#pragma once

#include <string>

namespace velkor {

// Escapes the characters XML reserves (& < > ") in text that comes from input files.
std::string xmlEscape(const std::string& text);

} // namespace velkor
